/*
 * Builds noise and sine buffers that depend only on their arguments. White noise is drawn sample
 * by sample, while pink noise is drawn as a random spectrum, transformed back to time and then
 * scaled to its level. The noise generators seed a fresh engine per channel, so adding channels
 * leaves the earlier ones unchanged.
 */
#include "tests/support/TestSignals.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <random>
#include <vector>

namespace testSignals
{
namespace
{
void scaleToRms (juce::AudioBuffer<float>& buffer, int channel, float rms)
{
    const float current = buffer.getRMSLevel (channel, 0, buffer.getNumSamples());
    // A silent channel has no level to scale from and stays as it is.
    if (current > 0.0f)
        buffer.applyGain (channel, 0, buffer.getNumSamples(), rms / current);
}
} // namespace

juce::AudioBuffer<float> whiteNoise (int channels, int samples, float rms, std::uint32_t seed)
{
    juce::AudioBuffer<float> out (channels, samples);
    for (int c = 0; c < channels; ++c)
    {
        std::mt19937 rng (seed + 7919u * static_cast<std::uint32_t> (c));
        // Here rms is the spread of the distribution, so the measured level of a short buffer only
        // comes close to it; pinkNoise rescales to hit its level.
        std::normal_distribution<float> gauss (0.0f, rms);
        for (int i = 0; i < samples; ++i)
            out.setSample (c, i, gauss (rng));
    }
    return out;
}

juce::AudioBuffer<float> pinkNoise (int channels, int samples, float rms, std::uint32_t seed)
{
    int order = 1;
    while ((1 << order) < samples)
        ++order;
    const int n = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<juce::dsp::Complex<float>> spectrum (static_cast<size_t> (n)), time (static_cast<size_t> (n));

    juce::AudioBuffer<float> out (channels, samples);
    for (int c = 0; c < channels; ++c)
    {
        std::mt19937 rng (seed + 7919u * static_cast<std::uint32_t> (c));
        std::normal_distribution<float> gauss (0.0f, 1.0f);
        std::fill (spectrum.begin(), spectrum.end(), juce::dsp::Complex<float>{});
        for (int k = 1; k <= n / 2; ++k)
        {
            // Amplitude falls as 1 / sqrt(k) so that power falls as 1 / k. Bin 0 stays zero, since
            // the loop starts at 1.
            const float scale = 1.0f / std::sqrt (static_cast<float> (k));
            spectrum[static_cast<size_t> (k)] = { gauss (rng) * scale,
                                                  k == n / 2 ? 0.0f : gauss (rng) * scale };
            // Mirrored conjugate bins make the inverse transform real. Bin n / 2 is its own
            // mirror, which is why its imaginary part must be zero.
            spectrum[static_cast<size_t> (n - k)] = std::conj (spectrum[static_cast<size_t> (k)]);
        }
        fft.perform (spectrum.data(), time.data(), true);
        for (int i = 0; i < samples; ++i)
            out.setSample (c, i, time[static_cast<size_t> (i)].real());
        // Scaling comes after the cut to length, so the level holds for the samples returned, not
        // for the whole period.
        scaleToRms (out, c, rms);
    }
    return out;
}

juce::AudioBuffer<float> sine (int channels, int samples, double frequency, double sampleRate,
                               float amplitude)
{
    juce::AudioBuffer<float> out (channels, samples);
    const double step = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
    for (int i = 0; i < samples; ++i)
        for (int c = 0; c < channels; ++c)
            out.setSample (c, i, amplitude * static_cast<float> (std::sin (step * i)));
    return out;
}
} // namespace testSignals
