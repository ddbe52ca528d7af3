#pragma once

#include <utility>
#include <vector>

namespace fpAudio
{

// A radix-2 FFT of real signals: the N real samples are packed into N/2 complex ones,
// transformed on split real and imaginary arrays and unpacked into N/2 + 1 bins. Sized once
// (constructor or prepare), then free of allocation and locks. One instance per thread: the
// transforms use the instance's scratch.
class RealFft
{
public:
    RealFft() = default;
    // A transform of 2^order samples.
    explicit RealFft (int order) { prepare (1 << order); }

    // Sizes the transform for `size` real samples (a power of two, at least 4). May allocate.
    void prepare (int size);
    int size() const noexcept { return n; }
    int bins() const noexcept { return n / 2 + 1; }

    // Forward transform of `size` real samples into `bins` values of re and im.
    void forward (const float* input, float* re, float* im) noexcept;

    // Power spectrum |X_k|^2 of the unscaled transform, k = 0..size/2.
    void power (const float* input, float* powerOut) noexcept;

    // Inverse transform of `bins` values into `size` real samples, unscaled: the round trip
    // forward-then-inverse multiplies the signal by size.
    void inverse (const float* re, const float* im, float* output) noexcept;

private:
    // The half-size complex transform of (workRe, workIm) in place.
    void complexTransform (bool inverse) noexcept;

    int n = 0, half = 0;
    std::vector<float> workRe, workIm;
    std::vector<float> powerRe, powerIm; // the spectrum inside power()
    // Per butterfly stage (span 1, 2, 4, ...), the span twiddles e^{-i pi k / span}, one stage
    // after the other; the imaginary parts also negated for the inverse.
    std::vector<float> stageRe, stageIm, stageImInverse;
    std::vector<float> splitRe, splitIm;    // e^{-2 pi i k / n}, k <= half
    std::vector<std::pair<int, int>> swaps; // the bit-reversal permutation as swaps
};

} // namespace fpAudio
