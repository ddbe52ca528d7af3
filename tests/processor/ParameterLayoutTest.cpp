/*
 * Compares the parameter tree that a TreeHost builds with a hand-written table, and tests the
 * fpAudio helpers for index lookup, legal values, pedal slot ids and amp names. expectedRows joins
 * fixed rows with the repeated groups from boardRows and micRows into one list in layout order,
 * and the first test walks that list and the host's parameters by the same index. Position
 * therefore matters as much as content: a parameter inserted in the middle shifts every later row.
 * Each test that needs a tree creates its own host, so values set in one test do not reach
 * another.
 */
#include "processor/ParameterLayout.h"
#include "tests/processor/TreeHost.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

namespace
{
// One expected parameter, written out independently of the layout code. `choices` is the
// label list joined with '|' (empty for other kinds).
struct Row
{
    // The row does not own its text, so this pointer must refer to a literal or to a string that
    // outlives the row, such as those kept by boardRows and micRows.
    const char* id;
    const char* name;
    char kind; // 'f' float, 'b' bool, 'c' choice, 'i' int
    // Limits are in real units, not normalised to 0..1. A switch runs from 0 to 1 and a choice
    // from 0 to its label count minus one.
    float minimum;
    float maximum;
    // Also in real units; for a choice it is the index of the default label, so 1 for "amp" means
    // "British head capture".
    float defaultValue;
    const char* choices;
};

// Eight labels, which is why the rows that use them have a maximum of 7. Slot 1 ("pedal") and the
// generated slots share this list.
const char* pedalTypes =
    "Empty|Gold grit +|Lift boost|Sweep wah|Green trail 9|Sun drive 1|Soft squeeze|Orbit octave";
// Eleven labels, for indices 0 to 10. The pieces are joined by the compiler, so each piece but the
// last needs its closing '|', or two labels would fuse into one.
const char* micModels =
    "Fifty Seven|Fifty Seven angled|Dynamic 409|Four Twenty One|Condenser 184|Condenser 414|"
    "Condenser 4006|Condenser 67|Ribbon 121|Ribbon 121 sideways|Ribbon 160";

// Builds the nine rows of pedal slot n, counted from 1. With n = 2 the control "Drive" gives the
// id "board2Drive" and the name "Pedal slot 2 Drive". Slot 1 is not made here, because its ids
// follow no such pattern.
std::vector<Row> boardRows (int n)
{
    // Appending to a deque leaves its existing elements where they are. A vector could move its
    // strings when it grows, and the pointers already stored in rows would dangle. Being static,
    // the deque outlives the returned rows and grows with each call.
    static std::deque<std::string> keep; // the rows point into these strings (stable addresses)
    auto id = [n] (const char* c) { return "board" + std::to_string (n) + c; };
    auto name = [n] (const char* c) { return "Pedal slot " + std::to_string (n) + " " + c; };
    // The order here is the order expected in the layout, since rows are later compared by
    // position. The first member completes the id, the second the display name, and the two can
    // differ: "On" is shown as "enabled".
    const std::pair<const char*, const char*> members[] = {
        { "Type", "type" },
        { "On", "enabled" },
        { "Drive", "Drive" },
        { "Level", "Level" },
        { "Tone", "Tone" },
        { "Tight", "Tight" },
        { "Compression", "Compression" },
        { "Position", "Position" },
        { "Attack", "attack ms" },
    };
    std::vector<Row> rows;
    for (const auto& [control, label] : members)
    {
        keep.push_back (id (control));
        const char* i = keep.back().c_str();
        keep.push_back (name (label));
        const char* nm = keep.back().c_str();
        // Comparing through std::string compares the text; comparing the bare pointers with ==
        // would compare addresses.
        const std::string c (control);
        if (c == "Type")
            rows.push_back ({ i, nm, 'c', 0, 7, 0, pedalTypes });
        else if (c == "On")
            rows.push_back ({ i, nm, 'b', 0, 1, 1, "" });
        else if (c == "Attack")
            rows.push_back ({ i, nm, 'f', 0.1f, 50, 10, "" });
        else
            rows.push_back ({ i, nm, 'f', 0, 1, 0.5f, "" });
    }
    return rows;
}

// Builds the eight rows of one microphone. The two microphones differ only in their letter and in
// the defaults for model, switch, position and distance, which are passed in; level and pan start
// at 0 for both.
std::vector<Row> micRows (const char* letter, int type, float on, float position, float distance)
{
    // Static for the same reason as in boardRows: the returned rows hold pointers into these
    // strings.
    static std::deque<std::string> keep;
    // Makes both ids and names from a suffix: for letter A, "Type" gives the id "micAType" and "
    // model" the name "micA model". For On and Phase the same text serves as both.
    auto text = [&] (const std::string& suffix)
    {
        keep.push_back (std::string ("mic") + letter + suffix);
        return keep.back().c_str();
    };
    return {
        { text ("Type"), text (" model"), 'c', 0, 10, (float) type, micModels },
        { text ("Speaker"), text (" speaker"), 'c', 0, 1, 0, "Speaker A|Speaker B" },
        { text ("On"), text ("On"), 'b', 0, 1, on, "" },
        { text ("Phase"), text ("Phase"), 'b', 0, 1, 0, "" },
        { text ("Position"), text (" radial position"), 'f', 0, 1, position, "" },
        { text ("Distance"), text (" distance"), 'f', 0, 1, distance, "" },
        { text ("Level"), text (" level dB"), 'f', -40, 6, 0, "" },
        { text ("Pan"), text (" pan"), 'f', -50, 50, 0, "" },
    };
}

// Assembles the list in layout order: 46 fixed rows, 27 for slots 2 to 4, 28 more fixed, 72 for
// slots 5 to 12, 5 for the microphone studio, 16 for the two microphones and 22 at the end, which
// makes 216.
std::vector<Row> expectedRows()
{
    // Slot 1's controls are among these rows under ids of their own, such as "pedalDrive",
    // "boostTight" and "wahPosition", and they are not adjacent as they are for the other slots.
    std::vector<Row> r = {
        { "input", "Input trim", 'f', -24, 24, 0, "" },
        { "output", "Output", 'f', -30, 6, -9, "" },
        { "drive", "Drive", 'f', 0, 1, 0.65f, "" },
        { "gate", "Gate threshold", 'f', -80, -25, -55, "" },
        { "amount", "Match amount", 'f', 0, 1, 1, "" },
        { "link", "Channel link", 'f', 0, 1, 0, "" },
        { "delay", "Delay mix", 'f', 0, 0.6f, 0.12f, "" },
        { "time", "Delay time ms", 'f', 50, 1000, 300, "" },
        { "reverb", "Reverb mix", 'f', 0, 0.8f, 0.12f, "" },
        { "doubler", "Doubler", 'f', 0, 1, 0, "" },
        { "delayFeedback", "Delay feedback", 'f', 0, 0.85f, 0.28f, "" },
        { "delayTone", "Delay repeat brightness", 'f', 0, 1, 0.75f, "" },
        { "manualBpm", "Delay tempo BPM", 'f', 60, 240, 120, "" },
        { "chorusMix", "Chorus mix", 'f', 0, 1, 0, "" },
        { "chorusRate", "Chorus rate Hz", 'f', 0.2f, 4, 1.2f, "" },
        { "chorusDepth", "Chorus depth", 'f', 0, 1, 0.5f, "" },
        { "wahPosition", "Wah sweep", 'f', 0, 1, 0.5f, "" },
        { "delaySync", "Delay tempo sync", 'b', 0, 1, 0, "" },
        { "wahOn", "Wah enabled", 'b', 0, 1, 0, "" },
        { "delayMode", "Delay mode", 'c', 0, 1, 0, "Normal|Slapback" },
        { "delayDivision", "Delay note", 'c', 0, 3, 1, "Quarter|Eighth|Dotted eighth|Sixteenth" },
        { "roomIr", "Room impulse", 'i', 0, 272, 0, "" },
        { "pedalDrive", "pedalDrive", 'f', 0, 1, 0.5f, "" },
        { "pedalLevel", "pedalLevel", 'f', 0, 1, 0.65f, "" },
        { "bass", "bass", 'f', 0, 1, 0.5f, "" },
        { "middle", "middle", 'f', 0, 1, 0.5f, "" },
        { "treble", "treble", 'f', 0, 1, 0.5f, "" },
        { "presence", "presence", 'f', 0, 1, 0.5f, "" },
        { "resonance", "resonance", 'f', 0, 1, 0.5f, "" },
        { "master", "master", 'f', 0, 1, 0.5f, "" },
        { "pedalTone", "Pedal tone", 'f', 0, 1, 0.5f, "" },
        { "boostTight", "Boost tightness", 'f', 0, 1, 0.5f, "" },
        { "compressAmount", "Compression", 'f', 0, 1, 0.5f, "" },
        { "compressAttack", "Compressor attack ms", 'f', 0.1f, 50, 10, "" },
        { "eq90", "eq90", 'f', -12, 12, 0, "" },
        { "eq250", "eq250", 'f', -12, 12, 0, "" },
        { "eq750", "eq750", 'f', -12, 12, 0, "" },
        { "eq2200", "eq2200", 'f', -12, 12, 0, "" },
        { "eq6500", "eq6500", 'f', -12, 12, 0, "" },
        { "pedalOn", "Distortion pedal enabled", 'b', 0, 1, 1, "" },
        { "pedal", "Pedal slot 1", 'c', 0, 7, 0, pedalTypes },
        { "amp", "Amp", 'c', 0, 8, 1,
          "Clean tube|British head capture|515 / V30 full rig|515 red capture|515 blue capture|"
          "Mega boogie 4 full rig|Slow 1000 lead rig|Sexi Super Lead capture|Guitar synth" },
        { "cab", "Cabinet", 'c', 0, 4, 1,
          "Green Speakers / Six Oh Six IR|Green Speakers / Fifty Seven IR|Classic Thirty / Fifty Seven IR|"
          "Plateau Thirty / Fifty Seven IR|Twelve L 4x12 / Blend IR" },
        { "mode", "Output mode", 'c', 0, 2, 1, "Mono|Stereo linked|Stereo unlinked" },
        { "source", "Input source", 'c', 0, 2, 0, "Input 1 / left|Input 2 / right|Stereo input" },
        { "duration", "Learn duration", 'c', 0, 2, 1, "10 seconds|15 seconds|20 seconds" },
    };
    // Slots 2 to 4 take positions 47 to 73, counted from 1.
    for (int n = 2; n <= 4; ++n)
        for (const auto& row : boardRows (n))
            r.push_back (row);
    const std::vector<Row> middle = {
        { "transpose", "Transpose", 'i', -12, 12, 0, "" },
        { "matchStyle", "Match style", 'c', 0, 1, 1, "Gentle|Full (Logic-style)" },
        { "synthLevel", "synthLevel", 'f', 0.1f, 8, 1, "" },
        { "synthSquare", "synthSquare", 'f', 0, 1, 0.8f, "" },
        { "synthSub", "synthSub", 'f', 0, 1, 0.5f, "" },
        { "synthPoly", "synthPoly", 'f', 0, 1, 0, "" },
        { "synthDrive", "synthDrive", 'f', 0, 1, 0.5f, "" },
        { "synthCutoff", "synthCutoff", 'f', 0, 1, 0.5f, "" },
        { "synthResonance", "synthResonance", 'f', 0, 1, 0.3f, "" },
        { "synthEnv", "synthEnv", 'f', 0, 1, 0.5f, "" },
        { "synthDecay", "synthDecay", 'f', 0, 1, 0.3f, "" },
        { "synthAttack", "synthAttack", 'f', 0, 1, 0.1f, "" },
        { "synthRelease", "synthRelease", 'f', 0, 1, 0.3f, "" },
        { "ampOn", "Amp enabled", 'b', 0, 1, 1, "" },
        { "cabOn", "Cabinet enabled", 'b', 0, 1, 1, "" },
        { "ampTight", "Heavy Metal tightness", 'f', 0, 1, 0.5f, "" },
        { "ampLevel", "Amp output", 'f', 0, 1, 0.5f, "" },
        { "ampTube", "Heavy Metal tube voicing", 'c', 0, 1, 1, "6L6-style|EL34-style" },
        { "blueBright", "blueBright", 'b', 0, 1, 0, "" },
        { "blueMidBoost", "blueMidBoost", 'b', 0, 1, 0, "" },
        { "blueFet", "blueFet", 'b', 0, 1, 0, "" },
        { "delayOn", "delayOn", 'b', 0, 1, 1, "" },
        { "chorusOn", "chorusOn", 'b', 0, 1, 0, "" },
        { "reverbOn", "reverbOn", 'b', 0, 1, 1, "" },
        { "reverbDecay", "Reverb decay seconds", 'f', 0.7f, 8, 1.5f, "" },
        { "reverbPreDelay", "Reverb pre-delay ms", 'f', 0, 200, 0, "" },
        { "reverbTone", "Reverb tone", 'f', 0, 1, 0.5f, "" },
        { "globalBpm", "Global tempo BPM", 'f', 30, 300, 120, "" },
    };
    r.insert (r.end(), middle.begin(), middle.end());
    // The remaining slots come after the middle block, at positions 102 to 173. Merging this loop
    // with the one for slots 2 to 4 would put board5Type at 74 and misplace everything up to the
    // end of the slots.
    for (int n = 5; n <= 12; ++n)
        for (const auto& row : boardRows (n))
            r.push_back (row);
    const std::vector<Row> microphoneStudio = {
        { "pedalSlotCount", "Pedalboard slots", 'i', 4, 12, 4, "" },
        { "metronomeOn", "Metronome", 'b', 0, 1, 0, "" },
        { "cabMicMode", "Microphone studio", 'b', 0, 1, 0, "" },
        { "cabMicSource", "Microphone response source", 'c', 0, 1, 0,
          "Strumvale original voicings|Private reference grids" },
        { "cabMicBank", "Private reference cabinet", 'c', 0, 5, 4,
          "Vestra clean (reference)|Vestra crunch (reference)|Vestra lead (reference)|"
          "Kalden smooth (reference)|Kalden headroom (reference)|Kalden signature (reference)" },
    };
    r.insert (r.end(), microphoneStudio.begin(), microphoneStudio.end());
    // Microphone A starts switched on with model 0, at positions 179 to 186.
    for (const auto& row : micRows ("A", 0, 1, 0.4f, 0.5f))
        r.push_back (row);
    // Microphone B starts switched off with model 8, "Ribbon 121".
    for (const auto& row : micRows ("B", 8, 0, 0.7f, 0.25f))
        r.push_back (row);
    const std::vector<Row> tail = {
        { "metronomeBeats", "Metronome beats per bar", 'i', 1, 16, 4, "" },
        { "metronomeUnit", "Metronome beat unit", 'c', 0, 3, 1, "2|4|8|16" },
        { "metronomeAccent", "Metronome accent first beat", 'b', 0, 1, 0, "" },
        { "gEq31", "Graphic EQ 31.25 Hz", 'f', -12, 12, 0, "" },
        { "gEq62", "Graphic EQ 62.5 Hz", 'f', -12, 12, 0, "" },
        { "gEq125", "Graphic EQ 125 Hz", 'f', -12, 12, 0, "" },
        { "gEq250", "Graphic EQ 250 Hz", 'f', -12, 12, 0, "" },
        { "gEq500", "Graphic EQ 500 Hz", 'f', -12, 12, 0, "" },
        { "gEq1000", "Graphic EQ 1 kHz", 'f', -12, 12, 0, "" },
        { "gEq2000", "Graphic EQ 2 kHz", 'f', -12, 12, 0, "" },
        { "gEq4000", "Graphic EQ 4 kHz", 'f', -12, 12, 0, "" },
        { "gEq8000", "Graphic EQ 8 kHz", 'f', -12, 12, 0, "" },
        { "gEq16000", "Graphic EQ 16 kHz", 'f', -12, 12, 0, "" },
        { "progressiveAir", "progressiveAir", 'b', 0, 1, 0, "" },
        { "progressiveBright", "progressiveBright", 'b', 0, 1, 0, "" },
        { "progressiveBite", "progressiveBite", 'b', 0, 1, 0, "" },
        { "progressiveMidBoost", "progressiveMidBoost", 'b', 0, 1, 0, "" },
        { "progressiveSoar", "progressiveSoar", 'b', 0, 1, 0, "" },
        { "cleanGain", "Linear clean preamp dB", 'f', 0, 48, 0, "" },
        { "cleanLowpass", "Clean preamp bandwidth Hz (0 = bypass)", 'f', 0, 20000, 0, "" },
        { "gateOn", "Noise gate enabled", 'b', 0, 1, 0, "" },
        { "doublerAdditive", "Doubler preserves direct level", 'b', 0, 1, 0, "" },
    };
    r.insert (r.end(), tail.begin(), tail.end());
    return r;
}

// Tells the kind from the parameter's runtime class, using the same letters as Row::kind. Any
// other class, or a null pointer, gives '?', which matches no row and so fails the comparison.
char kindOf (juce::AudioProcessorParameter* p)
{
    if (dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr)
        return 'f';
    if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr)
        return 'b';
    if (dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr)
        return 'c';
    if (dynamic_cast<juce::AudioParameterInt*> (p) != nullptr)
        return 'i';
    return '?';
}
} // namespace

