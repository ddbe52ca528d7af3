/*
 * Checks how a flat array of parameter values and a SnapshotContext become the records the engine
 * reads, and how those records reduce to one tone signature. Values start from the parameter
 * defaults, are changed by id, and pass through makeSettings and makeSynthSettings. The first
 * tests pin the plain Settings record, the next ones the conversion and the rules that combine
 * several inputs, such as amp with cabinet switch or mode with microphones. The last ones walk the
 * whole layout to show which controls move the signature. Nothing is shared between the tests, so
 * their order does not matter.
 */
#include "processor/SettingsSnapshot.h"
#include "tests/processor/TreeHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using fpAudio::ParameterValues;
using fpAudio::Settings;
using fpAudio::SnapshotContext;

namespace
{
// Writes straight into the array and so goes round setParameterValue. That lets a test hand
// makeSettings a NAN or 1e20 and see how the conversion itself copes.
ParameterValues with (std::initializer_list<std::pair<const char*, float>> changes)
{
    auto v = fpAudio::defaultParameterValues();
    for (const auto& [id, raw] : changes)
    {
        const int index = fpAudio::parameterIndex (id);
        EXPECT_GE (index, 0) << id;
        v[(size_t) index] = raw; // raw on purpose: the conversion rules are under test
    }
    return v;
}

// Amp mode alone does not switch the microphone studio on. The values must also have cabMicMode on
// and a cabinet that is in use.
SnapshotContext ampStudio()
{
    SnapshotContext c;
    c.ampMode = true;
    return c;
}

// The synth controls live in a record of their own, so both records have to be built from the same
// values or a synth change would not reach the signature.
double signatureOf (const ParameterValues& v, const SnapshotContext& c)
{
    return fpAudio::toneSignature (fpAudio::makeSettings (v, c), fpAudio::makeSynthSettings (v));
}
} // namespace

TEST (SettingsRecord, DefaultsOfSlotsAndMicrophones)
{
    const Settings s;
    // The slots belong to boards 2 to 12, so a board's index is its number less two: board2 is
    // slots[0] and board12 is slots[10].
    ASSERT_EQ (s.slots.size(), 11u);
    for (const auto& slot : s.slots)
    {
        EXPECT_EQ (slot.type, 0);
        EXPECT_TRUE (slot.on);
        for (float v : { slot.drive, slot.level, slot.tone, slot.tight, slot.compression, slot.position })
            EXPECT_FLOAT_EQ (v, 0.5f);
        EXPECT_FLOAT_EQ (slot.attack, 10.0f);
    }
    EXPECT_FALSE (s.mic.studio);
    EXPECT_FALSE (s.mic.source);
    // The record starts at bank 0, while a snapshot of the default parameters has bank 4. Code
    // that skips makeSettings therefore sees another bank.
    EXPECT_EQ (s.mic.bank, 0);
    EXPECT_TRUE (s.mic.A.on);
    EXPECT_EQ (s.mic.A.type, 0);
    EXPECT_FLOAT_EQ (s.mic.A.position, 0.4f);
    EXPECT_FLOAT_EQ (s.mic.A.distance, 0.5f);
    EXPECT_FALSE (s.mic.B.on);
    EXPECT_FALSE (s.mic.B.phase);
    EXPECT_EQ (s.mic.B.type, 8);
    EXPECT_EQ (s.mic.B.speaker, 0);
    EXPECT_FLOAT_EQ (s.mic.B.position, 0.7f);
    EXPECT_FLOAT_EQ (s.mic.B.distance, 0.25f);
    EXPECT_FLOAT_EQ (s.mic.B.level, 0.0f);
    EXPECT_FLOAT_EQ (s.mic.B.pan, 0.0f);

    // A fresh record differs from the parameter defaults where the engine's own defaults do.
    EXPECT_FLOAT_EQ (s.gate, -65.0f);
    // The parameter defaults give 0.5 here, and also 0.5 for master, -55 for the gate and chorus
    // off. Bringing the two sets of defaults into line would break this test or
    // DefaultTreeGivesParameterDefaults.
    EXPECT_FLOAT_EQ (s.pedalDrive, 0.55f);
    EXPECT_FLOAT_EQ (s.master, 0.45f);
    EXPECT_TRUE (s.chorusOn);
    EXPECT_EQ (s.amp, 1);
    EXPECT_EQ (s.ampTube, 1);
}

