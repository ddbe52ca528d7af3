/*
 * Runs svtool's load-tone and render commands and holds their results against a processor in the
 * test itself or against signal limits. The tones for the first test are found at run time by two
 * scans over the listed tones' reference ids. Each printed JSON object is compared with a new
 * processor that loaded the same tone, then kept for the comparison between tones and with the
 * file output.
 */
#include "processor/ParameterLayout.h"
#include "processor/Processor.h"
#include "tests/tools/SvtoolTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using P = FretprintProcessor;

// Returns the lowest listed index whose reference id starts with `prefix`, or -1 when there is
// none; the caller must check for -1 before using it.
int firstToneOf (const char* prefix)
{
    for (int i = 0; i < P::toneCount(); ++i)
        if (P::toneListed (i) && P::toneReferenceId (i).startsWith (prefix))
            return i;
    return -1;
}

// Finds the first listed tone outside three id families, so it cannot pick the same tone as
// firstToneOf does for "ArcV2_" or "DIFit_".
int firstPlainTone()
{
    for (int i = 0; i < P::toneCount(); ++i)
    {
        const auto ref = P::toneReferenceId (i);
        if (P::toneListed (i) && !ref.startsWith ("ArcV2_") && !ref.startsWith ("DIFit_")
            && !ref.startsWith ("Marlowe_"))
            return i;
    }
    return -1;
}
} // namespace

// Three tones of different families: each prints every parameter on its range, the values a
// processor holds after loading that tone, and the three sets differ.
TEST (LoadToneCommand, PrintsTheLoadedParameters)
{
    const int tones[] = { firstPlainTone(), firstToneOf ("ArcV2_"), firstToneOf ("DIFit_") };
    std::vector<juce::var> printed;
    for (const int tone : tones)
    {
        SCOPED_TRACE (tone);
        ASSERT_GE (tone, 0);
        const auto run = svtoolTest::svtool ({ "load-tone", juce::String (tone), "-" });
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const auto values = juce::JSON::parse (run.out);
        ASSERT_TRUE (values.isObject());
        // With the lookup of each spec's id below, an equal count also rules out extra names in
        // the output.
        ASSERT_EQ (values.getDynamicObject()->getProperties().size(), fpAudio::parameterCount);

        P p;
        p.loadTone (tone);
        for (const auto& spec : fpAudio::parameterSpecs())
        {
            // A name missing from the object gives a void var, which is neither number type, so it
            // fails here with its id instead of reading as 0.
            const auto v = values[juce::Identifier (spec.id)];
            ASSERT_TRUE (v.isDouble() || v.isInt()) << spec.id;
            EXPECT_GE ((double) v, spec.minimum - 1e-4) << spec.id;
            EXPECT_LE ((double) v, spec.maximum + 1e-4) << spec.id;
            EXPECT_NEAR ((double) v, p.value (spec.id.toRawUTF8()), 1e-6) << spec.id;
        }
        printed.push_back (values);
    }
    // The asserts above leave the test on failure, so all three sets are present here and the
    // pairs are 0-1, 0-2 and 1-2.
    for (size_t a = 0; a < printed.size(); ++a)
        for (size_t b = a + 1; b < printed.size(); ++b)
            EXPECT_NE (juce::JSON::toString (printed[a]), juce::JSON::toString (printed[b]));

    // The same object goes to a file.
    svtoolTest::TempFolder folder;
    const auto out = folder.dir.getChildFile ("tone.json");
    ASSERT_EQ (svtoolTest::svtool ({ "load-tone", juce::String (tones[1]), out.getFullPathName() }).exitCode,
               0);
    // Both sides are parsed and printed again by the same code, so layout differences in the file
    // do not count.
    EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (out)), juce::JSON::toString (printed[1]));

    for (const char* bad : { "231", "-1", "x", "1e3" })
        svtoolTest::expectOneLineFailure (svtoolTest::svtool ({ "load-tone", bad, "-" }), "tone index", bad);
}

// A DI take through tone 0's whole rig: finite, clearly audible, inside the output clip.
TEST (LoadToneCommand, RenderThroughAToneRig)
{
    svtoolTest::TempFolder folder;
    const auto take = folder.dir.getChildFile ("take.wav");
    ASSERT_TRUE (svtoolTest::writeDigenTake (take, { "--seconds", "4", "--seed", "3" }));

    const auto out = folder.dir.getChildFile ("out.wav");
    const auto run =
        svtoolTest::svtool ({ "render", "--tone", "0", take.getFullPathName(), out.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.err;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (out.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    ASSERT_EQ (audio.getNumChannels(), 2);

    double energy = 0.0;
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float s = audio.getSample (ch, i);
            // This has to come before the peak: std::max (peak, NaN) keeps the old peak, so a NaN
            // sample would pass the limit below unseen.
            ASSERT_TRUE (std::isfinite (s));
            peak = std::max (peak, std::abs (s));
            energy += (double) s * s;
        }
    // The 1e-30 keeps the logarithm finite for silence, which reads as -300 dB and fails the next
    // check.
    const double rmsDb = 10.0 * std::log10 (energy / (2.0 * audio.getNumSamples()) + 1e-30);
    EXPECT_GT (rmsDb, -50.0);
    EXPECT_LE (peak, 0.98f);

    svtoolTest::expectOneLineFailure (
        svtoolTest::svtool ({ "render", "--tone", "400", take.getFullPathName(), out.getFullPathName() }),
        "tone index", "tone 400");
}
