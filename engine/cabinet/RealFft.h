#pragma once

#include <vector>

namespace fpAudio
{

// A radix-2 FFT of real signals, sized once in prepare and then free of allocation and locks.
// The spectrum of N real samples is held as N/2 + 1 bins in two split arrays (real and
// imaginary), the layout the partitioned convolvers multiply in.
class RealFft
{
public:
    // Sizes the transform for `size` real samples (a power of two, at least 4). May allocate.
    void prepare (int size);
    int size() const noexcept { return n; }
    int bins() const noexcept { return n / 2 + 1; }

    // Forward transform of `size` real samples into `bins` values of re and im.
    void forward (const float* input, float* re, float* im) noexcept;

    // Inverse transform of `bins` values into `size` real samples, unscaled: the round trip
    // forward-then-inverse multiplies the signal by size.
    void inverse (const float* re, const float* im, float* output) noexcept;

private:
    // The half-size complex transform of (workRe, workIm) in place.
    void complexTransform (bool inverse) noexcept;

    int n = 0, half = 0;
    std::vector<float> workRe, workIm;
    // Per butterfly stage (span 1, 2, 4, ...), the span twiddles e^{-i pi k / span}, one stage
    // after the other; the imaginary parts also negated for the inverse.
    std::vector<float> stageRe, stageIm, stageImInverse;
    std::vector<float> splitRe, splitIm;    // e^{-2 pi i k / n}, k <= half
    std::vector<std::pair<int, int>> swaps; // the bit-reversal permutation as swaps
};

} // namespace fpAudio