TEST (SettingsRecord, CopiesAreIndependent)
{
    Settings source;
    source.slots[3].drive = 0.9f;
    // The writes below reach a plain field, one slot and one microphone. If slots or microphones
    // were held through a shared pointer, changing the copy would change the source too.
    Settings copy = source;
    copy.heavyVoice = true;
    copy.mode = 0;
    copy.hostBpm = 97.0f;
    copy.slots[3].drive = 0.1f;
    copy.mic.B.on = true;
    EXPECT_FALSE (source.heavyVoice);
    EXPECT_EQ (source.mode, 1);
    EXPECT_FLOAT_EQ (source.hostBpm, 0.0f);
    EXPECT_FLOAT_EQ (source.slots[3].drive, 0.9f);
    EXPECT_FALSE (source.mic.B.on);
}

// Each field takes its own parameter: set one parameter to a distinctive legal value and only
// the field that mirrors it moves.
TEST (SettingsSnapshot, EachFieldReadsItsParameter)
{
    using Get = std::function<float (const Settings&)>;
    // Every getter returns float so that switches, choices and knobs fit one table. The whole
    // numbers used, up to 271, are exact as floats, so nothing is lost in the cast.
    const struct
    {
        const char* id;
        float raw;
        Get get;
    } cases[] = {
        { "input", -7.25f, [] (const Settings& s) { return s.input; } },
        { "output", 3.5f, [] (const Settings& s) { return s.output; } },
        { "gate", -61.0f, [] (const Settings& s) { return s.gate; } },
        { "time", 777.0f, [] (const Settings& s) { return s.time; } },
        { "cleanLowpass", 12345.0f, [] (const Settings& s) { return s.cleanLowpass; } },
        { "globalBpm", 133.0f, [] (const Settings& s) { return s.globalBpm; } },
        { "reverbPreDelay", 150.0f, [] (const Settings& s) { return s.reverbPreDelay; } },
        { "master", 0.123f, [] (const Settings& s) { return s.master; } },
        { "compressAttack", 33.0f, [] (const Settings& s) { return s.compressAttack; } },
        { "eq2200", -4.5f, [] (const Settings& s) { return s.eq2200; } },
        { "gEq16000", 7.0f, [] (const Settings& s) { return s.gEq16000; } },
        { "gEq31", -11.0f, [] (const Settings& s) { return s.gEq31; } },
        { "ampLevel", 0.9f, [] (const Settings& s) { return s.ampLevel; } },
        { "chorusOn", 1.0f, [] (const Settings& s) { return (float) s.chorusOn; } },
        { "delayOn", 0.0f, [] (const Settings& s) { return (float) s.delayOn; } },
        { "progressiveSoar", 1.0f, [] (const Settings& s) { return (float) s.progressiveSoar; } },
        { "gateOn", 1.0f, [] (const Settings& s) { return (float) s.gateOn; } },
        { "amp", 6.0f, [] (const Settings& s) { return (float) s.amp; } },
        { "delayDivision", 3.0f, [] (const Settings& s) { return (float) s.delayDivision; } },
        { "roomIr", 271.0f, [] (const Settings& s) { return (float) s.roomIr; } },
        { "ampTube", 0.0f, [] (const Settings& s) { return (float) s.ampTube; } },
        { "board2Type", 5.0f, [] (const Settings& s) { return (float) s.slots[0].type; } },
        { "board12On", 0.0f, [] (const Settings& s) { return (float) s.slots[10].on; } },
        { "board7Attack", 2.5f, [] (const Settings& s) { return s.slots[5].attack; } },
        { "board9Position", 0.25f, [] (const Settings& s) { return s.slots[7].position; } },
        { "board3Compression", 0.8f, [] (const Settings& s) { return s.slots[1].compression; } },
        { "cabMicSource", 1.0f, [] (const Settings& s) { return (float) s.mic.source; } },
        { "cabMicBank", 2.0f, [] (const Settings& s) { return (float) s.mic.bank; } },
        { "micAType", 4.0f, [] (const Settings& s) { return (float) s.mic.A.type; } },
        { "micBOn", 1.0f, [] (const Settings& s) { return (float) s.mic.B.on; } },
        { "micBSpeaker", 1.0f, [] (const Settings& s) { return (float) s.mic.B.speaker; } },
        { "micAPan", -20.0f, [] (const Settings& s) { return s.mic.A.pan; } },
        { "micBDistance", 0.9f, [] (const Settings& s) { return s.mic.B.distance; } },
    };
    const Settings before = fpAudio::makeSettings (fpAudio::defaultParameterValues(), {});
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Just the probed field is read back. Some parameters reach further: amp 6 also forces
        // cabOn off, a rule that CabinetSwitchByAmp covers.
        const Settings after = fpAudio::makeSettings (with ({ { c.id, c.raw } }), {});
        // A raw value equal to the default would let the case pass even if the field ignored its
        // parameter.
        EXPECT_NE (c.get (before), c.raw); // the probe really is a change
        EXPECT_FLOAT_EQ (c.get (after), c.raw);
    }
}

