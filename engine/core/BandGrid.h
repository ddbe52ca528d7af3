#pragma once

#include <array>

namespace fpAudio
{

constexpr int numBands = 128;  // analysis bands, 60 Hz to 12 kHz
constexpr int numEqBands = 40; // correction bands, 60 Hz to 12 kHz

// A relative spectrum in dB on the 128 analysis bands.
using Spectrum = std::array<float, numBands>;

// Three correction curves (linked, left, right) of 40 band gains in dB.
using CorrectionCurves = std::array<std::array<float, numEqBands>, 3>;

// Centre of analysis band i (0..127): 60 * 200^(i/127) Hz, in single precision.
float bandFrequency (int i) noexcept;

// Centre of correction band i (0..39): 60 * 200^(i/39) Hz, in single precision.
float eqFrequency (int i) noexcept;

} // namespace fpAudio
