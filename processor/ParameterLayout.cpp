/*
 * Builds one table of parameter specs on first use and answers lookups from it. SpecBuilder
 * appends entries in creation order, buildSpecs fills the table and parameterSpecs keeps it for
 * the life of the program. An entry's position is the index that parameterIndex returns,
 * legalParameterValue takes and the processor's raw-value array uses, so inserting or moving an
 * entry shifts the index of everything after it. IdIndex holds a second, sorted list for lookups
 * by id, and createParameterLayout walks the table to make the framework's parameters. The first
 * call that builds either static allocates, so it has to come before the audio thread asks.
 */
#include "processor/ParameterLayout.h"

#include "engine/core/FixedEq.h"

#include <algorithm>
#include <cmath>

namespace fpAudio
{
namespace
{
// Ten names, of which "amp" offers the first nine; ampModelName can still return the tenth. New
// models that "amp" should offer must sit within the first ampChoiceCount entries.
const juce::StringArray& ampModelNames()
{
    static const juce::StringArray names{ "Clean tube",         "British head capture",
                                          "515 / V30 full rig", "515 red capture",
                                          "515 blue capture",   "Mega boogie 4 full rig",
                                          "Slow 1000 lead rig", "Sexi Super Lead capture",
                                          "Guitar synth",       "Crunch Lab (experimental)" };
    return names;
}

// The "amp" choice carries the model names that a rig exists for (all but the last).
constexpr int ampChoiceCount = 9;

// Collects the specs while buildSpecs runs. The helpers store bounds and defaults of all four
// kinds as floats, so one struct serves them all, and only choice fills the label list.
class SpecBuilder
{
public:
    std::vector<ParameterSpec> specs;

    void real (const juce::String& id, const juce::String& name, float lo, float hi, float def)
    {
        specs.push_back ({ id, name, ParameterKind::real, lo, hi, def, {} });
    }

    // The default becomes exactly 1 or 0, which createParameterLayout turns back into a bool by
    // comparing with 0.5.
    void toggle (const juce::String& id, const juce::String& name, bool def)
    {
        specs.push_back ({ id, name, ParameterKind::toggle, 0.0f, 1.0f, def ? 1.0f : 0.0f, {} });
    }

    // The default is an index into the labels, not a label or a quantity: "duration" has default
    // 1, which is "15 seconds". The maximum is the last index, so the eight pedal types give a
    // range of 0 to 7.
    void choice (const juce::String& id, const juce::String& name, const juce::StringArray& labels, int def)
    {
        specs.push_back (
            { id, name, ParameterKind::choice, 0.0f, (float) (labels.size() - 1), (float) def, labels });
    }

    // The bounds pass through float and are cast back to int in createParameterLayout, which is
    // exact for the small whole numbers used here.
    void integer (const juce::String& id, const juce::String& name, int lo, int hi, int def)
    {
        specs.push_back ({ id, name, ParameterKind::integer, (float) lo, (float) hi, (float) def, {} });
    }

    // The nine controls of extra pedal slot n (2..12).
    void boardSlot (int n)
    {
        // The slot number in the id counts from 1, so n = 2 gives "board2Type" and "board2On".
        // pedalSlotId builds the same ids from a slot counted from 0, so the pattern and the
        // control suffixes must stay the same in both places.
        const juce::String id = "board" + juce::String (n);
        const juce::String name = "Pedal slot " + juce::String (n) + " ";
        // Index 0 is "Empty", so a slot starts without a pedal even though its "On" toggle
        // defaults to true.
        choice (id + "Type", name + "type", pedalTypeNames(), 0);
        toggle (id + "On", name + "enabled", true);
        real (id + "Drive", name + "Drive", 0.0f, 1.0f, 0.5f);
        real (id + "Level", name + "Level", 0.0f, 1.0f, 0.5f);
        real (id + "Tone", name + "Tone", 0.0f, 1.0f, 0.5f);
        real (id + "Tight", name + "Tight", 0.0f, 1.0f, 0.5f);
        real (id + "Compression", name + "Compression", 0.0f, 1.0f, 0.5f);
        real (id + "Position", name + "Position", 0.0f, 1.0f, 0.5f);
        real (id + "Attack", name + "attack ms", 0.1f, 50.0f, 10.0f);
    }

