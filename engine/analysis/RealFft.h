#pragma once

#include <vector>

namespace fpAudio
{

// Power spectrum of a real frame: |X_k|^2 of the unscaled discrete Fourier transform for
// k = 0..N/2, N = 2^order. The N real samples are packed into N/2 complex ones, transformed by an
// iterative radix-2 FFT on split real and imaginary arrays and unpacked into the real spectrum.
// Tables and scratch are built by the constructor; power() does not allocate. One instance per
// thread (power() uses the instance's scratch).
class RealFft
{
public:
    explicit RealFft (int order);

    int size() const noexcept { return n; }

    // input: N samples; power: N/2 + 1 values.
    void power (const float* input, float* powerOut) noexcept;

private:
    int n, half;
    std::vector<int> bitReversed;            // packing order of the N/2 complex points
    std::vector<float> twiddleRe, twiddleIm; // per stage, e^(-2 pi i j / length), concatenated
    std::vector<float> unpackRe, unpackIm;   // e^(-2 pi i k / N), k = 0..N/2
    std::vector<float> re, im;
};

} // namespace fpAudio
