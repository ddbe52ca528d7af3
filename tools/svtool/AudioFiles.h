#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Reading and writing the audio files the svtool commands take and produce.
namespace svtool
{
// Longest file a command reads whole into memory: 2^27 sample frames (46 minutes at 48 kHz,
// 1 GiB as two channels of floats), far more than any take.
constexpr juce::int64 maxAudioFileFrames = juce::int64 (1) << 27;

struct AudioFile
{
    juce::AudioBuffer<float> audio; // at most the first two channels
    double sampleRate = 0.0;
    int bitsPerSample = 24;
};

// Reads the first one or two channels of a whole audio file, the path taken relative to the
// working directory. On failure returns false and sets error to a one-line message that
// names the file as the user gave it.
bool readAudioFile (const juce::String& path, AudioFile& result, juce::String& error);

// Writes the buffer as a WAV file (replacing any existing file), the path taken relative to
// the working directory. On failure returns false and sets error to a one-line message.
bool writeWavFile (const juce::String& path, const juce::AudioBuffer<float>& audio, double sampleRate,
                   int bitsPerSample, juce::String& error);
} // namespace svtool