// The tree built from the layout holds exactly the expected parameters, in order, each with its
// class, display name, range, interval, default, choice labels and version hint.
TEST (ParameterLayout, EveryParameterMatchesTheTable)
{
    TreeHost host;
    const auto rows = expectedRows();
    const auto& params = host.getParameters();
    // Both sizes are asserted before the loop because it indexes the two lists together; with a
    // shorter table, rows[i] would read past its end.
    ASSERT_EQ (rows.size(), 216u);
    ASSERT_EQ (params.size(), 216);

    for (int i = 0; i < params.size(); ++i)
    {
        const Row& row = rows[(size_t) i];
        SCOPED_TRACE (row.id);
        // Ids, ranges and conversions belong to the ranged class, so the pointer needs a cast, and
        // a failed cast ends the test before it is dereferenced.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), juce::String (row.id));
        EXPECT_EQ (p->getName (100), juce::String (row.name));
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (kindOf (p), row.kind);
        EXPECT_EQ (p->getLabel(), juce::String());

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minimum);
        EXPECT_FLOAT_EQ (range.end, row.maximum);
        // A skew of 1 means a linear range, with no parameter bending its control travel.
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_FLOAT_EQ (range.interval, row.kind == 'f' ? 0.001f : 1.0f);
        // The parameter reports its default normalised, so it is converted to real units first:
        // for "output", (-9 + 30) / 36 is about 0.583, which converts back to -9. The next check
        // reads the tree's own value, already in real units.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1.0e-4f);
        EXPECT_NEAR (host.tree.getRawParameterValue (row.id)->load(), row.defaultValue, 1.0e-4f);

        // Only choices have labels to compare. Joining them checks their wording, order and number
        // in one step.
        if (auto* c = dynamic_cast<juce::AudioParameterChoice*> (p))
        {
            EXPECT_EQ (c->choices.joinIntoString ("|"), juce::String (row.choices));
        }

        // The index lookup and the parameter table agree with the tree.
        EXPECT_EQ (fpAudio::parameterIndex (row.id), i);
        EXPECT_EQ (fpAudio::parameterSpecs()[(size_t) i].id, juce::String (row.id));
    }
}

