#pragma once

#include <vector>

// Spectral measurements for tests that check audio against physical truth.
namespace testing_support
{
// Magnitudes of a Hann-windowed FFT of the samples (zero-padded to the next power of two of at
// least minimumSize), bins 0..size/2.
std::vector<double> magnitudeSpectrum (const float* samples, int count, int minimumSize = 0);

// The frequency in Hz of the strongest spectral peak between low and high Hz, refined by a
// parabola through the log magnitudes of the peak bin and its neighbours.
double peakFrequency (const float* samples, int count, double sampleRate, double low, double high);

// The magnitude of the strongest bin within +-halfWidth Hz of a frequency, relative to the
// strongest bin of the whole spectrum above 20 Hz (1 = the strongest).
double relativeLevelNear (const float* samples, int count, double sampleRate, double frequency,
                          double halfWidth);
} // namespace testing_support
