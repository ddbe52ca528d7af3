/*
 * Windows a block of samples, transforms it and reads a peak's frequency or a relative level off
 * the magnitudes. Both measurements use an FFT of at least 65536 points and recover its size from
 * the length of the returned vector. The magnitudes are not normalised, so only frequencies and
 * ratios are taken from them here.
 */
#include "tests/support/Spectrum.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace testing_support
{
std::vector<double> magnitudeSpectrum (const float* samples, int count, int minimumSize)
{
    int order = 1;
    while ((1 << order) < std::max (count, minimumSize))
        ++order;
    const int size = 1 << order;
    std::vector<juce::dsp::Complex<float>> in (static_cast<size_t> (size)), out (static_cast<size_t> (size));
    for (int i = 0; i < count; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (count - 1));
        in[static_cast<size_t> (i)] = { static_cast<float> (w * samples[i]), 0.0f };
    }
    juce::dsp::FFT fft (order);
    fft.perform (in.data(), out.data(), false);
    std::vector<double> magnitudes (static_cast<size_t> (size / 2 + 1));
    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = std::abs (std::complex<double> (out[k].real(), out[k].imag()));
    return magnitudes;
}

namespace
{
int binSize (const std::vector<double>& spectrum)
{
    // Undoes the size / 2 + 1 of magnitudeSpectrum: 32769 bins give 65536, or about 0.73 Hz per
    // bin at 48 kHz.
    return static_cast<int> (spectrum.size() - 1) * 2;
}
} // namespace

double peakFrequency (const float* samples, int count, double sampleRate, double low, double high)
{
    const auto spectrum = magnitudeSpectrum (samples, count, 1 << 16);
    const double binHz = sampleRate / binSize (spectrum);
    // Bins 0 and size / 2 are left out of the search because the parabola needs a neighbour on
    // both sides.
    const int first = std::max (1, static_cast<int> (std::ceil (low / binHz)));
    const int last =
        std::min (static_cast<int> (spectrum.size()) - 2, static_cast<int> (std::floor (high / binHz)));
    int best = first;
    for (int k = first; k <= last; ++k)
        if (spectrum[static_cast<size_t> (k)] > spectrum[static_cast<size_t> (best)])
            best = k;
    // The small offset keeps the logarithm finite for a bin that is exactly zero.
    const double a = std::log (spectrum[static_cast<size_t> (best - 1)] + 1e-30);
    const double b = std::log (spectrum[static_cast<size_t> (best)] + 1e-30);
    const double c = std::log (spectrum[static_cast<size_t> (best + 1)] + 1e-30);
    const double den = a - 2.0 * b + c;
    // The vertex lies towards the higher neighbour: a = 0, b = 1, c = 0.5 gives den = -1.5 and
    // delta = 0.17 bins. Three equal values have no vertex, so the bin centre stands.
    const double delta = std::abs (den) > 1e-12 ? 0.5 * (a - c) / den : 0.0;
    return (best + delta) * binHz;
}

double relativeLevelNear (const float* samples, int count, double sampleRate, double frequency,
                          double halfWidth)
{
    const auto spectrum = magnitudeSpectrum (samples, count, 1 << 16);
    const double binHz = sampleRate / binSize (spectrum);
    // A floor above zero makes silence return 0 instead of dividing zero by zero.
    double strongest = 1e-30;
    for (size_t k = static_cast<size_t> (std::ceil (20.0 / binHz)); k < spectrum.size(); ++k)
        strongest = std::max (strongest, spectrum[k]);
    double near = 0.0;
    const int first = std::max (0, static_cast<int> (std::floor ((frequency - halfWidth) / binHz)));
    const int last = std::min (static_cast<int> (spectrum.size()) - 1,
                               static_cast<int> (std::ceil ((frequency + halfWidth) / binHz)));
    for (int k = first; k <= last; ++k)
        near = std::max (near, spectrum[static_cast<size_t> (k)]);
    return near / strongest;
}
} // namespace testing_support