// Pins a few positions and the totals per kind as plain numbers, separately from expectedRows, so
// that an accidental edit made to both the layout and the table can still be noticed.
TEST (ParameterLayout, LandmarksAndTotalsByKind)
{
    TreeHost host;
    const auto& params = host.getParameters();
    // Takes positions counted from 1, hence the subtraction.
    auto idAt = [&] (int oneBased)
    { return dynamic_cast<juce::RangedAudioParameter*> (params[oneBased - 1])->getParameterID(); };
    EXPECT_EQ (idAt (1), "input");
    EXPECT_EQ (idAt (216), "doublerAdditive");
    EXPECT_EQ (idAt (47), "board2Type");
    EXPECT_EQ (idAt (179), "micAType");

    // Indexing a map with a new key creates a zero, so a kind that never occurs can still be
    // checked, as with slotCounts['i'] below.
    std::map<char, int> slotCounts, otherCounts;
    for (auto* p : params)
    {
        // Only slots 2 to 12 have ids starting with "board"; slot 1's parameters are counted with
        // the others.
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID();
        (id.startsWith ("board") ? slotCounts : otherCounts)[kindOf (p)]++;
    }
    // The four totals here add up to 117, and the slot totals to 99, together 216.
    EXPECT_EQ (otherCounts['f'], 71);
    EXPECT_EQ (otherCounts['b'], 25);
    EXPECT_EQ (otherCounts['c'], 17);
    EXPECT_EQ (otherCounts['i'], 4);
    // Eleven slots with seven float controls each give 77, and one switch and one type choice each
    // give 11 and 11.
    EXPECT_EQ (slotCounts['f'], 77);
    EXPECT_EQ (slotCounts['b'], 11);
    EXPECT_EQ (slotCounts['c'], 11);
    EXPECT_EQ (slotCounts['i'], 0);

    EXPECT_EQ (fpAudio::pedalBoardSlots, 12);
    // The same limit as the maximum of "roomIr" in the expected table.
    EXPECT_EQ (fpAudio::legacyRoomParameterMaximum, 272);
}

