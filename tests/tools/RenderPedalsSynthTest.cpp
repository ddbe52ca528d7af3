#include "engine/neural/FactoryRigs.h"
#include "tests/tools/SvtoolTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Every post effect off and the amplifier bypassed: the render is the input's pitch content.
const juce::String plainRig =
    R"("ampOn": false, "delayOn": false, "reverbOn": false, "chorusOn": false, "output": 0)";

// The notes the tuner reads in the render of a 220 Hz sine with the given settings, skipping
// the first window (the shifters' start).
juce::StringArray tunedRender (const svtoolTest::TempFolder& temp, const juce::String& settings)
{
    const int length = 48000 * 2;
    juce::AudioBuffer<float> sine (1, length);
    for (int i = 0; i < length; ++i)
        sine.setSample (0, i,
                        static_cast<float> (
                            0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / 48000.0)));
    const auto in = temp.dir.getChildFile ("a3.wav");
    const auto out = temp.dir.getChildFile ("out.wav");
    const auto json = temp.dir.getChildFile ("settings.json");
    svtoolTest::writeWav (in, sine, 48000.0);
    json.replaceWithText ("{" + settings + "}");
    const auto render = svtoolTest::svtool (
        { "render", "--settings", json.getFullPathName(), in.getFullPathName(), out.getFullPathName() });
    EXPECT_EQ (render.exitCode, 0) << render.err;
    const auto tune = svtoolTest::svtool ({ "tune", out.getFullPathName() });
    EXPECT_EQ (tune.exitCode, 0) << tune.err;
    auto lines = juce::StringArray::fromLines (tune.out.trim());
    lines.remove (0);
    juce::StringArray notes;
    for (const auto& line : lines)
        notes.add (line.upToFirstOccurrenceOf (" ", false, false));
    return notes;
}
} // namespace

// The render runs the transpose, the pedal board's slots and the synthesizer rig: a 220 Hz A3
// comes out as the note each of them makes of it.
TEST (SvtoolRender, TransposeBoardAndSynthChangeTheNote)
{
    struct Case
    {
        const char* what;
        juce::String settings;
        const char* note;
    };
    const Case cases[] = {
        { "plain", plainRig, "A3" },
        { "transpose +7", plainRig + R"(, "transpose": 7)", "E4" },
        { "transpose -12", plainRig + R"(, "transpose": -12)", "A2" },
        { "octave up in slot 12",
          plainRig + R"(, "board12Type": 7, "board12Drive": 1, "board12Tone": 0, "board12Level": 0)", "A4" },
        { "octave down in slot 2, switched off",
          plainRig
              + R"(, "board2Type": 7, "board2On": false, "board2Drive": 0, "board2Tone": 1, "board2Level": 0)",
          "A3" },
        { "synth square",
          R"("ampOn": true, "amp": 8, "synthSquare": 1, "synthSub": 0, "synthPoly": 0, "synthCutoff": 1, "synthEnv": 0,
              "delayOn": false, "reverbOn": false, "chorusOn": false, "output": 0)",
          "A3" },
        { "synth sub",
          R"("ampOn": true, "amp": 8, "synthSquare": 0, "synthSub": 1, "synthPoly": 0, "synthCutoff": 1, "synthEnv": 0,
              "delayOn": false, "reverbOn": false, "chorusOn": false, "output": 0)",
          "A2" },
        { "synth after a transpose",
          R"("ampOn": true, "amp": 8, "synthSquare": 1, "synthSub": 0, "synthPoly": 0, "synthCutoff": 1,
              "synthEnv": 0, "transpose": 5, "delayOn": false, "reverbOn": false, "chorusOn": false, "output": 0)",
          "D4" },
    };
    for (const auto& c : cases)
    {
        svtoolTest::TempFolder temp;
        const auto notes = tunedRender (temp, c.settings);
        ASSERT_GE (notes.size(), 15) << c.what;
        for (const auto& n : notes)
            EXPECT_EQ (n, c.note) << c.what;
    }
}

TEST (SvtoolRender, RefusesAnAmpItCannotRun)
{
    // With the analog models forced, amp 5 (a captured full rig only) has nothing to run on.
    svtoolTest::TempFolder temp;
    juce::AudioBuffer<float> quiet (1, 4800);
    quiet.clear();
    const auto in = temp.dir.getChildFile ("in.wav");
    svtoolTest::writeWav (in, quiet, 48000.0);
    const auto json = temp.dir.getChildFile ("s.json");
    json.replaceWithText (R"({"ampOn": true, "amp": 5})");
    const auto run =
        svtoolTest::svtool ({ "render", "--analog", "--settings", json.getFullPathName(),
                              in.getFullPathName(), temp.dir.getChildFile ("out.wav").getFullPathName() });
    svtoolTest::expectOneLineFailure (run, "\"amp\" must be 0 to 4 or 8", "amp 5");
}
