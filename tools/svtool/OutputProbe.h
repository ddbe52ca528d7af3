#pragma once

#include "engine/core/Settings.h"

#include <juce_audio_basics/juce_audio_basics.h>

// What a rendered take sounds like at the program's output: the post-amplifier stage of a fresh
// engine run over it with given settings (no correction), read as the level calibration reads it.
namespace svtool
{

struct OutputReading
{
    double peakDb = -120.0;      // highest sample over both channels, dBFS
    double loudnessDb = -120.0;  // mean power of both channels over the 0.3 s windows (from 0.5 s on)
                                 // within 30 dB of the loudest: the level trims' loudness, dB
    double sideToMidDb = -120.0; // power of (L - R) / 2 against (L + R) / 2 from 0.5 s on, dB
};

// `take` is the rig's output (before the post stage), two channels.
OutputReading readOutput (const juce::AudioBuffer<float>& take, const fpAudio::Settings& settings,
                          double sampleRate, int blockSize);

} // namespace svtool