// A snapshot of the untouched tree carries the parameter defaults, not the record's own.
TEST (SettingsSnapshot, DefaultTreeGivesParameterDefaults)
{
    TreeHost host;
    // The empty context stands for song mode with no tone data, so what is seen here comes from
    // the parameters or from the context's own defaults.
    const Settings s = fpAudio::makeSettings (fpAudio::parameterValues (host.tree), {});
    EXPECT_FLOAT_EQ (s.gate, -55.0f);
    EXPECT_FLOAT_EQ (s.pedalDrive, 0.5f);
    EXPECT_FLOAT_EQ (s.master, 0.5f);
    EXPECT_FALSE (s.chorusOn);
    EXPECT_TRUE (s.delayOn);
    EXPECT_TRUE (s.cabOn);
    EXPECT_EQ (s.mic.bank, 4);
    EXPECT_EQ (s.mic.B.type, 8);
    EXPECT_FALSE (s.mic.B.on);
    EXPECT_FALSE (s.heavyVoice);
    // Zero means no DI fit. A fitted tone is stored as its index plus one.
    EXPECT_EQ (s.diFitTone, 0);

    // The same values through the tree and through the value array give the same record.
    host.set ("bass", 0.25f);
    host.set ("board6Type", 3.0f);
    host.set ("micAPosition", 0.61f);
    // The same three changes now go in by the second route, starting from the default array
    // instead of a tree.
    auto values = fpAudio::defaultParameterValues();
    ASSERT_TRUE (fpAudio::setParameterValue (values, "bass", 0.25f));
    ASSERT_TRUE (fpAudio::setParameterValue (values, "board6Type", 3.0f));
    ASSERT_TRUE (fpAudio::setParameterValue (values, "micAPosition", 0.61f));
    // An unknown id is reported by the return value. The comparison below also shows that the
    // refused write left the array as it was.
    EXPECT_FALSE (fpAudio::setParameterValue (values, "noSuchId", 1.0f));
    // All parameters are compared, not just the three changed ones, with a small tolerance for
    // rounding on the way through the tree.
    const auto fromTree = fpAudio::parameterValues (host.tree);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (fromTree[i], values[i], 1.0e-4f) << fpAudio::parameterSpecs()[i].id;
}

