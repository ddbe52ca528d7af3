/*
 * Resamples signals by precomputed windowed-sinc weights. The constructor does the trigonometry
 * once and stores one run of weights for each output sample, together with the first input that
 * run covers. applyMany then turns every output into a weighted sum over a contiguous stretch of
 * input, taking the signals in transposed chunks so that accumulateWindow can advance them
 * together. Equal rates build no table and become a plain copy.
 */
#include "engine/cabinet/MicResample.h"

#include <algorithm>
#include <cmath>

namespace fpAudio
{
namespace
{
constexpr int maxMicTaps = 8192;
constexpr int chunkSignals = 32;

// Accumulates weight x input over one window for a chunk of signals stored sample-major
// (signal s of input sample j at transposed[j x signals + s]). Each signal's sum runs in the
// same order as a scalar loop and without fused multiply-adds, so vector code changes no bit.
__attribute__ ((target_clones ("avx2", "default"))) void
accumulateWindow (const double* weights, int numWeights, const double* transposed, int signals, double* sums)
{
    for (int s = 0; s < signals; ++s)
        sums[s] = 0.0;
    for (int w = 0; w < numWeights; ++w)
    {
        const double weight = weights[w];
        const double* row = transposed + (size_t) w * (size_t) signals;
        for (int s = 0; s < signals; ++s)
            sums[s] = sums[s] + weight * row[s];
    }
}
} // namespace

SincResampler::SincResampler (int inputCount, double fromRate, double toRate, int maxOutput)
    : count (std::max (0, inputCount))
{
    const auto wanted = std::llround ((double) count * toRate / fromRate);
    // The clamp works on long long before narrowing, so a large product is cut to maxOutput and
    // doesn't overflow int. For example, 441 samples from 44100 to 48000 Hz give 480.
    outLength = (int) std::clamp<long long> (wanted, 0, std::max (0, maxOutput));
    sameRate = fromRate == toRate;
    step = fromRate / toRate;
    // The tables stay empty here, so applyMany has to test sameRate before it reads them; with
    // outLength at 0 its output loop doesn't run.
    if (sameRate || outLength == 0)
        return;

    // Going from 96000 to 48000 Hz gives c = 0.5, which halves the cutoff and widens the sinc;
    // going up leaves c at 1.
    const double c = std::min (toRate / fromRate, 1.0);
    firstInput.resize ((size_t) outLength);
    weightStart.resize ((size_t) outLength + 1);
    weights.reserve ((size_t) outLength * 65);
    for (int i = 0; i < outLength; ++i)
    {
        const double x = (double) i * step;
        const int m = (int) x;
        // The window spans m - 32 to m + 32, at most 65 inputs, and is clipped at the ends of the
        // signal: x = 10.5 covers inputs 0 to 42.
        const int begin = std::max (0, m - 32);
        const int end = std::min (m + 33, count);
        weightStart[(size_t) i] = (int) weights.size();
        firstInput[(size_t) i] = begin;
        // Inputs beyond 32 samples from x get no weight but keep their place, so that every
        // window is one contiguous run of inputs.
        for (int j = begin; j < end; ++j)
        {
            if (std::abs (x - j) > 32.0)
            {
                weights.push_back (0.0);
                continue;
            }
            const double a = (x - j) * M_PI;
            const double ca = c * a;
            // The quotient would be 0 / 0 where x lands on an input sample, so the limit 1 is used
            // there.
            const double sinc = std::abs (ca) < 1e-12 ? 1.0 : std::sin (ca) / ca;
            // The window is 1 at x, 0.5 at 16 samples from it and 0 at 32.
            const double window = 0.5 + 0.5 * std::cos (a / 32.0);
            weights.push_back (c * sinc * window);
        }
    }
    // The closing entry lets the last output find its number of weights by the same subtraction as
    // the others.
    weightStart[(size_t) outLength] = (int) weights.size();
}

void SincResampler::apply (const float* input, float* output) const
{
    applyMany (input, count, output, outLength, 1);
}

void SincResampler::applyMany (const float* inputs, int inputStride, float* outputs, int outputStride,
                               int numSignals) const
{
    if (sameRate)
    {
        const int n = std::min (outLength, count);
        for (int s = 0; s < numSignals; ++s)
        {
            const float* in = inputs + (size_t) s * (size_t) inputStride;
            float* out = outputs + (size_t) s * (size_t) outputStride;
            std::copy (in, in + n, out);
            std::fill (out + n, out + outLength, 0.0f);
        }
        return;
    }

    // This allocates on each call at unequal rates, so it doesn't belong on the audio thread.
    std::vector<double> transposed ((size_t) count * chunkSignals);
    double sums[chunkSignals];
    for (int first = 0; first < numSignals; first += chunkSignals)
    {
        // Rows are packed to the real chunk width: 70 signals make chunks of 32, 32 and 6, and the
        // last has rows of 6 values.
        const int signals = std::min (chunkSignals, numSignals - first);
        for (int s = 0; s < signals; ++s)
        {
            const float* in = inputs + (size_t) (first + s) * (size_t) inputStride;
            for (int j = 0; j < count; ++j)
                transposed[(size_t) j * (size_t) signals + (size_t) s] = (double) in[j];
        }
        for (int i = 0; i < outLength; ++i)
        {
            const int w0 = weightStart[(size_t) i];
            accumulateWindow (weights.data() + w0, weightStart[(size_t) i + 1] - w0,
                              transposed.data() + (size_t) firstInput[(size_t) i] * (size_t) signals, signals,
                              sums);
            // Scaling by step keeps the sum of a response about the same: from 96000 to 48000 Hz
            // there are half as many samples, each about twice as large.
            for (int s = 0; s < signals; ++s)
                outputs[(size_t) (first + s) * (size_t) outputStride + (size_t) i] = (float) (step * sums[s]);
        }
    }
}

std::vector<float> resampleMicIR (const float* samples, int count, double fromRate, double toRate)
{
    const SincResampler resampler (count, fromRate, toRate, maxMicTaps);
    std::vector<float> out ((size_t) resampler.outputLength());
    if (!out.empty())
        resampler.apply (samples, out.data());
    return out;
}

} // namespace fpAudio
