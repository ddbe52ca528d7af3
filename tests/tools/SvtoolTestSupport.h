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

// Writes the buffer as a 32-bit float WAV file.
void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
} // namespace svtoolTest
