/*
 * Drives svtool's shift and tune commands as child processes on sines written to temporary WAV
 * files, and judges them by exit code and printed text. The tuner serves as the measure for the
 * shifter: the same command reads the file before and after the shift.
 */
#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
struct Run
{
    // Stays -1 when the process could not be started, which no test here accepts.
    int exitCode = -1;
    juce::String output;
};

// Passes the arguments as a list, so a path with spaces stays one argument. Standard output and
// standard error arrive merged in `output`.
Run svtool (const juce::StringArray& args)
{
    juce::StringArray command;
    command.add (juce::String (SV_BINARY_DIR) + "/tools/svtool");
    command.addArray (args);
    juce::ChildProcess process;
    Run run;
    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    // Reading comes before waiting: a child that fills the pipe would block until someone drains
    // it, and the exit code is only final once it has ended.
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    run.exitCode = static_cast<int> (process.getExitCode());
    return run;
}

// Writes a mono 24-bit sine with a peak of 0.4; `hz` 0 gives sin (0) throughout, which is silence.
void writeSine (const juce::File& file, double hz, double rate, int length)
{
    juce::AudioBuffer<float> audio (1, length);
    for (int i = 0; i < length; ++i)
        audio.setSample (
            0, i,
            static_cast<float> (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate)));
    juce::WavAudioFormat wav;
    // JUCE's file output stream appends to an existing file, so old contents must go first.
    file.deleteFile();
    // The writer owns the stream and completes the file when it is destroyed on return, before any
    // command opens it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), rate, 1, 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (audio, 0, length);
}
} // namespace

// A G3 sine shifted up a fifth reads as D4 on the tuner, window after window.
TEST (SvtoolPitch, ShiftThenTuneReadsTheNewNote)
{
    const juce::TemporaryFile in (".wav"), out (".wav");
    writeSine (in.getFile(), 196.0, 48000.0, 48000 * 2);

    // Seven semitones multiply the frequency by 2^(7/12), about 1.498: 196.0 Hz becomes about
    // 293.7 Hz, which is D4.
    const auto shift =
        svtool ({ "shift", "+7", in.getFile().getFullPathName(), out.getFile().getFullPathName() });
    ASSERT_EQ (shift.exitCode, 0) << shift.output;

    const auto before = svtool ({ "tune", in.getFile().getFullPathName() });
    const auto after = svtool ({ "tune", out.getFile().getFullPathName() });
    ASSERT_EQ (before.exitCode, 0);
    ASSERT_EQ (after.exitCode, 0);

    const auto inputLines = juce::StringArray::fromLines (before.output.trim());
    const auto lines = juce::StringArray::fromLines (after.output.trim());
    // One line per full window of 4096 samples: 96000 / 4096 is 23 in integer division, and the
    // remaining 1792 samples give no line.
    ASSERT_EQ (lines.size(), 96000 / 4096);
    ASSERT_EQ (inputLines.size(), lines.size());
    for (int i = 0; i < inputLines.size(); ++i)
    {
        EXPECT_TRUE (inputLines[i].startsWith ("G3 ")) << inputLines[i];
        EXPECT_LT (std::abs (inputLines[i].fromFirstOccurrenceOf (" ", false, false).getFloatValue()),
                   1.0f)
            << inputLines[i]; // G3 is 196.0 Hz
    }
    for (int i = 1; i < lines.size(); ++i)
    {
        EXPECT_TRUE (lines[i].startsWith ("D4 ")) << i << ": " << lines[i];
        EXPECT_LT (std::abs (lines[i].fromFirstOccurrenceOf (" ", false, false).getFloatValue()), 3.0f)
            << lines[i];
    }
}

// Three windows of zeros must print exactly three dashes. As the streams are merged, a stray
// message on standard error would fail this too.
TEST (SvtoolPitch, SilenceReadsAsNoPitch)
{
    const juce::TemporaryFile in (".wav");
    writeSine (in.getFile(), 0.0, 48000.0, 4096 * 3);
    const auto run = svtool ({ "tune", in.getFile().getFullPathName() });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.output, "-\n-\n-\n");
}

// The input file is valid, so each case fails by its arguments alone: a whole number out of range
// on either side, a fraction, a word, a missing input file or too few arguments.
TEST (SvtoolPitch, BadArgumentsFailWithAMessage)
{
    const juce::TemporaryFile in (".wav"), out (".wav");
    writeSine (in.getFile(), 220.0, 48000.0, 4800);
    const auto path = in.getFile().getFullPathName();
    const auto target = out.getFile().getFullPathName();
    const juce::StringArray cases[] = {
        { "shift", "13", path, target },
        { "shift", "-13", path, target },
        { "shift", "1.5", path, target },
        { "shift", "up", path, target },
        { "shift", "3", path + ".missing", target },
        { "shift", "3", path },
        { "tune", path + ".missing" },
        { "tune" },
    };
    for (const auto& args : cases)
    {
        const auto run = svtool (args);
        // Exactly 1, so a process that never started (-1) does not pass as a refusal.
        EXPECT_EQ (run.exitCode, 1) << args.joinIntoString (" ");
        EXPECT_TRUE (run.output.isNotEmpty()) << args.joinIntoString (" ");
    }
}
