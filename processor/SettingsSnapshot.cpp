/*
 * Turns a flat array of raw parameter values into the records the engine reads, and condenses
 * those records into one comparable number. Ids are resolved to array positions once, in a shared
 * table, so a snapshot afterwards is only indexed copies through member pointers, with no string
 * lookup. Fields that depend on the context or on other fields are worked out after the plain
 * copies they read. The signature is taken from finished records, so it sees the derived values
 * and not the raw switches behind them.
 */
#include "processor/SettingsSnapshot.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace fpAudio
{
namespace
{
// Ties one member of a record to one position in the value array. Being a template over record and
// field type, it lets the same loop, record.*field = v[index], fill the main settings, a pedal
// slot, a microphone or the synth.
template <typename Record, typename Field>
struct Binding
{
    Field Record::*field;
    int index;
};

// The result is later used as an array position with no further check, so an id added to the
// tables must exist in the parameter layout too.
int indexOf (const juce::String& id)
{
    const int index = parameterIndex (id);
    jassert (index >= 0); // every id the snapshot reads is in the layout
    return index;
}

// The comparison is strict: exactly 0.5 reads as false, and so does NaN.
bool asBool (float v) noexcept
{
    return v > 0.5f;
}

// Truncation toward zero; values outside the int32 range (or not finite) cannot come from the
// tree, but a hand-made value array must not make the conversion undefined.
std::int32_t asInt (float v) noexcept
{
    // Must come before the clamp, because NaN fails both of the clamp's comparisons and would pass
    // through it unchanged. An infinity also gives 0 here, not the limit.
    if (!std::isfinite (v))
        return 0;
    // Floats just below 2^31 are 128 apart, so this is 2^31 - 128. Converting INT32_MAX to float
    // would round up to 2^31, which no longer fits the integer.
    constexpr float limit = 2147483520.0f; // the largest float below 2^31
    // 2.9 becomes 2 and -2.9 becomes -2.
    return (std::int32_t) std::trunc (juce::jlimit (-limit, limit, v));
}

// The field tables: which parameter fills which field. Built once from the ids.
struct Tables
{
    // One list for each field type, since the conversion differs: floats are copied as they are,
    // bools go through asBool and integers through asInt.
    std::vector<Binding<Settings, float>> floats;
    std::vector<Binding<Settings, bool>> bools;
    std::vector<Binding<Settings, std::int32_t>> ints;
    // Each extra slot has its own list because its ids carry the slot number. The slot's type and
    // switch are kept as bare indices beside it, as they need the integer and bool conversions.
    std::vector<Binding<PedalSlotSettings, float>> slotFloats[Settings::numExtraSlots];
    int slotType[Settings::numExtraSlots]{};
    int slotOn[Settings::numExtraSlots]{};
    // Element 0 is micA and element 1 is micB; makeSettings lists its two target records in the
    // same order.
    std::vector<Binding<MicSlotSettings, float>> micFloats[2];
    std::vector<Binding<MicSlotSettings, bool>> micBools[2];
    std::vector<Binding<MicSlotSettings, std::int32_t>> micInts[2];
    std::vector<Binding<SynthSettings, float>> synth;
    // Kept out of the lists: cabOn and cabMicMode are combined with other conditions before they
    // reach a field, and the other two fill the nested mic record.
    int cabOn = 0, cabMicMode = 0, cabMicSource = 0, cabMicBank = 0;

    // The id strings are needed only while this runs. A new field that is a straight copy takes
    // one more row in the array of its type; no other code here has to change for makeSettings to
    // fill it.
    Tables()
    {
        // The member pointer type in the pair guards the list: a bool or integer field put here by
        // mistake does not compile.
        const std::pair<float Settings::*, const char*> floatIds[] = {
            { &Settings::input, "input" },
            { &Settings::output, "output" },
            { &Settings::drive, "drive" },
            { &Settings::gate, "gate" },
            { &Settings::amount, "amount" },
            { &Settings::link, "link" },
            { &Settings::delay, "delay" },
            { &Settings::time, "time" },
            { &Settings::reverb, "reverb" },
            { &Settings::doubler, "doubler" },
            { &Settings::cleanGain, "cleanGain" },
            { &Settings::cleanLowpass, "cleanLowpass" },
            { &Settings::delayFeedback, "delayFeedback" },
            { &Settings::delayTone, "delayTone" },
            { &Settings::globalBpm, "globalBpm" },
            { &Settings::chorusMix, "chorusMix" },
            { &Settings::chorusRate, "chorusRate" },
            { &Settings::chorusDepth, "chorusDepth" },
            { &Settings::wahPosition, "wahPosition" },
            { &Settings::reverbDecay, "reverbDecay" },
            { &Settings::reverbPreDelay, "reverbPreDelay" },
            { &Settings::reverbTone, "reverbTone" },
            { &Settings::pedalDrive, "pedalDrive" },
            { &Settings::pedalLevel, "pedalLevel" },
            { &Settings::bass, "bass" },
            { &Settings::middle, "middle" },
            { &Settings::treble, "treble" },
            { &Settings::presence, "presence" },
            { &Settings::resonance, "resonance" },
            { &Settings::master, "master" },
            { &Settings::pedalTone, "pedalTone" },
            { &Settings::boostTight, "boostTight" },
            { &Settings::compressAmount, "compressAmount" },
            { &Settings::compressAttack, "compressAttack" },
            { &Settings::eq90, "eq90" },
            { &Settings::eq250, "eq250" },
            { &Settings::eq750, "eq750" },
            { &Settings::eq2200, "eq2200" },
            { &Settings::eq6500, "eq6500" },
            { &Settings::gEq31, "gEq31" },
            { &Settings::gEq62, "gEq62" },
            { &Settings::gEq125, "gEq125" },
            { &Settings::gEq250, "gEq250" },
            { &Settings::gEq500, "gEq500" },
            { &Settings::gEq1000, "gEq1000" },
            { &Settings::gEq2000, "gEq2000" },
            { &Settings::gEq4000, "gEq4000" },
            { &Settings::gEq8000, "gEq8000" },
            { &Settings::gEq16000, "gEq16000" },
            { &Settings::ampTight, "ampTight" },
            { &Settings::ampLevel, "ampLevel" },
        };
        for (const auto& [field, id] : floatIds)
            floats.push_back ({ field, indexOf (id) });

        const std::pair<bool Settings::*, const char*> boolIds[] = {
            { &Settings::delayOn, "delayOn" },
            { &Settings::chorusOn, "chorusOn" },
            { &Settings::reverbOn, "reverbOn" },
            { &Settings::delaySync, "delaySync" },
            { &Settings::wahOn, "wahOn" },
            { &Settings::ampOn, "ampOn" },
            { &Settings::pedalOn, "pedalOn" },
            { &Settings::gateOn, "gateOn" },
            { &Settings::doublerAdditive, "doublerAdditive" },
            { &Settings::blueBright, "blueBright" },
            { &Settings::blueMidBoost, "blueMidBoost" },
            { &Settings::blueFet, "blueFet" },
            { &Settings::progressiveAir, "progressiveAir" },
            { &Settings::progressiveBright, "progressiveBright" },
            { &Settings::progressiveBite, "progressiveBite" },
            { &Settings::progressiveMidBoost, "progressiveMidBoost" },
            { &Settings::progressiveSoar, "progressiveSoar" },
        };
        for (const auto& [field, id] : boolIds)
            bools.push_back ({ field, indexOf (id) });

        // amp and cab are among these, so this list has to be applied before cabOn and mic.studio
        // are derived.
        const std::pair<std::int32_t Settings::*, const char*> intIds[] = {
            { &Settings::amp, "amp" },
            { &Settings::cab, "cab" },
            { &Settings::pedal, "pedal" },
            { &Settings::mode, "mode" },
            { &Settings::source, "source" },
            { &Settings::delayMode, "delayMode" },
            { &Settings::delayDivision, "delayDivision" },
            { &Settings::roomIr, "roomIr" },
            { &Settings::ampTube, "ampTube" },
        };
        for (const auto& [field, id] : intIds)
            ints.push_back ({ field, indexOf (id) });

        // These are only the control parts of the ids; pedalSlotId joins each one with a slot
        // number.
        const std::pair<float PedalSlotSettings::*, const char*> slotIds[] = {
            { &PedalSlotSettings::drive, "Drive" },
            { &PedalSlotSettings::level, "Level" },
            { &PedalSlotSettings::tone, "Tone" },
            { &PedalSlotSettings::tight, "Tight" },
            { &PedalSlotSettings::compression, "Compression" },
            { &PedalSlotSettings::attack, "Attack" },
            { &PedalSlotSettings::position, "Position" },
        };
        for (int s = 0; s < Settings::numExtraSlots; ++s)
        {
            const int slot = s + 1; // record slot s is board slot s + 1
            slotType[s] = indexOf (pedalSlotId (slot, "Type"));
            slotOn[s] = indexOf (pedalSlotId (slot, "On"));
            for (const auto& [field, control] : slotIds)
                slotFloats[s].push_back ({ field, indexOf (pedalSlotId (slot, control)) });
        }

        // The ids are built by joining, so "micA" and "Phase" give "micAPhase".
        const char* letters[2] = { "micA", "micB" };
        for (int m = 0; m < 2; ++m)
        {
            const juce::String prefix (letters[m]);
            micBools[m] = { { &MicSlotSettings::on, indexOf (prefix + "On") },
                            { &MicSlotSettings::phase, indexOf (prefix + "Phase") } };
            micInts[m] = { { &MicSlotSettings::type, indexOf (prefix + "Type") },
                           { &MicSlotSettings::speaker, indexOf (prefix + "Speaker") } };
            micFloats[m] = { { &MicSlotSettings::position, indexOf (prefix + "Position") },
                             { &MicSlotSettings::distance, indexOf (prefix + "Distance") },
                             { &MicSlotSettings::level, indexOf (prefix + "Level") },
                             { &MicSlotSettings::pan, indexOf (prefix + "Pan") } };
        }

        const std::pair<float SynthSettings::*, const char*> synthIds[] = {
            { &SynthSettings::square, "synthSquare" }, { &SynthSettings::sub, "synthSub" },
            { &SynthSettings::poly, "synthPoly" },     { &SynthSettings::drive, "synthDrive" },
            { &SynthSettings::cutoff, "synthCutoff" }, { &SynthSettings::resonance, "synthResonance" },
            { &SynthSettings::env, "synthEnv" },       { &SynthSettings::decay, "synthDecay" },
            { &SynthSettings::attack, "synthAttack" }, { &SynthSettings::release, "synthRelease" },
            { &SynthSettings::level, "synthLevel" },
        };
        for (const auto& [field, id] : synthIds)
            synth.push_back ({ field, indexOf (id) });

        cabOn = indexOf ("cabOn");
        cabMicMode = indexOf ("cabMicMode");
        cabMicSource = indexOf ("cabMicSource");
        cabMicBank = indexOf ("cabMicBank");
    }
};

// The static is built by whichever of makeSettings and makeSynthSettings is called first, and the
// language makes that construction happen once even if threads race for it. It allocates, so a
// thread that must not allocate needs an earlier call made elsewhere.
const Tables& tables()
{
    static const Tables t;
    return t;
}

// Amps whose rigs carry their own cabinet.
bool ampHasOwnCabinet (std::int32_t amp) noexcept
{
    return amp == 2 || amp == 5 || amp == 6 || amp == 11;
}

// The studio's microphone cabinet index that has no microphone grid.
constexpr std::int32_t cabinetWithoutMicrophones = 7;

// Mixes whole 64-bit items, one per field, not single bytes. The overloads bring each field type
// to 64 bits first, and the result depends on the order of the calls as well as on the values.
class SignatureHash
{
public:
    // Unsigned arithmetic wraps modulo 2^64, so the overflow of the multiplication is well
    // defined.
    void add (std::uint64_t item) noexcept { state = (state ^ item) * 0x100000001b3ull; }

    // Hashes the bit pattern, so the smallest representable change counts. It also means that 0.0f
    // and -0.0f hash differently although they compare equal.
    void add (float v) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof bits);
        add ((std::uint64_t) bits);
    }

    // Widening through the signed type keeps the sign: -1 becomes 64 one bits.
    void add (std::int32_t v) noexcept { add ((std::uint64_t) (std::int64_t) v); }
    void add (bool v) noexcept { add ((std::uint64_t) (v ? 1 : 0)); }

    // A double holds every integer of 52 bits exactly, so two different results are at least 1
    // apart, far above the 1e-8 that signaturesDiffer tolerates.
    double value() const noexcept { return (double) (state & ((1ull << 52) - 1)); }

private:
    std::uint64_t state = 0x14650fb0739d0383ull;
};
} // namespace