    // The eight controls of microphone A or B.
    void microphone (const juce::String& letter, int defaultType, bool defaultOn, float defaultPosition,
                     float defaultDistance)
    {
        const juce::String id = "mic" + letter;
        // Shared by both microphones, and defaultType indexes it: 0 is "Fifty Seven" and 8 is
        // "Ribbon 121". Reordering the names changes what a given value selects.
        static const juce::StringArray models{ "Fifty Seven",         "Fifty Seven angled", "Dynamic 409",
                                               "Four Twenty One",     "Condenser 184",      "Condenser 414",
                                               "Condenser 4006",      "Condenser 67",       "Ribbon 121",
                                               "Ribbon 121 sideways", "Ribbon 160" };
        choice (id + "Type", id + " model", models, defaultType);
        choice (id + "Speaker", id + " speaker", { "Speaker A", "Speaker B" }, 0);
        toggle (id + "On", id + "On", defaultOn);
        toggle (id + "Phase", id + "Phase", false);
        real (id + "Position", id + " radial position", 0.0f, 1.0f, defaultPosition);
        real (id + "Distance", id + " distance", 0.0f, 1.0f, defaultDistance);
        real (id + "Level", id + " level dB", -40.0f, 6.0f, 0.0f);
        real (id + "Pan", id + " pan", -50.0f, 50.0f, 0.0f);
    }
};

std::vector<ParameterSpec> buildSpecs()
{
    SpecBuilder b;
    // Reserving the final size up front spares the vector from moving its entries as it grows.
    b.specs.reserve ((size_t) parameterCount);

    b.real ("input", "Input trim", -24.0f, 24.0f, 0.0f);
    b.real ("output", "Output", -30.0f, 6.0f, -9.0f);
    b.real ("drive", "Drive", 0.0f, 1.0f, 0.65f);
    b.real ("gate", "Gate threshold", -80.0f, -25.0f, -55.0f);
    b.real ("amount", "Match amount", 0.0f, 1.0f, 1.0f);
    b.real ("link", "Channel link", 0.0f, 1.0f, 0.0f);
    b.real ("delay", "Delay mix", 0.0f, 0.6f, 0.12f);
    b.real ("time", "Delay time ms", 50.0f, 1000.0f, 300.0f);
    b.real ("reverb", "Reverb mix", 0.0f, 0.8f, 0.12f);
    b.real ("doubler", "Doubler", 0.0f, 1.0f, 0.0f);
    b.real ("delayFeedback", "Delay feedback", 0.0f, 0.85f, 0.28f);
    b.real ("delayTone", "Delay repeat brightness", 0.0f, 1.0f, 0.75f);
    b.real ("manualBpm", "Delay tempo BPM", 60.0f, 240.0f, 120.0f);
    b.real ("chorusMix", "Chorus mix", 0.0f, 1.0f, 0.0f);
    b.real ("chorusRate", "Chorus rate Hz", 0.2f, 4.0f, 1.2f);
    b.real ("chorusDepth", "Chorus depth", 0.0f, 1.0f, 0.5f);
    b.real ("wahPosition", "Wah sweep", 0.0f, 1.0f, 0.5f);
    b.toggle ("delaySync", "Delay tempo sync", false);
    b.toggle ("wahOn", "Wah enabled", false);
    b.choice ("delayMode", "Delay mode", { "Normal", "Slapback" }, 0);
    b.choice ("delayDivision", "Delay note", { "Quarter", "Eighth", "Dotted eighth", "Sixteenth" }, 1);
    b.integer ("roomIr", "Room impulse", 0, legacyRoomParameterMaximum, 0);
    // The first pedal slot's controls have ids of their own instead of the "board" pattern and are
    // spread over this list; the table in pedalSlotId must name the same ids. The level here
    // defaults to 0.65, while boardSlot gives the other slots 0.5.
    b.real ("pedalDrive", "pedalDrive", 0.0f, 1.0f, 0.5f);
    b.real ("pedalLevel", "pedalLevel", 0.0f, 1.0f, 0.65f);
    b.real ("bass", "bass", 0.0f, 1.0f, 0.5f);
    b.real ("middle", "middle", 0.0f, 1.0f, 0.5f);
    b.real ("treble", "treble", 0.0f, 1.0f, 0.5f);
    b.real ("presence", "presence", 0.0f, 1.0f, 0.5f);
    b.real ("resonance", "resonance", 0.0f, 1.0f, 0.5f);
    b.real ("master", "master", 0.0f, 1.0f, 0.5f);
    b.real ("pedalTone", "Pedal tone", 0.0f, 1.0f, 0.5f);
    b.real ("boostTight", "Boost tightness", 0.0f, 1.0f, 0.5f);
    b.real ("compressAmount", "Compression", 0.0f, 1.0f, 0.5f);
    b.real ("compressAttack", "Compressor attack ms", 0.1f, 50.0f, 10.0f);
    for (const char* band : postEQ::ids)
        b.real (band, band, -12.0f, 12.0f, 0.0f);
    b.toggle ("pedalOn", "Distortion pedal enabled", true);
    b.choice ("pedal", "Pedal slot 1", pedalTypeNames(), 0);

    // Copies the labels from ampModelNames so that an "amp" value and an ampModelName index mean
    // the same model. The default, 1, is "British head capture".
    juce::StringArray ampChoices;
    for (int i = 0; i < ampChoiceCount; ++i)
        ampChoices.add (ampModelNames()[i]);
    b.choice ("amp", "Amp", ampChoices, 1);
    b.choice ("cab", "Cabinet",
              { "Green Speakers / Six Oh Six IR", "Green Speakers / Fifty Seven IR",
                "Classic Thirty / Fifty Seven IR", "Plateau Thirty / Fifty Seven IR",
                "Twelve L 4x12 / Blend IR" },
              1);
    b.choice ("mode", "Output mode", { "Mono", "Stereo linked", "Stereo unlinked" }, 1);
    b.choice ("source", "Input source", { "Input 1 / left", "Input 2 / right", "Stereo input" }, 0);
    b.choice ("duration", "Learn duration", { "10 seconds", "15 seconds", "20 seconds" }, 1);
    // Slots 2 to 4 are created here and slots 5 to 12 further down. Joining the two loops would
    // change the index of each parameter between them.
    for (int n = 2; n <= 4; ++n)
        b.boardSlot (n);
    b.integer ("transpose", "Transpose", -12, 12, 0);
    b.choice ("matchStyle", "Match style", { "Gentle", "Full (Logic-style)" }, 1);
    b.real ("synthLevel", "synthLevel", 0.1f, 8.0f, 1.0f);
    b.real ("synthSquare", "synthSquare", 0.0f, 1.0f, 0.8f);
    b.real ("synthSub", "synthSub", 0.0f, 1.0f, 0.5f);
    b.real ("synthPoly", "synthPoly", 0.0f, 1.0f, 0.0f);
    b.real ("synthDrive", "synthDrive", 0.0f, 1.0f, 0.5f);
    b.real ("synthCutoff", "synthCutoff", 0.0f, 1.0f, 0.5f);
    b.real ("synthResonance", "synthResonance", 0.0f, 1.0f, 0.3f);
    b.real ("synthEnv", "synthEnv", 0.0f, 1.0f, 0.5f);
    b.real ("synthDecay", "synthDecay", 0.0f, 1.0f, 0.3f);
    b.real ("synthAttack", "synthAttack", 0.0f, 1.0f, 0.1f);
    b.real ("synthRelease", "synthRelease", 0.0f, 1.0f, 0.3f);
    b.toggle ("ampOn", "Amp enabled", true);
    b.toggle ("cabOn", "Cabinet enabled", true);
    b.real ("ampTight", "Heavy Metal tightness", 0.0f, 1.0f, 0.5f);
    b.real ("ampLevel", "Amp output", 0.0f, 1.0f, 0.5f);
    b.choice ("ampTube", "Heavy Metal tube voicing", { "6L6-style", "EL34-style" }, 1);
    b.toggle ("blueBright", "blueBright", false);
    b.toggle ("blueMidBoost", "blueMidBoost", false);
    b.toggle ("blueFet", "blueFet", false);
    b.toggle ("delayOn", "delayOn", true);
    b.toggle ("chorusOn", "chorusOn", false);
    b.toggle ("reverbOn", "reverbOn", true);
    b.real ("reverbDecay", "Reverb decay seconds", 0.7f, 8.0f, 1.5f);
    b.real ("reverbPreDelay", "Reverb pre-delay ms", 0.0f, 200.0f, 0.0f);
    b.real ("reverbTone", "Reverb tone", 0.0f, 1.0f, 0.5f);
    b.real ("globalBpm", "Global tempo BPM", 30.0f, 300.0f, 120.0f);
    for (int n = 5; n <= pedalBoardSlots; ++n)
        b.boardSlot (n);
    // The parameters of all twelve slots exist whatever this value is; it starts at its minimum of
    // 4.
    b.integer ("pedalSlotCount", "Pedalboard slots", 4, pedalBoardSlots, 4);
    b.toggle ("metronomeOn", "Metronome", false);
    b.toggle ("cabMicMode", "Microphone studio", false);
    b.choice ("cabMicSource", "Microphone response source",
              { "Strumvale original voicings", "Private reference grids" }, 0);
    b.choice ("cabMicBank", "Private reference cabinet",
              { "Vestra clean (reference)", "Vestra crunch (reference)", "Vestra lead (reference)",
                "Kalden smooth (reference)", "Kalden headroom (reference)", "Kalden signature (reference)" },
              4);
    // Microphone A starts switched on with model 0, and B starts switched off with model 8, at a
    // different position and distance.
    b.microphone ("A", 0, true, 0.4f, 0.5f);
    b.microphone ("B", 8, false, 0.7f, 0.25f);
    b.integer ("metronomeBeats", "Metronome beats per bar", 1, 16, 4);
    b.choice ("metronomeUnit", "Metronome beat unit", { "2", "4", "8", "16" }, 1);
    b.toggle ("metronomeAccent", "Metronome accent first beat", false);

    for (int band = 0; band < graphicEQ::numBands; ++band)
        b.real (graphicEQ::ids[(size_t) band],
                juce::String ("Graphic EQ ") + graphicEQ::labels[(size_t) band], -12.0f, 12.0f, 0.0f);

    for (const char* id : { "progressiveAir", "progressiveBright", "progressiveBite", "progressiveMidBoost",
                            "progressiveSoar" })
        b.toggle (id, id, false);
    b.real ("cleanGain", "Linear clean preamp dB", 0.0f, 48.0f, 0.0f);
    b.real ("cleanLowpass", "Clean preamp bandwidth Hz (0 = bypass)", 0.0f, 20000.0f, 0.0f);
    b.toggle ("gateOn", "Noise gate enabled", false);
    b.toggle ("doublerAdditive", "Doubler preserves direct level", false);

    // Checked in debug builds only. Change parameterCount together with this list:
    // legalParameterValue tests an index against the constant and then reads the table, so a
    // shorter table would be read past its end.
    jassert ((int) b.specs.size() == parameterCount);
    // The vector is a member of b, not a local variable itself, so without the move the return
    // would copy every entry.
    return std::move (b.specs);
}

// Ids sorted for a binary search that needs no allocation.
struct IdIndex
{
    // Pairs each id with its index in creation order; sorting moves the pairs, so the index
    // travels with its id.
    std::vector<std::pair<juce::String, int>> entries;

