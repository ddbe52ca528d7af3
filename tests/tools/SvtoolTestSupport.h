#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Runs the built svtool as a child process and writes the WAV files it reads.
namespace svtoolTest
{
struct Run
{
    int exitCode = -1;
    juce::String out; // standard output
    juce::String err; // standard error
};

// Runs svtool with the arguments (twice: once reading standard output, once standard error).
Run svtool (const juce::StringArray& args);

// Runs svtool once, its standard error kept apart from its standard output, for a command too
// slow to run twice. A run still going after `timeoutMs` is killed and has `finished` false.
struct TimedRun : Run
{
    bool finished = false;
};
TimedRun svtoolOnce (const juce::StringArray& args, int timeoutMs);

// Checks a failed run: exit code 1, nothing on standard output, one line on standard error that
// contains `says`.
void expectOneLineFailure (const Run& run, const juce::String& says, const juce::String& context);

// A fresh temporary folder, deleted with its contents at the end of the scope.
struct TempFolder
{
    juce::File dir = juce::File::createTempFile ("svtool-test");
    TempFolder() { dir.createDirectory(); }
    ~TempFolder() { dir.deleteRecursively(); }
};

// Writes a generated guitar DI take with the svdigen command (the options, then the file).
// Reports a failure to start, to finish within a minute or to succeed; true when it succeeded.
bool writeDigenTake (const juce::File& take, const juce::StringArray& options);

// Writes the buffer as a 32-bit float WAV file.
void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
} // namespace svtoolTest
