/*
 * Tests svtool's render command from the outside: a generated DI take and a small JSON settings
 * file go in, and the WAV that comes out is read back and examined. Sounds are compared either
 * sample by sample or through their spectral profiles, depending on whether two renders must be
 * identical or only differ clearly. Bad settings and files must end in a single line of error.
 * Each test makes its own take in its own temporary folder, and the captured amplifier test runs
 * only where the capture is embedded.
 */
#include "engine/analysis/Analysis.h"
#include "engine/core/BandGrid.h"
#include "engine/neural/FactoryRigs.h"
#include "tests/tools/SvtoolTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Writes a generated guitar DI take with the svdigen command.
juce::File makeTake (const juce::File& dir)
{
    const auto take = dir.getChildFile ("take.wav");
    svtoolTest::writeDigenTake (take, { "--kind", "mixed", "--level", "f", "--seconds", "4", "--seed", "7" });
    return take;
}

// Returns an empty buffer and leaves rate untouched when the file is missing or is not a readable
// WAV, so callers check the sample count before they trust the result.
juce::AudioBuffer<float> readWav (const juce::File& file, double& rate)
{
    if (!file.existsAsFile()) // the reader must never be handed a null stream
        return {};
    juce::WavAudioFormat wav;
    // The reader takes ownership of the released stream, and the true argument has the stream
    // deleted if no reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    rate = reader->sampleRate;
    juce::AudioBuffer<float> b (static_cast<int> (reader->numChannels),
                                static_cast<int> (reader->lengthInSamples));
    reader->read (&b, 0, b.getNumSamples(), 0, true, true);
    return b;
}

// Writes the text as it is, without checking it, so tests can also store broken JSON. A file of
// the same name is overwritten.
juce::File writeSettings (const juce::File& dir, const juce::String& name, const juce::String& json)
{
    const auto f = dir.getChildFile (name);
    f.replaceWithText (json);
    return f;
}
} // namespace