    IdIndex()
    {
        const auto& specs = parameterSpecs();
        for (int i = 0; i < (int) specs.size(); ++i)
            entries.emplace_back (specs[(size_t) i].id, i);
        // The order must come from the same String::compare that parameterIndex searches with,
        // otherwise the binary search could miss ids that exist.
        std::sort (entries.begin(), entries.end(),
                   [] (const auto& a, const auto& b) { return a.first.compare (b.first) < 0; });
    }
};

// Built by the first lookup, which also builds the spec table if nothing has yet. After that a
// call only returns the reference.
const IdIndex& idIndex()
{
    static const IdIndex index;
    return index;
}
} // namespace

// Serves both createParameterLayout, for real parameters, and legalParameterValue, so a snapped
// value lies on the grid the framework's own parameter uses.
juce::NormalisableRange<float> ParameterSpec::range() const
{
    const float interval = kind == ParameterKind::real ? 0.001f : 1.0f;
    return { minimum, maximum, interval };
}

const std::vector<ParameterSpec>& parameterSpecs()
{
    static const std::vector<ParameterSpec> specs = buildSpecs();
    return specs;
}

int parameterIndex (juce::StringRef id) noexcept
{
    const auto& entries = idIndex().entries;
    // Comparing against the raw characters avoids making a juce::String, which would allocate.
    const auto* text = id.text.getAddress();
    const auto it =
        std::lower_bound (entries.begin(), entries.end(), text,
                          [] (const auto& entry, const char* key) { return entry.first.compare (key) < 0; });
    // lower_bound gives the first id not less than the text, which for an unknown id is a
    // different entry or the end, so equality has to be tested before the index is used.
    if (it != entries.end() && it->first.compare (text) == 0)
        return it->second;
    return -1;
}

// The order of the tests matters: a non-finite value is replaced by the default before any
// clamping or rounding, since NaN passes through a clamp unchanged. For "amp", with range 0 to 8,
// a raw 2.5 becomes 2, 3.5 becomes 4 and 12 becomes 8.
float legalParameterValue (int index, float raw) noexcept
{
    if (index < 0 || index >= parameterCount)
        return 0.0f;
    const auto& spec = parameterSpecs()[(size_t) index];
    if (!std::isfinite (raw))
        return spec.defaultValue;
    // Exactly 0.5 counts as on.
    if (spec.kind == ParameterKind::toggle)
        return raw >= 0.5f ? 1.0f : 0.0f;
    // Choices and integers round as the framework does (halves to the even neighbour).
    if (spec.kind == ParameterKind::choice || spec.kind == ParameterKind::integer)
        return (float) juce::roundToInt (juce::jlimit (spec.minimum, spec.maximum, raw));
    // For "drive", with range 0 to 1, a raw 0.6543 snaps to 0.654 and 1.7 is clamped to 1.
    return spec.range().snapToLegalValue (juce::jlimit (spec.minimum, spec.maximum, raw));
}

// Makes new parameter objects on each call, since the layout owns what is added to it; only the
// specs behind them are shared.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& spec : parameterSpecs())
    {
        const juce::ParameterID id{ spec.id, 1 };
        switch (spec.kind)
        {
            case ParameterKind::real:
                layout.add (std::make_unique<juce::AudioParameterFloat> (id, spec.name, spec.range(),
                                                                         spec.defaultValue));
                break;
            case ParameterKind::toggle:
                layout.add (
                    std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue > 0.5f));
                break;
            case ParameterKind::choice:
                layout.add (std::make_unique<juce::AudioParameterChoice> (id, spec.name, spec.choices,
                                                                          (int) spec.defaultValue));
                break;
            case ParameterKind::integer:
                layout.add (std::make_unique<juce::AudioParameterInt> (
                    id, spec.name, (int) spec.minimum, (int) spec.maximum, (int) spec.defaultValue));
                break;
        }
    }
    return layout;
}

