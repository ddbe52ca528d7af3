#pragma once

#include "engine/cabinet/CabinetImpulses.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <vector>

// Small fixtures the cabinet tests share: WAV files made in memory, test signals and a direct
// FIR to compare convolutions against.
namespace cabinetFixtures
{
// A mono 24-bit WAV file holding `samples` at `rate`.
inline juce::MemoryBlock makeWav (const std::vector<float>& samples, double rate)
{
    juce::MemoryBlock block;
    {
        auto stream = std::make_unique<juce::MemoryOutputStream> (block, false);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream.get(), rate, 1, 24, {}, 0));
        if (writer != nullptr)
        {
            stream.release();
            const float* channels[] = { samples.data() };
            writer->writeFromFloatArrays (channels, 1, (int) samples.size());
        }
    }
    return block;
}

// Keeps the bytes of a set of WAV files alive while a CabinetWavs refers to them.
struct WavSet
{
    std::vector<juce::MemoryBlock> blocks;
    fpAudio::CabinetWavs wavs;

    // Starts from the embedded cabinets; entries can then be replaced.
    WavSet()
        : wavs (fpAudio::embeddedCabinetWavs())
    {
    }

    void replace (int index, juce::MemoryBlock bytes, const juce::String& name)
    {
        blocks.push_back (std::move (bytes));
        wavs[(size_t) index] = { blocks.back().getData(), blocks.back().getSize(), name };
    }
};

// Deterministic white noise in -amplitude..amplitude.
inline std::vector<float> noise (int length, float amplitude, int seed)
{
    juce::Random random (seed);
    std::vector<float> x ((size_t) length);
    for (auto& s : x)
        s = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return x;
}

// y[n] = sum_k h[k] x[n-k], in double.
inline std::vector<double> directFir (const std::vector<float>& h, const std::vector<float>& x)
{
    std::vector<double> y (x.size(), 0.0);
    for (size_t n = 0; n < x.size(); ++n)
    {
        double sum = 0.0;
        const size_t kMax = std::min (h.size(), n + 1);
        for (size_t k = 0; k < kMax; ++k)
            sum += (double) h[k] * (double) x[n - k];
        y[n] = sum;
    }
    return y;
}

inline double rms (const std::vector<double>& x)
{
    double e = 0.0;
    for (double v : x)
        e += v * v;
    return std::sqrt (e / (double) std::max<size_t> (1, x.size()));
}

// Magnitude in dB of the DFT of x at frequency f (Hz), evaluated directly.
inline double magnitudeDb (const float* x, int n, double f, double rate)
{
    double re = 0.0, im = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double a = -2.0 * M_PI * f * i / rate;
        re += x[i] * std::cos (a);
        im += x[i] * std::sin (a);
    }
    return 10.0 * std::log10 (re * re + im * im + 1e-300);
}
} // namespace cabinetFixtures
