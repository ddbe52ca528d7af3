#pragma once

// Small helpers shared by the engine stage tests: running a signal through a stage block by
// block, settings with every post effect off, and measuring responses.

#include "engine/core/Engine.h"

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace engineTest
{
constexpr double twoPi = 6.283185307179586476925286766559;

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo (size_t n = 0, float value = 0.0f)
        : left (n, value)
        , right (n, value)
    {
    }
    size_t size() const { return left.size(); }
    std::vector<float>& operator[] (int c) { return c == 0 ? left : right; }
    const std::vector<float>& operator[] (int c) const { return c == 0 ? left : right; }
};

// A record on which every post-amplifier effect is off and every EQ is flat.
inline fpAudio::Settings effectsOff()
{
    fpAudio::Settings s;
    s.delayOn = false;
    s.chorusOn = false;
    s.reverbOn = false;
    s.doubler = 0.0f;
    return s;
}

inline fpAudio::CorrectionCurves flatCurves()
{
    fpAudio::CorrectionCurves c{};
    for (auto& row : c)
        row.fill (0.0f);
    return c;
}

// Runs `signal` through `stage` in blocks of `block` samples and returns the result.
inline Stereo runBlocks (const Stereo& signal, int block,
                         const std::function<void (juce::AudioBuffer<float>&)>& stage)
{
    Stereo out = signal;
    juce::AudioBuffer<float> buffer (2, block);
    for (size_t start = 0; start < signal.size(); start += static_cast<size_t> (block))
    {
        const int n = static_cast<int> (std::min (static_cast<size_t> (block), signal.size() - start));
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, n);
        for (int c = 0; c < 2; ++c)
            std::copy (signal[c].begin() + static_cast<long> (start),
                       signal[c].begin() + static_cast<long> (start) + n, view.getWritePointer (c));
        stage (view);
        for (int c = 0; c < 2; ++c)
            std::copy (view.getReadPointer (c), view.getReadPointer (c) + n,
                       out[c].begin() + static_cast<long> (start));
    }
    return out;
}

inline std::vector<float> sine (size_t n, double freq, double rate, float amplitude)
{
    std::vector<float> x (n);
    for (size_t i = 0; i < n; ++i)
        x[i] = amplitude * static_cast<float> (std::sin (twoPi * freq * static_cast<double> (i) / rate));
    return x;
}

// Magnitude of the discrete-time Fourier transform of x at `freq`.
inline double dtftMagnitude (const std::vector<float>& x, size_t from, size_t count, double freq, double rate)
{
    std::complex<double> sum = 0.0;
    const std::complex<double> step = std::polar (1.0, -twoPi * freq / rate);
    std::complex<double> w = 1.0;
    for (size_t i = 0; i < count; ++i)
    {
        sum += static_cast<double> (x[from + i]) * w;
        w *= step;
        if ((i & 1023) == 1023)
            w /= std::abs (w); // keep the rotation on the unit circle
    }
    return std::abs (sum);
}

inline double rms (const std::vector<float>& x, size_t from, size_t count)
{
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i)
        sum += static_cast<double> (x[i]) * x[i];
    return std::sqrt (sum / static_cast<double> (count));
}

// Impulse response (left channel, 8000 samples) of an engine stage after 0.2 s of silence
// has settled its ramps on `s`.
inline std::vector<float> settledImpulseResponse (fpAudio::Engine& e, const fpAudio::Settings& s, double rate,
                                                  void (fpAudio::Engine::*stage) (juce::AudioBuffer<float>&,
                                                                                  const fpAudio::Settings&))
{
    const auto run = [&] (const Stereo& x)
    { return runBlocks (x, 128, [&] (juce::AudioBuffer<float>& b) { (e.*stage) (b, s); }); };
    run (Stereo (static_cast<size_t> (0.2 * rate)));
    Stereo x (8000);
    x.left[0] = x.right[0] = 1.0f;
    return run (x).left;
}

inline double db (double gain)
{
    return 20.0 * std::log10 (gain);
}
} // namespace engineTest