TEST (ParameterLayout, UnknownIdsHaveNoIndex)
{
    // Covers near misses: wrong case, an extra letter, a numbered id for slot 1, which has none, a
    // slot beyond the twelfth and a third microphone.
    for (const char* id : { "", "Input", "inputs", "board1Type", "board13Type", "micCType", "zzz" })
        EXPECT_EQ (fpAudio::parameterIndex (id), -1) << id;
}

// legalParameterValue predicts exactly what the framework's parameter holds after being set.
TEST (ParameterLayout, LegalValueMatchesTheTree)
{
    TreeHost host;
    // The outer values lie far beyond every range to exercise clamping. Those around 0.5, and 2.5
    // and 3.49, probe rounding for whole-number kinds, while 0.5004 and 0.77777 fall between the
    // 0.001 steps of the floats.
    const float probes[] = { -1.0e6f,  -12.3456f, -0.5f, 0.0f,  0.26f, 0.4999f, 0.5f,   0.5004f,
                             0.77777f, 1.0f,      2.5f,  3.49f, 7.0f,  88.8f,   300.0f, 1.0e6f };
    const auto& specs = fpAudio::parameterSpecs();
    for (int i = 0; i < fpAudio::parameterCount; ++i)
    {
        const auto& id = specs[(size_t) i].id;
        for (float raw : probes)
        {
            host.set (id, raw);
            // Read straight after setting, since the next probe overwrites the value. The
            // tolerance of 0.0002 is well below the 0.001 step, so a result on a neighbouring step
            // fails.
            const float held = host.tree.getRawParameterValue (id)->load();
            EXPECT_NEAR (fpAudio::legalParameterValue (i, raw), held, 2.0e-4f) << id << " <- " << raw;
        }
    }
    // A value that is not a number is expected to give the parameter's default, -9 for "output".
    // It is tested apart from the probes, without going through the host.
    EXPECT_FLOAT_EQ (fpAudio::legalParameterValue (fpAudio::parameterIndex ("output"), NAN), -9.0f);
}