// Bools are "> 0.5", ints truncate toward zero, floats pass unchanged.
TEST (SettingsSnapshot, ConversionRules)
{
    // The two conversions are independent: 0.999 is on as a switch but 0 as a choice, and exactly
    // 0.5 is still off. Truncation takes -1.5 to -1, where rounding down would give -2. C++ leaves
    // casting NAN or 1e20 to int undefined, so the conversion has to handle them first: NAN gives
    // 0, and 1e20 gives 2147483520, the largest float below 2^31.
    const struct
    {
        float raw;
        bool asBool;
        int asInt;
    } cases[] = {
        { 0.0f, false, 0 },
        { 0.5f, false, 0 },
        { 0.5001f, true, 0 },
        { 0.999f, true, 0 },
        { 1.0f, true, 1 },
        { 1.7f, true, 1 },
        { 2.99f, true, 2 },
        { -0.9f, false, 0 },
        { -1.5f, false, -1 },
        { NAN, false, 0 },
        { 1.0e20f, true, 2147483520 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.raw);
        // One switch and one choice are taken from each of the three places a field can live: the
        // record itself, a board slot and a microphone. Board4 lands in slots[2] and board11 in
        // slots[9].
        const Settings s = fpAudio::makeSettings (with ({ { "wahOn", c.raw },
                                                          { "board4On", c.raw },
                                                          { "micAPhase", c.raw },
                                                          { "mode", c.raw },
                                                          { "board11Type", c.raw },
                                                          { "micBType", c.raw } }),
                                                  {});
        EXPECT_EQ (s.wahOn, c.asBool);
        EXPECT_EQ (s.slots[2].on, c.asBool);
        EXPECT_EQ (s.mic.A.phase, c.asBool);
        EXPECT_EQ (s.mode, c.asInt);
        EXPECT_EQ (s.slots[9].type, c.asInt);
        EXPECT_EQ (s.mic.B.type, c.asInt);
    }
    const Settings s =
        fpAudio::makeSettings (with ({ { "drive", 0.123456789f }, { "micBLevel", -0.0001f } }), {});
    // Exact equality on purpose: a float must arrive bit for bit, and a near comparison would hide
    // a detour through another scale.
    EXPECT_EQ (s.drive, 0.123456789f);
    EXPECT_EQ (s.mic.B.level, -0.0001f);
}

TEST (SettingsSnapshot, SynthSettingsInOrder)
{
    // Each control gets its own value, so two swapped fields cannot cancel out.
    const auto v = with ({ { "synthSquare", 0.01f },
                           { "synthSub", 0.02f },
                           { "synthPoly", 0.03f },
                           { "synthDrive", 0.04f },
                           { "synthCutoff", 0.05f },
                           { "synthResonance", 0.06f },
                           { "synthEnv", 0.07f },
                           { "synthDecay", 0.08f },
                           { "synthAttack", 0.09f },
                           { "synthRelease", 0.10f },
                           { "synthLevel", 7.5f } });
    const auto synth = fpAudio::makeSynthSettings (v);
    // The order here has to match both the ids above and the wanted values below, since the three
    // lists are tied together by position alone.
    const float got[] = { synth.square, synth.sub,       synth.poly, synth.drive,
                          synth.cutoff, synth.resonance, synth.env,  synth.decay,
                          synth.attack, synth.release,   synth.level };
    const float want[] = { 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.09f, 0.10f, 7.5f };
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (got[i], want[i]) << i;
}

// Rigs that carry their own cabinet switch the cabinet off; other amps keep the switch.
TEST (SettingsSnapshot, CabinetSwitchByAmp)
{
    // Amp 40 lies far beyond the other choices and must behave like an ordinary amp: the cabinet
    // switch is simply kept.
    for (int amp : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 40 })
        for (float cab : { 0.0f, 1.0f })
        {
            // With the switch on, amp 5 ends up with cabOn false and amp 4 with cabOn true. With
            // the switch off, the result is false for every amp.
            const bool ownCabinet = amp == 2 || amp == 5 || amp == 6 || amp == 11;
            const Settings s =
                fpAudio::makeSettings (with ({ { "amp", (float) amp }, { "cabOn", cab } }), {});
            EXPECT_EQ (s.cabOn, cab > 0.5f && !ownCabinet) << "amp " << amp << " cabOn " << cab;
        }
}

