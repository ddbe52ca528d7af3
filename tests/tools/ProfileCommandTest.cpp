/*
 * Runs svtool's profile command on generated WAV files and checks what it prints. The first test
 * writes noise to disk, parses the printed JSON and compares it with fpAudio::analyse run on the
 * same samples in memory, so the two paths must agree. The second feeds the command inputs it must
 * refuse and checks the exit and the message. Both keep their files in a temporary folder.
 */
#include "engine/analysis/Analysis.h"
#include "tests/support/TestSignals.h"
#include "tests/tools/SvtoolTestSupport.h"

#include <gtest/gtest.h>

// The command measures what the library measures, at common rates, mono and stereo.
TEST (SvtoolProfile, PrintsTheMeasuredProfileOfAWavFile)
{
    svtoolTest::TempFolder temp;
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int channels : { 1, 2 })
        {
            // Two seconds of audio: 88200 samples at 44100 Hz, well above the 8192 that the
            // command asks for.
            const int n = static_cast<int> (rate * 2);
            auto audio = testSignals::pinkNoise (channels, n, 0.2f, 21);
            // The right channel is replaced with quieter white noise, so the two sides have
            // different spectra. The inequality at the end of the loop depends on this.
            if (channels == 2)
                audio.copyFrom (1, 0, testSignals::whiteNoise (1, n, 0.05f, 22), 0, 0, n);
            const auto file = temp.dir.getChildFile ("take_" + juce::String (static_cast<int> (rate)) + "_"
                                                     + juce::String (channels) + ".wav");
            svtoolTest::writeWav (file, audio, rate);

            const auto run = svtoolTest::svtool ({ "profile", file.getFullPathName() });
            ASSERT_EQ (run.exitCode, 0) << run.err;
            EXPECT_TRUE (run.err.isEmpty());

            const auto printed = fpAudio::Profile::fromJsonText (run.out);
            // The bands are compared exactly below, so neither the WAV file nor the JSON text may
            // change a value.
            const auto expected = fpAudio::analyse (audio, rate, n, file.getFileNameWithoutExtension());
            ASSERT_TRUE (printed.valid) << rate << " " << channels;
            EXPECT_EQ (printed.name, file.getFileNameWithoutExtension());
            EXPECT_EQ (printed.linked, expected.linked);
            EXPECT_EQ (printed.left, expected.left);
            EXPECT_EQ (printed.right, expected.right);
            EXPECT_EQ (static_cast<int> (juce::JSON::parse (run.out)["analysis"]["frames_accepted"]),
                       expected.frames);
            if (channels == 1)
                EXPECT_EQ (printed.left, printed.right);
            else
                EXPECT_NE (printed.left, printed.right);
        }
}

TEST (SvtoolProfile, FailsWithOneLineForFilesItCannotMeasure)
{
    svtoolTest::TempFolder temp;
    const auto text = temp.dir.getChildFile ("notes.wav");
    text.replaceWithText ("not audio");
    const auto silent = temp.dir.getChildFile ("silent.wav");
    juce::AudioBuffer<float> zeros (2, 48000);
    zeros.clear();
    svtoolTest::writeWav (silent, zeros, 48000.0);
    const auto shortFile = temp.dir.getChildFile ("short.wav");
    // 8000 samples fall 192 short of the 8192 minimum, at a rate that is accepted.
    svtoolTest::writeWav (shortFile, testSignals::whiteNoise (1, 8000, 0.1f, 1), 48000.0);
    const auto lowRate = temp.dir.getChildFile ("low.wav");
    // 32000 samples are enough, so the rate is the only reason left to refuse this file.
    svtoolTest::writeWav (lowRate, testSignals::whiteNoise (1, 32000, 0.1f, 1), 16000.0);

    struct Case
    {
        juce::StringArray args;
        const char* says;
    };
    const Case cases[] = {
        { { "profile", temp.dir.getChildFile ("missing.wav").getFullPathName() }, "Cannot read" },
        { { "profile", text.getFullPathName() }, "Cannot read" },
        { { "profile", silent.getFullPathName() }, "silent" },
        { { "profile", shortFile.getFullPathName() }, "fewer than 8192 samples" },
        { { "profile", lowRate.getFullPathName() }, "below 22050 Hz" },
        { { "profile" }, "usage" },
    };
    for (const auto& c : cases)
    {
        svtoolTest::expectOneLineFailure (svtoolTest::svtool (c.args), c.says, c.args.joinIntoString (" "));
    }
}