// Pedal parameters hold an index into this list, so its order gives their values meaning. It is a
// function-local static, which makes it ready whenever buildSpecs asks for it.
const juce::StringArray& pedalTypeNames()
{
    static const juce::StringArray names{ "Empty",         "Gold grit +", "Lift boost",   "Sweep wah",
                                          "Green trail 9", "Sun drive 1", "Soft squeeze", "Orbit octave" };
    return names;
}

// The slot counts from 0 while the ids count from 1: slot 1 with "Drive" gives "board2Drive". For
// slots from 1 up the control text is appended unchecked, so a misspelt control yields an id that
// parameterIndex does not find.
juce::String pedalSlotId (int slot, const juce::String& control)
{
    if (slot >= 1)
        return "board" + juce::String (slot + 1) + control;

    static const std::pair<const char*, const char*> firstPedal[] = {
        { "Type", "pedal" },
        { "On", "pedalOn" },
        { "Drive", "pedalDrive" },
        { "Level", "pedalLevel" },
        { "Tone", "pedalTone" },
        { "Tight", "boostTight" },
        { "Compression", "compressAmount" },
        { "Attack", "compressAttack" },
    };
    for (const auto& [name, id] : firstPedal)
        if (control == name)
            return id;
    // "Position" has no row in the table and arrives here by design: the first slot's position
    // control is the wah sweep.
    return "wahPosition";
}

// Out-of-range indices give the nearest end of the list: -3 returns "Clean tube" and 50 returns
// the tenth name.
juce::String ampModelName (int index)
{
    const auto& names = ampModelNames();
    return names[juce::jlimit (0, names.size() - 1, index)];
}

// These names are a separate list from the amp models, so the two kinds of index are not
// interchangeable. An index of 7 returns the last voice, "Heavy Metal".
juce::String ampVoiceName (int index)
{
    static const juce::StringArray names{ "Glass / Clean", "Ember / Blues & classic rock",
                                          "Voltage / Hard rock", "Forge / Metal", "Heavy Metal" };
    return names[juce::jlimit (0, names.size() - 1, index)];
}

} // namespace fpAudio
