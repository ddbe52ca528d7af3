/*
 * Starts the built command-line tools as child processes and turns what they print and return into
 * values a test can check. A command can be run twice, to get each output stream by itself, or
 * once with a time limit and its standard error sent to a file. The rest checks the shape of a
 * failed run and makes WAV input, through the generator tool or straight from a buffer. A tool
 * that cannot be started is recorded as a gtest failure here.
 */
#include "tests/tools/SvtoolTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace svtoolTest
{
namespace
{
juce::String runOnce (const juce::StringArray& args, int streams, int& exitCode)
{
    juce::StringArray command (juce::String (SV_BINARY_DIR) + "/tools/svtool");
    command.addArray (args);
    juce::ChildProcess process;
    if (!process.start (command, streams))
    {
        ADD_FAILURE() << "cannot start svtool";
        return {};
    }
    // Reading goes on until the child's output ends, so the wait usually has only the exit code
    // left to collect. When the start fails, exitCode keeps the value the caller gave it.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    exitCode = static_cast<int> (process.getExitCode());
    return output;
}
} // namespace

Run svtool (const juce::StringArray& args)
{
    Run run;
    int secondCode = -1;
    run.out = runOnce (args, juce::ChildProcess::wantStdOut, run.exitCode);
    // A command that writes a file does so in both runs, so the second one meets what the first
    // one left.
    run.err = runOnce (args, juce::ChildProcess::wantStdErr, secondCode);
    EXPECT_EQ (run.exitCode, secondCode);
    return run;
}

TimedRun svtoolOnce (const juce::StringArray& args, int timeoutMs)
{
    // The shell sends the standard error to a file and then becomes svtool itself, so a kill
    // reaches svtool.
    const juce::TemporaryFile errors;
    // The file name arrives as $1 and is shifted away, which leaves "$@" as the tool and its
    // arguments, each still one word even with spaces in it. The lone "sh" fills $0.
    juce::StringArray command{ "/bin/sh",
                               "-c",
                               "f=\"$1\"; shift; exec \"$@\" 2>\"$f\"",
                               "sh",
                               errors.getFile().getFullPathName(),
                               juce::String (SV_BINARY_DIR) + "/tools/svtool" };
    command.addArray (args);
    TimedRun run;
    juce::ChildProcess process;
    if (!process.start (command, juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "cannot start svtool";
        return run;
    }
    // The wait comes before the read, since a read blocks until the child's output ends and the
    // time limit would then not apply.
    run.finished = process.waitForProcessToFinish (timeoutMs);
    if (!run.finished)
        process.kill();
    run.out = process.readAllProcessOutput();
    run.exitCode = run.finished ? static_cast<int> (process.getExitCode()) : -1;
    run.err = errors.getFile().loadFileAsString();
    return run;
}

void expectOneLineFailure (const Run& run, const juce::String& says, const juce::String& context)
{
    EXPECT_EQ (run.exitCode, 1) << context;
    EXPECT_TRUE (run.out.isEmpty()) << context << ": " << run.out;
    EXPECT_TRUE (run.err.contains (says)) << context << ": " << run.err;
    // Trailing line ends are trimmed first, so a newline that is still found means a second line.
    EXPECT_EQ (run.err.trimEnd().indexOfChar ('\n'), -1) << context << ": " << run.err;
}

bool writeDigenTake (const juce::File& take, const juce::StringArray& options)
{
    juce::StringArray command (juce::String (SV_BINARY_DIR) + "/tools/svdigen");
    command.addArray (options);
    command.add (take.getFullPathName());
    juce::ChildProcess process;
    if (!process.start (command, juce::ChildProcess::wantStdErr))
    {
        ADD_FAILURE() << "cannot start svdigen";
        return false;
    }
    const auto err = process.readAllProcessOutput();
    const bool finished = process.waitForProcessToFinish (60000);
    EXPECT_TRUE (finished) << "svdigen did not finish";
    EXPECT_EQ (process.getExitCode(), 0u) << err;
    return finished && process.getExitCode() == 0;
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // A FileOutputStream on an existing file starts at its end, so old contents would stay in
    // front of the new header.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), sampleRate,
                             static_cast<unsigned> (audio.getNumChannels()), 32, {}, 0));
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}
} // namespace svtoolTest
