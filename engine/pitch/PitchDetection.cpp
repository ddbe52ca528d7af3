#include "engine/pitch/PitchDetection.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace svTools
{
namespace
{
// Fills d[1..lastLag] with the difference function over `window` products,
//   d(tau) = sum_{j < window} (x[j] - x[j + tau])²  =  e0 + e(tau) - 2 r(tau),
// where e0 and e(tau) are the energies of the two stretches (running sums in double) and
// r(tau) the cross-correlation, computed through the FFT. The block is zero-padded to a power
// of two of at least count samples: the largest index used, window - 1 + lastLag, is below
// count, so the circular correlation never wraps.
void differenceFunction (const float* x, int count, int window, int lastLag, std::vector<double>& d)
{
    int order = 0;
    while ((1 << order) < count)
        ++order;
    const int size = 1 << order;

    // Both real sequences go through one complex transform (head as the real part, the
    // whole block as the imaginary part) and are separated by their conjugate symmetry.
    using Complex = juce::dsp::Complex<float>;
    juce::dsp::FFT fft (order);
    std::vector<Complex> packed (static_cast<size_t> (size)), spectrum (static_cast<size_t> (size));
    for (int j = 0; j < count; ++j)
        packed[static_cast<size_t> (j)] = Complex (j < window ? x[j] : 0.0f, x[j]);
    fft.perform (packed.data(), spectrum.data(), false);

    // conj(H) · W per bin; its inverse transform is r(tau) at index tau.
    for (int k = 0; k < size; ++k)
    {
        const Complex z = spectrum[static_cast<size_t> (k)];
        const Complex mirrored = std::conj (spectrum[static_cast<size_t> ((size - k) & (size - 1))]);
        const Complex head = 0.5f * (z + mirrored);
        const Complex whole = Complex (0.0f, -0.5f) * (z - mirrored);
        packed[static_cast<size_t> (k)] = std::conj (head) * whole;
    }
    fft.perform (packed.data(), spectrum.data(), true);

    double e0 = 0.0;
    for (int j = 0; j < window; ++j)
        e0 += static_cast<double> (x[j]) * x[j];

    // e(tau) = sum of x² over [tau, tau + window): slide the stretch one sample per lag.
    double shiftedEnergy = e0;
    d[0] = 0.0;
    for (int tau = 1; tau <= lastLag; ++tau)
    {
        const double leaving = x[tau - 1];
        const double entering = x[tau + window - 1];
        shiftedEnergy += entering * entering - leaving * leaving;
        const double correlation = spectrum[static_cast<size_t> (tau)].real();
        d[static_cast<size_t> (tau)] = std::max (e0 + shiftedEnergy - 2.0 * correlation, 0.0);
    }
}
// A plucked low string whose fundamental lies far below its second harmonic dips under the
// threshold first at half its period, shallowly, and much deeper at the period itself. A true
// period dips about as deep (or deeper) at the lag than at twice it, so the octave below is
// taken only when its dip is less than half as deep as a first dip that is not itself near 0.
int preferTwiceTheLag (const std::vector<double>& normalised, int lag, int maxLag)
{
    constexpr double clearFirstDip = 0.02;
    constexpr double deeperBy = 0.5;
    const double first = normalised[static_cast<size_t> (lag)];
    if (first < clearFirstDip || 2 * lag + 2 > maxLag)
        return lag;
    // The deepest point near twice the lag, followed downhill.
    int twice = 2 * lag - 2;
    for (int tau = 2 * lag - 1; tau <= 2 * lag + 2; ++tau)
        if (normalised[static_cast<size_t> (tau)] < normalised[static_cast<size_t> (twice)])
            twice = tau;
    while (twice < maxLag
           && normalised[static_cast<size_t> (twice + 1)] < normalised[static_cast<size_t> (twice)])
        ++twice;
    return normalised[static_cast<size_t> (twice)] < deeperBy * first ? twice : lag;
}
} // namespace

float detectPitch (const float* samples, int count, double sampleRate, float& confidence)
{
    confidence = 0.0f;
    if (samples == nullptr || count < 512 || !(sampleRate > 0.0))
        return 0.0f;

    double power = 0.0;
    for (int i = 0; i < count; ++i)
        power += static_cast<double> (samples[i]) * samples[i];
    if (!(std::sqrt (power / count) >= 0.01))
        return 0.0f;

    const int minLag = std::max (static_cast<int> (std::floor (sampleRate / 1200.0)), 2);
    const int maxLag = std::min (static_cast<int> (std::floor (sampleRate / 60.0)), count / 2);
    if (maxLag < minLag)
        return 0.0f;

    // Lags run to maxLag + 1 (the refinement looks one past the last candidate). Every lag
    // uses one window, short enough that the largest lag still ends on the last sample:
    // count - maxLag - 1 products.
    const int lastLag = maxLag + 1;
    const int window = count - lastLag;

    std::vector<double> d (static_cast<size_t> (lastLag + 1), 0.0);
    differenceFunction (samples, count, window, lastLag, d);

    std::vector<double> normalised (static_cast<size_t> (lastLag + 1), 1.0);
    double running = 0.0;
    for (int tau = 1; tau <= lastLag; ++tau)
    {
        running += d[static_cast<size_t> (tau)];
        normalised[static_cast<size_t> (tau)] =
            running > 0.0 ? d[static_cast<size_t> (tau)] * tau / running : 1.0;
    }

    int lag = -1;
    for (int tau = minLag; tau <= maxLag; ++tau)
        if (normalised[static_cast<size_t> (tau)] < 0.15)
        {
            lag = tau;
            break;
        }
    if (lag < 0)
        return 0.0f;
    while (lag < maxLag && normalised[static_cast<size_t> (lag + 1)] < normalised[static_cast<size_t> (lag)])
        ++lag;
    lag = preferTwiceTheLag (normalised, lag, maxLag);

    const double a = normalised[static_cast<size_t> (lag - 1)];
    const double b = normalised[static_cast<size_t> (lag)];
    const double c = normalised[static_cast<size_t> (lag + 1)];
    const double den = a - 2.0 * b + c;
    const double refined = std::abs (den) > 1.0e-9 ? lag + 0.5 * (a - c) / den : static_cast<double> (lag);

    confidence = static_cast<float> (std::clamp (1.0 - b, 0.0, 1.0));
    return static_cast<float> (sampleRate / refined);
}

} // namespace svTools