ParameterValues defaultParameterValues()
{
    ParameterValues values{};
    // The specs are in creation order like the values, so the same i means the same parameter in
    // both.
    const auto& specs = parameterSpecs();
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = specs[i].defaultValue;
    return values;
}

bool setParameterValue (ParameterValues& values, juce::StringRef id, float raw)
{
    const int index = parameterIndex (id);
    // Tested before the cast below, which would turn -1 into a huge array position.
    if (index < 0)
        return false;
    values[(size_t) index] = legalParameterValue (index, raw);
    return true;
}

ParameterValues parameterValues (const juce::AudioProcessorValueTreeState& tree)
{
    // Starting from the defaults means a parameter the tree does not have keeps its default and is
    // never left at zero by accident.
    ParameterValues values = defaultParameterValues();
    const auto& specs = parameterSpecs();
    // Each atomic is loaded on its own, so a change made during the loop may show in later entries
    // and not in earlier ones.
    for (size_t i = 0; i < values.size(); ++i)
        if (const auto* raw = tree.getRawParameterValue (specs[i].id))
            values[i] = raw->load();
    return values;
}

// Runs the table copies first, then the derived fields, the slots and the microphones. The order
// matters where a line reads s.amp, s.cab or s.cabOn, which must already hold their final values.
Settings makeSettings (const ParameterValues& v, const SnapshotContext& context)
{
    const auto& t = tables();
    Settings s;

    for (const auto& b : t.floats)
        s.*b.field = v[(size_t) b.index];
    for (const auto& b : t.bools)
        s.*b.field = asBool (v[(size_t) b.index]);
    for (const auto& b : t.ints)
        s.*b.field = asInt (v[(size_t) b.index]);

    s.hostBpm = context.hostBpm;
    s.toneLevelTrim = context.toneLevelTrim;
    // An amp with its own cabinet overrides the switch: with amp 5, cabOn is false even when the
    // parameter is 1.
    s.cabOn = asBool (v[(size_t) t.cabOn]) && !ampHasOwnCabinet (s.amp);
    // Only cuts pass, and only in song mode for a flagged tone: a trim of -3 dB gives -3, while +2
    // dB gives 0.
    s.ceilingTrim =
        (!context.ampMode && context.toneLevelCeiling) ? std::min (context.toneLevelTrim, 0.0f) : 0.0f;
    // Stored one higher than the tone index so that 0 is free to mean none: tone 0 gives 1.
    s.diFitTone = (!context.ampMode && context.toneDiFit) ? context.tone + 1 : 0;

    for (int i = 0; i < Settings::numExtraSlots; ++i)
    {
        auto& slot = s.slots[(size_t) i];
        slot.type = asInt (v[(size_t) t.slotType[i]]);
        slot.on = asBool (v[(size_t) t.slotOn[i]]);
        for (const auto& b : t.slotFloats[i])
            slot.*b.field = v[(size_t) b.index];
    }

    // Reads the derived s.cabOn, so an amp with its own cabinet rules the studio out too. Cabinet
    // 7 does the same even when cabMicMode is on.
    s.mic.studio =
        context.ampMode && s.cabOn && s.cab != cabinetWithoutMicrophones && asBool (v[(size_t) t.cabMicMode]);
    s.mic.source = asBool (v[(size_t) t.cabMicSource]);
    s.mic.bank = asInt (v[(size_t) t.cabMicBank]);
    // The microphone fields are filled even when the studio is off; toneSignature skips them in
    // that case.
    MicSlotSettings* mics[2] = { &s.mic.A, &s.mic.B };
    for (int m = 0; m < 2; ++m)
    {
        for (const auto& b : t.micBools[m])
            mics[m]->*b.field = asBool (v[(size_t) b.index]);
        for (const auto& b : t.micInts[m])
            mics[m]->*b.field = asInt (v[(size_t) b.index]);
        for (const auto& b : t.micFloats[m])
            mics[m]->*b.field = v[(size_t) b.index];
    }

    s.heavyVoice = false; // the block road sets it in its own copy
    return s;
}

