#pragma once

#include <vector>

namespace fpAudio
{

// Windowed-sinc resampling of short responses (a Hann-windowed sinc over +-32 input samples,
// low-pass at the lower of the two Nyquist limits, accumulated in double).
//
// Output i sits at input position x = i * step (step = fromRate / toRate) and is
//   step * sum_j c * sinc(c (x - j) pi) * (0.5 + 0.5 cos((x - j) pi / 32)) * input[j]
// over the input samples j within 32 of x, with c = min(toRate / fromRate, 1). The weights
// depend only on the lengths and the rates, so they are computed once here and applied to any
// number of inputs: resampling a whole microphone grid costs multiply-adds, not sines.
class SincResampler
{
public:
    // `count` input samples at fromRate; the output has round(count x toRate / fromRate)
    // samples, at most maxOutput. Allocates.
    SincResampler (int count, double fromRate, double toRate, int maxOutput);

    int inputLength() const noexcept { return count; }
    int outputLength() const noexcept { return outLength; }

    // Resamples one input of inputLength() samples into outputLength() samples.
    void apply (const float* input, float* output) const;

    // Resamples numSignals inputs, input s at inputs + s x inputStride, output s at
    // outputs + s x outputStride; each result equals apply() on that input, to the bit.
    void applyMany (const float* inputs, int inputStride, float* outputs, int outputStride,
                    int numSignals) const;

private:
    int count = 0, outLength = 0;
    bool sameRate = false;
    double step = 1.0;
    std::vector<int> firstInput;  // per output: first input index of its window
    std::vector<int> weightStart; // per output: where its weights start; one extra entry at the end
    std::vector<double> weights;
};

// Resamples `count` samples from fromRate to toRate with the rule above; the result has
// round(count x toRate / fromRate) samples, capped at 8192 (empty when that rounds to 0).
std::vector<float> resampleMicIR (const float* samples, int count, double fromRate, double toRate);

} // namespace fpAudio
