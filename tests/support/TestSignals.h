#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// Deterministic test signals, each channel drawn from its own seed.
namespace testSignals
{
// Gaussian white noise with the given RMS level.
juce::AudioBuffer<float> whiteNoise (int channels, int samples, float rms, std::uint32_t seed);

// Pink noise (power density proportional to 1/f, -3.01 dB per octave) with the given RMS level,
// shaped exactly in the frequency domain over a power-of-two period, then cut to length.
juce::AudioBuffer<float> pinkNoise (int channels, int samples, float rms, std::uint32_t seed);

// A sine of the given frequency and peak amplitude on every channel.
juce::AudioBuffer<float> sine (int channels, int samples, double frequency, double sampleRate,
                               float amplitude);
} // namespace testSignals