// Slot numbers count from 0 here, while the ids count from 1, so slot 1 maps to "board2...". Slot
// 0 and negative slots use the first slot's individual ids, where an unknown control yields
// "wahPosition". The closing loop needs no expected ids: it only requires each of the 12 x 9
// results to be found by parameterIndex.
TEST (ParameterLayout, PedalSlotIds)
{
    const struct
    {
        int slot;
        const char* control;
        const char* id;
    } cases[] = {
        { 0, "Type", "pedal" },
        { 0, "On", "pedalOn" },
        { 0, "Drive", "pedalDrive" },
        { 0, "Level", "pedalLevel" },
        { 0, "Tone", "pedalTone" },
        { 0, "Tight", "boostTight" },
        { 0, "Compression", "compressAmount" },
        { 0, "Attack", "compressAttack" },
        { 0, "Position", "wahPosition" },
        { 0, "Bogus", "wahPosition" },
        { 0, "type", "wahPosition" }, // exact comparison
        { -1, "Type", "pedal" },
        { 1, "Drive", "board2Drive" },
        { 3, "On", "board4On" },
        { 11, "Attack", "board12Attack" },
        { 4, "Position", "board5Position" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fpAudio::pedalSlotId (c.slot, c.control), juce::String (c.id))
            << c.slot << " " << c.control;

    // Every control of every slot names a parameter of the layout.
    for (int slot = 0; slot < fpAudio::pedalBoardSlots; ++slot)
        for (const char* control :
             { "Type", "On", "Drive", "Level", "Tone", "Tight", "Compression", "Position", "Attack" })
            EXPECT_GE (fpAudio::parameterIndex (fpAudio::pedalSlotId (slot, control)), 0) << slot << control;
}

// Indices outside a name list are expected to give its first or last entry.
TEST (ParameterLayout, ModelAndVoiceNamesClampTheirIndex)
{
    // The model names go one further than the "amp" parameter, whose choices end at 8: index 9 has
    // a name of its own, and 11 clamps to it.
    const std::pair<int, const char*> models[] = {
        { -2, "Clean tube" },
        { 0, "Clean tube" },
        { 4, "515 blue capture" },
        { 8, "Guitar synth" },
        { 9, "Crunch Lab (experimental)" },
        { 11, "Crunch Lab (experimental)" },
    };
    for (const auto& [index, name] : models)
        EXPECT_EQ (fpAudio::ampModelName (index), juce::String (name)) << index;

    // The voice list ends at index 4, so 7 gives the same name.
    const std::pair<int, const char*> voices[] = {
        { -1, "Glass / Clean" },      { 1, "Ember / Blues & classic rock" },
        { 2, "Voltage / Hard rock" }, { 3, "Forge / Metal" },
        { 4, "Heavy Metal" },         { 7, "Heavy Metal" },
    };
    for (const auto& [index, name] : voices)
        EXPECT_EQ (fpAudio::ampVoiceName (index), juce::String (name)) << index;
}