TEST (SettingsSnapshot, CeilingTrimAndDiFitTone)
{
    // In song mode with the ceiling on, ceilingTrim is the trim limited to zero or less: 2 gives 0
    // and -3 stays -3. With the ceiling off, or in amp mode, it is 0. The DI-fit tone is the index
    // plus one, so tone 200 becomes 201 and tone 0 could still be told from none. Amp mode forces
    // that to 0 as well.
    const struct
    {
        bool ampMode;
        bool ceiling;
        bool diFit;
        int tone;
        float trim;
        float ceilingTrim;
        int diFitTone;
    } cases[] = {
        { false, true, true, 200, 2.0f, 0.0f, 201 }, { false, true, true, 200, -3.0f, -3.0f, 201 },
        { false, false, false, 12, -3.0f, 0.0f, 0 }, { true, true, true, 200, -3.0f, 0.0f, 0 },
        { false, true, false, 0, -0.5f, -0.5f, 0 },  { false, false, true, 230, 1.0f, 0.0f, 231 },
    };
    for (const auto& c : cases)
    {
        SnapshotContext context;
        context.ampMode = c.ampMode;
        context.toneLevelCeiling = c.ceiling;
        context.toneDiFit = c.diFit;
        context.tone = c.tone;
        context.toneLevelTrim = c.trim;
        context.hostBpm = 91.5f;
        const Settings s = fpAudio::makeSettings (fpAudio::defaultParameterValues(), context);
        EXPECT_FLOAT_EQ (s.ceilingTrim, c.ceilingTrim) << c.tone << " " << c.trim;
        EXPECT_EQ (s.diFitTone, c.diFitTone);
        // The plain trim and the host tempo are handed on unchanged in every case, even where the
        // ceiling trim is forced to zero.
        EXPECT_FLOAT_EQ (s.toneLevelTrim, c.trim);
        EXPECT_FLOAT_EQ (s.hostBpm, 91.5f);
    }
}

TEST (SettingsSnapshot, MicrophoneStudioNeedsAmpModeCabinetAndSwitch)
{
    // Amp mode, the microphone switch and a working cabinet are all needed. The row with amp 5
    // fails although cabOn is 1, because that rig turns the cabinet off. Cabinet 7 rules the
    // studio out too, while 0, 1 and 4 allow it.
    const struct
    {
        bool ampMode;
        float micMode;
        float cabOn;
        float amp;
        float cab;
        bool studio;
    } cases[] = {
        { true, 1, 1, 1, 1, true },  { false, 1, 1, 1, 1, false }, { true, 0, 1, 1, 1, false },
        { true, 1, 0, 1, 1, false }, { true, 1, 1, 5, 1, false },  { true, 1, 1, 1, 7, false },
        { true, 1, 1, 1, 4, true },  { true, 1, 1, 8, 0, true },
    };
    for (const auto& c : cases)
    {
        SnapshotContext context;
        context.ampMode = c.ampMode;
        const Settings s = fpAudio::makeSettings (
            with ({ { "cabMicMode", c.micMode }, { "cabOn", c.cabOn }, { "amp", c.amp }, { "cab", c.cab } }),
            context);
        EXPECT_EQ (s.mic.studio, c.studio)
            << c.ampMode << " " << c.micMode << " " << c.cabOn << " " << c.amp << " " << c.cab;
    }
}

