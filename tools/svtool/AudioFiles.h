#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Reading and writing the WAV files the svtool commands take and produce.
namespace svtool
{
struct AudioFile
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    int bitsPerSample = 24;
};

// Reads a whole audio file. On failure returns false and sets error to a one-line message.
bool readAudioFile (const juce::File& file, AudioFile& result, juce::String& error);

// Writes the buffer as a WAV file (replacing any existing file). On failure returns false and
// sets error to a one-line message.
bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                   int bitsPerSample, juce::String& error);
} // namespace svtool