// A generated DI take through each of the five analog voicings: every render is stereo, as long
// as the take, finite and inside +-0.98 (a hot output setting drives it into that clip), and the
// voicings sound different from each other: their spectral profiles differ by more than 1 dB on
// average across the bands.
TEST (SvtoolRender, EachAnalogVoicingRendersADistinctFiniteClippedTake)
{
    svtoolTest::TempFolder temp;
    const auto take = makeTake (temp.dir);
    double takeRate = 0.0;
    const auto di = readWav (take, takeRate);
    ASSERT_GT (di.getNumSamples(), 0);

    std::vector<fpAudio::Profile> profiles;
    for (int voicing = 0; voicing < 5; ++voicing)
    {
        // The raised input, EQ and output push the signal into the output clip, which the peak
        // check below needs.
        const auto settings = writeSettings (
            temp.dir, "amp" + juce::String (voicing) + ".json",
            "{ \"amp\": " + juce::String (voicing)
                + ", \"output\": 6, \"master\": 1, \"input\": 12, \"eq750\": 9, \"eq2200\": 9 }");
        const auto out = temp.dir.getChildFile ("out" + juce::String (voicing) + ".wav");
        // --analog keeps amp 1 on its analog model even where a capture for it is embedded.
        const auto run = svtoolTest::svtool ({ "render", "--analog", "--settings", settings.getFullPathName(),
                                               take.getFullPathName(), out.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.err;

        double rate = 0.0;
        const auto audio = readWav (out, rate);
        ASSERT_EQ (audio.getNumChannels(), 2);
        ASSERT_EQ (audio.getNumSamples(), di.getNumSamples());
        EXPECT_EQ (rate, takeRate);
        float peak = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                const float v = audio.getSample (c, i);
                // Must come before the peak update: std::max (peak, NaN) returns peak, so a NaN
                // would otherwise pass unnoticed.
                ASSERT_TRUE (std::isfinite (v)) << voicing;
                peak = std::max (peak, std::abs (v));
            }
        EXPECT_LE (peak, 0.98f) << voicing;
        // With the check above, the peak must lie between 0.979 and 0.98. A quiet render peaking
        // at 0.5 would satisfy the upper limit without showing that the clip works.
        EXPECT_GE (peak, 0.979f) << "voicing " << voicing << " should reach the clip";

        profiles.push_back (fpAudio::analyse (audio, rate, audio.getNumSamples(), "render"));
        ASSERT_TRUE (profiles.back().valid) << voicing;
    }

    // Compares each pair of voicings once, ten pairs for the five voicings.
    for (size_t a = 0; a < profiles.size(); ++a)
        for (size_t b = a + 1; b < profiles.size(); ++b)
        {
            // Absolute differences keep opposite signs from cancelling: +2 dB in one band and -2
            // dB in another average 2 dB, not 0.
            double difference = 0.0;
            for (size_t k = 0; k < profiles[a].linked.size(); ++k)
                difference += std::abs (profiles[a].linked[k] - profiles[b].linked[k]);
            EXPECT_GT (difference / static_cast<double> (profiles[a].linked.size()), 1.0)
                << "voicings " << a << " and " << b;
        }
}

// Ids the file leaves out keep their defaults: no settings file, an empty object and the
// defaults spelled out render the same samples; a changed control renders different ones.
TEST (SvtoolRender, MissingIdsTakeTheirDefaults)
{
    svtoolTest::TempFolder temp;
    const auto take = makeTake (temp.dir);
    const auto render = [&] (const juce::String& name, const juce::String& json)
    {
        const auto out = temp.dir.getChildFile (name + ".wav");
        juce::StringArray args{ "render" };
        // Empty text means no --settings argument at all, while "{}" still passes a file. The test
        // needs both routes to the defaults.
        if (json.isNotEmpty())
            args.addArray (
                { "--settings", writeSettings (temp.dir, name + ".json", json).getFullPathName() });
        args.addArray ({ take.getFullPathName(), out.getFullPathName() });
        const auto run = svtoolTest::svtool (args);
        // A lambda that returns a value cannot use ASSERT, so a failed run is recorded here and
        // the test goes on with whatever readWav returns.
        EXPECT_EQ (run.exitCode, 0) << run.err;
        double rate = 0.0;
        return readWav (out, rate);
    };
    const auto none = render ("none", {});
    const auto empty = render ("empty", "{}");
    const auto spelled = render ("spelled", "{ \"amp\": 1, \"cab\": 1, \"mode\": 1, \"delayOn\": true }");
    const auto brighter = render ("brighter", "{ \"treble\": 0.9 }");
    // Exact comparison with no tolerance. Buffers of different shape are unequal, and two empty
    // buffers count as the same.
    const auto same = [] (const juce::AudioBuffer<float>& x, const juce::AudioBuffer<float>& y)
    {
        if (x.getNumSamples() != y.getNumSamples() || x.getNumChannels() != y.getNumChannels())
            return false;
        for (int c = 0; c < x.getNumChannels(); ++c)
            for (int i = 0; i < x.getNumSamples(); ++i)
                if (x.getSample (c, i) != y.getSample (c, i))
                    return false;
        return true;
    };
    // Without this, renders that all came back empty would pass the equality checks.
    ASSERT_GT (none.getNumSamples(), 0);
    EXPECT_TRUE (same (none, empty));
    EXPECT_TRUE (same (none, spelled)); // choices and switches at their defaults
    EXPECT_FALSE (same (none, brighter));
}

TEST (SvtoolRender, FailsWithOneLineForBadSettingsAndFiles)
{
    svtoolTest::TempFolder temp;
    // The take is valid, so in the settings cases only the settings can be the cause of the
    // failure.
    const auto take = makeTake (temp.dir);
    const auto out = temp.dir.getChildFile ("out.wav").getFullPathName();
    // The name serves both as the settings file's name and as the label in a failure report; says
    // is the text the error must contain.
    struct Case
    {
        const char* name;
        const char* json;
        const char* says;
    };
    // Some cases sit close together on purpose: 2.5 lies inside amp's range but is not whole, and
    // 1e300 is a valid number refused by range, while the longer exponent is refused by its digit
    // count. In the nesting case a double quote stands inside single quotes; if it were taken as
    // opening a string, the brackets after it would not count as nesting.
    std::vector<Case> cases = {
        { "unknown", "{ \"loudness\": 3 }", "not a parameter id" },
        { "text", "{ \"drive\": \"high\" }", "not a number or true/false" },
        { "array", "[ 1, 2 ]", "one JSON object" },
        { "broken", "{ \"drive\": ", "not valid at line 1" },
        { "amp 99", "{ \"amp\": 99 }", "outside its range 0 to 8" },
        { "drive 2", "{ \"drive\": 2.0 }", "outside its range" },
        { "fractional choice", "{ \"amp\": 2.5 }", "whole number" },
        { "huge", "{ \"drive\": 1e300 }", "outside its range" },
        { "long exponent", "{ \"drive\": 1e99999999999 }", "exponent has more than 4 digits" },
        { "trailing", "{ \"drive\": 0.5 } x", "after the JSON value" },
        { "single-quoted nesting",
          "['\"', [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
          "nests deeper" },
    };
    // Amp 6 has no analog model: it renders only through its capture, where that is embedded.
    if (fpAudio::FactoryRigs::embeddedFile (8).first == nullptr)
        cases.push_back ({ "neural", "{ \"amp\": 6 }", "analog amplifier models" });
    for (const auto& c : cases)
    {
        const auto settings = writeSettings (temp.dir, juce::String (c.name) + ".json", c.json);
        svtoolTest::expectOneLineFailure (
            svtoolTest::svtool (
                { "render", "--settings", settings.getFullPathName(), take.getFullPathName(), out }),
            c.says, c.name);
    }
    svtoolTest::expectOneLineFailure (
        svtoolTest::svtool ({ "render", "--settings", temp.dir.getChildFile ("none.json").getFullPathName(),
                              take.getFullPathName(), out }),
        "does not exist", "missing settings");
    // /dev/zero exists but never ends, so the command has to refuse it by its kind rather than
    // read it to the end.
    svtoolTest::expectOneLineFailure (
        svtoolTest::svtool ({ "render", "--settings", "/dev/zero", take.getFullPathName(), out }),
        "not a regular file", "device as settings");
    svtoolTest::expectOneLineFailure (
        svtoolTest::svtool ({ "render", temp.dir.getChildFile ("missing.wav").getFullPathName(), out }),
        "Cannot read", "missing input");
    // With a single path there is no output file, so the command answers with its usage line.
    svtoolTest::expectOneLineFailure (svtoolTest::svtool ({ "render", take.getFullPathName() }), "usage",
                                      "one file");
}

// The cabinet ids reach the render: the cabinet takes the amplifier's fizz away, another
// cabinet sounds different, and the microphone studio replaces the plain cabinet (silent with
// both microphones off, left only with mic A panned hard left).
TEST (SvtoolRender, CabinetAndMicrophoneIdsShapeTheRender)
{
    svtoolTest::TempFolder temp;
    const auto take = makeTake (temp.dir);
    // A fragment without braces. The ids added to it start with a comma, so joining them gives one
    // valid object. With the effects off, spectra and channel levels reflect the amplifier and
    // cabinet.
    const juce::String dry = "\"delayOn\": false, \"reverbOn\": false, \"chorusOn\": false, \"doubler\": 0";
    // Shared by the lambdas below: each render fills it in, and rms and profile read it, so they
    // may be called only after a render.
    double rate = 0.0;
    const auto render = [&] (const juce::String& name, const juce::String& ids)
    {
        const auto settings = writeSettings (temp.dir, name + ".json", "{ " + dry + ids + " }");
        const auto out = temp.dir.getChildFile (name + ".wav");
        const auto run = svtoolTest::svtool ({ "render", "--analog", "--settings", settings.getFullPathName(),
                                               take.getFullPathName(), out.getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.err;
        return readWav (out, rate);
    };
    // RMS of one channel after the first 100 ms (the studio's 16 ms switch-over and the start).
    const auto rms = [&] (const juce::AudioBuffer<float>& b, int channel)
    {
        // At 48000 Hz this skips 4800 samples. The buffer must be longer than the skip, or the
        // remaining count is not positive.
        const int skip = (int) (0.1 * rate);
        return b.getRMSLevel (channel, skip, b.getNumSamples() - skip);
    };
    const auto profile = [&] (const juce::AudioBuffer<float>& b)
    { return fpAudio::analyse (b, rate, b.getNumSamples(), "render"); };

    const auto open = render ("open", ", \"cabOn\": false");
    const auto cab1 = render ("cab1", ", \"cab\": 1");
    const auto cab3 = render ("cab3", ", \"cab\": 3");
    const auto studio = render ("studio", ", \"cabMicMode\": true, \"micAType\": 8");
    // Only mic A is switched off here, so the silence expected below also relies on mic B being
    // off by default.
    const auto silent = render ("silent", ", \"cabMicMode\": true, \"micAOn\": false");
    const auto left = render ("left", ", \"cabMicMode\": true, \"micAPan\": -50");
    ASSERT_GT (open.getNumSamples(), 9600);

    // Top of the analysis range against 1 kHz: the cabinet takes 10 dB or more off.
    const auto pOpen = profile (open), pCab1 = profile (cab1), pCab3 = profile (cab3),
               pStudio = profile (studio);
    ASSERT_TRUE (pOpen.valid && pCab1.valid && pCab3.valid && pStudio.valid);
    // Level of the band whose frequency is nearest to hz. On a tie the lower index stays, because
    // the comparison is strict.
    const auto at = [] (const fpAudio::Profile& p, double hz)
    {
        size_t best = 0;
        for (size_t k = 0; k < p.linked.size(); ++k)
            if (std::abs (fpAudio::bandFrequency ((int) k) - hz)
                < std::abs (fpAudio::bandFrequency ((int) best) - hz))
                best = k;
        return (double) p.linked[best];
    };
    // Each side is a level relative to its own 1 kHz band, so overall loudness cancels out. If the
    // open render sits at -5 dB there, the cabinet's must be below -15 dB.
    EXPECT_LT (at (pCab1, 11000.0) - at (pCab1, 1000.0), at (pOpen, 11000.0) - at (pOpen, 1000.0) - 10.0);

    // Mean absolute difference per band, so the limits below do not depend on the number of bands.
    const auto meanDifference = [] (const fpAudio::Profile& a, const fpAudio::Profile& b)
    {
        double d = 0.0;
        for (size_t k = 0; k < a.linked.size(); ++k)
            d += std::abs (a.linked[k] - b.linked[k]);
        return d / (double) a.linked.size();
    };
    EXPECT_GT (meanDifference (pCab1, pCab3), 1.0);
    EXPECT_GT (meanDifference (pCab1, pStudio), 0.5);

    EXPECT_GT (rms (cab1, 0), 1e-3f);
    // 1e-7 is -140 dB relative to full scale, effectively silence, while the 1e-3 asked of
    // sounding channels is -60 dB.
    EXPECT_LT (rms (silent, 0), 1e-7f);
    EXPECT_LT (rms (silent, 1), 1e-7f);
    EXPECT_GT (rms (left, 0), 1e-3f);
    EXPECT_LT (rms (left, 1), 1e-7f);
}

// With a captured amplifier embedded, amp 1 renders through the capture: a different sound from
// the analog voicing of the same index, finite and inside the output clip.
TEST (SvtoolRender, CapturedAmpRendersThroughItsCapture)
{
    // The index given to embeddedFile is not the amp number: amp 1 is looked up as 2 here, and amp
    // 6 as 8 in the bad settings test.
    if (fpAudio::FactoryRigs::embeddedFile (2).first == nullptr)
        GTEST_SKIP() << "JCM800Head.svmodel is not embedded";
    svtoolTest::TempFolder temp;
    const auto take = makeTake (temp.dir);
    // Both renders use this one file, so the --analog switch is the only difference between them.
    const auto settings = writeSettings (temp.dir, "amp1.json", "{ \"amp\": 1 }");
    const auto render = [&] (const juce::String& name, bool analog)
    {
        const auto out = temp.dir.getChildFile (name + ".wav");
        juce::StringArray args{ "render" };
        if (analog)
            args.add ("--analog");
        args.addArray (
            { "--settings", settings.getFullPathName(), take.getFullPathName(), out.getFullPathName() });
        const auto run = svtoolTest::svtool (args);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        double rate = 0.0;
        return readWav (out, rate);
    };
    const auto captured = render ("captured", false);
    const auto analog = render ("analog", true);
    // The loop indexes both buffers by the captured length, so unequal lengths must stop the test
    // here.
    ASSERT_EQ (captured.getNumSamples(), analog.getNumSamples());
    double difference = 0.0, energy = 0.0;
    for (int i = 0; i < captured.getNumSamples(); ++i)
    {
        const float v = captured.getSample (0, i);
        ASSERT_TRUE (std::isfinite (v));
        EXPECT_LE (std::abs (v), 0.98f);
        // Only the left channel is compared. The summed difference is judged against the summed
        // magnitude of the captured render, so the limit follows its loudness: a sum of 1000 needs
        // a difference above 50.
        difference += std::abs (v - analog.getSample (0, i));
        energy += std::abs (v);
    }
    // A silent capture would make the limit below zero-valued, and any sound from the analog
    // render would then pass it.
    EXPECT_GT (energy, 0.0);
    EXPECT_GT (difference, 0.05 * energy);
}