// Walk every parameter of the layout: moving it changes the signature exactly when it shapes
// the guitar before the correction EQ. Done in song mode and in the amp studio with the
// two-microphone studio switched on, where the microphones count too.
TEST (ToneSignature, ChangesExactlyWithToneControls)
{
    // A parameter that shapes the tone must be listed here or match a prefix below, and one that
    // does not must be absent. A new parameter with the wrong effect on the signature fails the
    // walk in either direction.
    const std::set<juce::String> toneIds = {
        "input",
        "cleanGain",
        "cleanLowpass",
        "drive",
        "amp",
        "cab",
        "pedal",
        "source",
        "ampOn",
        "cabOn",
        "pedalOn",
        "pedalDrive",
        "pedalLevel",
        "pedalTone",
        "boostTight",
        "compressAmount",
        "compressAttack",
        "wahPosition",
        "wahOn",
        "bass",
        "middle",
        "treble",
        "presence",
        "resonance",
        "master",
        "ampLevel",
        "ampTight",
        "ampTube",
        "blueBright",
        "blueMidBoost",
        "blueFet",
        "progressiveAir",
        "progressiveBright",
        "progressiveBite",
        "progressiveMidBoost",
        "progressiveSoar",
        "synthSquare",
        "synthSub",
        "synthPoly",
        "synthDrive",
        "synthCutoff",
        "synthResonance",
        "synthEnv",
        "synthDecay",
        "synthAttack",
        "synthRelease",
    };
    auto shapesTone = [&] (const juce::String& id, bool studio)
    {
        // The prefix stands for all controls of the eleven board slots, so they need no entries in
        // the list.
        if (toneIds.count (id) > 0 || id.startsWith ("board"))
            return true;
        // Both prefixes are needed, since ids such as cabMicBank do not begin with mic. In song
        // mode the same controls must leave the signature alone.
        return studio && (id.startsWith ("mic") || id.startsWith ("cabMic"));
    };

    const auto& specs = fpAudio::parameterSpecs();
    for (bool studio : { false, true })
    {
        auto base = fpAudio::defaultParameterValues();
        SnapshotContext context;
        if (studio)
        {
            // This is the one value to change: the cabinet is on by default, so together with the
            // amp mode context it opens the microphone studio.
            base[(size_t) fpAudio::parameterIndex ("cabMicMode")] = 1.0f;
            context = ampStudio();
        }
        // Stops the pass if the studio state is not the intended one, since the expectations for
        // the microphones would then be wrong.
        ASSERT_EQ (fpAudio::makeSettings (base, context).mic.studio, studio);
        const double reference = signatureOf (base, context);

        for (size_t i = 0; i < specs.size(); ++i)
        {
            const auto& spec = specs[i];
            // A fresh copy for each parameter keeps changes from piling up. A control from 0 to 1
            // resting at 1 moves to 0, and one resting at 0.5 is a tie, which goes to the maximum.
            auto changed = base;
            // Another legal value: the far end of the range from the current one.
            changed[i] = std::abs (base[i] - spec.minimum) > std::abs (base[i] - spec.maximum) ? spec.minimum
                                                                                               : spec.maximum;
            // If the value had not moved, a matching signature would say nothing about the
            // parameter.
            ASSERT_NE (changed[i], base[i]) << spec.id;
            const bool differs = fpAudio::signaturesDiffer (signatureOf (changed, context), reference);
            EXPECT_EQ (differs, shapesTone (spec.id, studio))
                << spec.id << (studio ? " (studio)" : " (song)");
        }
    }
}

TEST (ToneSignature, SmallChangesCountAndValueIsExact)
{
    // The signature is a whole number held in a double. Below 2^52 each whole number has its own
    // exact double, so two different signatures cannot collapse into one by rounding.
    const auto base = fpAudio::defaultParameterValues();
    const double a = signatureOf (base, {});
    EXPECT_EQ (a, signatureOf (base, {})); // deterministic
    EXPECT_EQ (a, std::floor (a));
    EXPECT_LT (a, 4503599627370496.0); // below 2^52: exact as a double
    EXPECT_GE (a, 0.0);

    // One interval step of a knob is enough to differ.
    EXPECT_TRUE (fpAudio::signaturesDiffer (signatureOf (with ({ { "bass", 0.501f } }), {}), a));
    // The level trim, host tempo and DI-fit marker do not take part.
    SnapshotContext other;
    other.toneLevelTrim = -4.0f;
    other.hostBpm = 140.0f;
    // With tone 3 this puts 4 into the record's diFitTone, so the record does change while the
    // signature must not.
    other.toneDiFit = true;
    other.tone = 3;
    EXPECT_FALSE (fpAudio::signaturesDiffer (signatureOf (base, other), a));

    // The limit lies between 0.5e-8 and 2e-8 and is an absolute distance, as the comparison with 0
    // shows. Whole-number signatures that differ are at least 1 apart, so the tolerance cannot
    // hide a real change.
    EXPECT_FALSE (fpAudio::signaturesDiffer (1.0, 1.0 + 0.5e-8));
    EXPECT_TRUE (fpAudio::signaturesDiffer (1.0, 1.0 + 2.0e-8));
    EXPECT_TRUE (fpAudio::signaturesDiffer (2.0e-8, 0.0));
}
