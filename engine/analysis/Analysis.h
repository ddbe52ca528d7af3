#pragma once

#include "engine/analysis/Profile.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace fpAudio
{

constexpr int analysisFftOrder = 13;
constexpr int analysisFftSize = 1 << analysisFftOrder; // 8192 points
constexpr int analysisHop = 2048;                      // samples between frame starts
constexpr int analysisMinimumFrames = 8;               // accepted frames a valid profile needs
constexpr double analysisMinimumRate = 22050.0;        // lower sample rates are not measured

// The FFT bins (inclusive) whose mean power is analysis band `band`: the third octave around
// its centre, ceil(f / 2^(1/6) x 8192 / rate) .. floor(f x 2^(1/6) x 8192 / rate), the first bin
// clamped to 1..4096 and the last to first..4096.
//
// What that does at the ends of the usable rates: at 22050 Hz the top five bands reach past the
// Nyquist bin, so their last bin is cut to 4096 while their first stays well below it (band 127
// averages bins 3972..4096); no band can collapse to the Nyquist bin alone at 22050 Hz or above.
// At high rates the lowest bands are narrower than a bin: neighbouring low bands read the same
// bins (already a few pairs at 44.1 kHz, 25 at 192 kHz), and a band whose third octave holds no
// bin centre reads the one bin just above it (at 192 kHz bands 0 and 1 read bin 3, 70.3 Hz).
struct BinRange
{
    int first, last;
};
BinRange bandBins (int band, double sampleRate) noexcept;

// Measures the spectral profile of the first min(buffer length, numSamples) samples of channel 0
// and channel 1 (channel 0 twice for a mono buffer): Hann-windowed 8192-point frames every 2048
// samples, frames more than 35 dB below the loudest left out, band powers averaged over the
// accepted frames, each spectrum in dB with its mean removed. The profile is invalid below
// 22050 Hz, for fewer than 8192 samples or no channel, for silence (frames 0) and when fewer
// than 8 frames pass the gate (frames says how many did). Non-finite samples count as 0.
// Allocates; pure, any thread but the audio thread.
Profile analyse (const juce::AudioBuffer<float>& buffer, double sampleRate, int numSamples,
                 juce::String name);

} // namespace fpAudio