SynthSettings makeSynthSettings (const ParameterValues& v)
{
    SynthSettings synth{};
    for (const auto& b : tables().synth)
        synth.*b.field = v[(size_t) b.index];
    return synth;
}

// Both the set of fields and their order are part of the result. A field not added here, such as
// output, reverb or the eq bands, can move without the number changing, so a new control that
// shapes the guitar's tone has to be added as well.
double toneSignature (const Settings& s, const SynthSettings& synth) noexcept
{
    SignatureHash h;
    h.add (s.input);
    h.add (s.cleanGain);
    h.add (s.cleanLowpass);
    h.add (s.drive);
    h.add (s.amp);
    h.add (s.cab);
    h.add (s.pedal);
    h.add (s.source);
    h.add (s.ampOn);
    // This is the derived value, so flipping the cabinet switch on an amp with its own cabinet
    // leaves the signature alone.
    h.add (s.cabOn);
    h.add (s.pedalOn);
    h.add (s.pedalDrive);
    h.add (s.pedalLevel);
    h.add (s.pedalTone);
    h.add (s.boostTight);
    h.add (s.compressAmount);
    h.add (s.compressAttack);
    h.add (s.wahPosition);
    h.add (s.wahOn);
    h.add (s.bass);
    h.add (s.middle);
    h.add (s.treble);
    h.add (s.presence);
    h.add (s.resonance);
    h.add (s.master);
    h.add (s.ampLevel);
    h.add (s.ampTight);
    h.add (s.ampTube);

    for (bool voicing : { s.blueBright, s.blueMidBoost, s.blueFet, s.progressiveAir, s.progressiveBright,
                          s.progressiveBite, s.progressiveMidBoost, s.progressiveSoar })
        h.add (voicing);

    // Hashed whatever s.source is, so a synth control changes the signature even when the source
    // stays the same.
    for (float control : { synth.square, synth.sub, synth.poly, synth.drive, synth.cutoff, synth.resonance,
                           synth.env, synth.decay, synth.attack, synth.release })
        h.add (control);

    // A slot that is switched off is hashed in full too, so turning its drive still counts as a
    // change.
    for (const auto& slot : s.slots)
    {
        h.add (slot.type);
        h.add (slot.on);
        h.add (slot.drive);
        h.add (slot.level);
        h.add (slot.tone);
        h.add (slot.tight);
        h.add (slot.compression);
        h.add (slot.attack);
        h.add (slot.position);
    }

    // The studio flag itself is not hashed. Turning the studio on shows because these 18 extra
    // items (source, bank and eight fields for each microphone) enter the hash.
    if (s.mic.studio)
    {
        h.add (s.mic.source);
        h.add (s.mic.bank);
        for (const auto* mic : { &s.mic.A, &s.mic.B })
        {
            h.add (mic->on);
            h.add (mic->phase);
            h.add (mic->type);
            h.add (mic->speaker);
            h.add (mic->position);
            h.add (mic->distance);
            h.add (mic->level);
            h.add (mic->pan);
        }
    }
    return h.value();
}

} // namespace fpAudio
