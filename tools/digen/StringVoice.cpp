#include "tools/digen/StringVoice.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace digen
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

// Phase delay in samples of a response value h at angular frequency w.
double phaseDelay (std::complex<double> h, double w)
{
    return -std::arg (h) / w;
}

// First-order allpass (c + z^-1) / (1 + c z^-1) at angular frequency w.
std::complex<double> allpass (double c, double w)
{
    const auto z1 = std::polar (1.0, -w);
    return (c + z1) / (1.0 + c * z1);
}

// One-pole low-pass (1 - p) / (1 - p z^-1) at angular frequency w.
std::complex<double> onePole (double p, double w)
{
    return (1.0 - p) / (1.0 - p * std::polar (1.0, -w));
}

// Pole of a one-pole low-pass (1 - p) / (1 - p z^-1) whose magnitude equals that of the
// analog one-pole with this corner at `reference` Hz (by default the corner, the -3 dB point).
// Matching in the band that matters, rather than mapping the pole, keeps the response, and
// with it the decay of every partial, nearly independent of the sample rate.
double onePoleFor (double corner, double sampleRate, double reference = 0.0)
{
    const double f = reference > 0.0 ? std::min (reference, corner) : corner;
    const double m2 = 1.0 / (1.0 + (f / corner) * (f / corner)); // squared target magnitude
    const double c = std::cos (twoPi * f / sampleRate);
    const double a = 1.0 - m2, b = 1.0 - m2 * c;
    return a < 1.0e-12 ? 0.0 : (b - std::sqrt (std::max (0.0, b * b - a * a))) / a;
}

// Per-period loop gain that gives a 60 dB decay in `seconds` at frequency f.
double periodGain (double seconds, double f)
{
    return std::pow (10.0, -3.0 / (std::max (seconds, 1.0e-3) * f));
}

int nextPowerOfTwo (int n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}
} // namespace

void StringVoice::prepare (double rate, double lowestFrequency)
{
    sampleRate = rate;
    const int longestPeriod = static_cast<int> (std::ceil (rate / lowestFrequency)) + 8;
    const int size = nextPowerOfTwo (longestPeriod + 4);
    loop.assign (static_cast<size_t> (size), 0.0);
    history.assign (static_cast<size_t> (size), 0.0);
    mask = size - 1;
    // The longest excitation: a soft pulse, its low-pass tail, the pick comb and the pick noise.
    excitation.assign (static_cast<size_t> (0.05 * rate) + static_cast<size_t> (longestPeriod), 0.0);
    energyCoefficient = std::exp (-1.0 / (0.01 * rate));
    gainGlide = 1.0 - std::exp (-1.0 / (0.004 * rate));
    running = false;
}

void StringVoice::pluck (const Pluck& p, Random& random) noexcept
{
    frequency = std::clamp (p.frequency, 20.0, 0.2 * sampleRate);
    const double period = sampleRate / frequency;
    const double w0 = twoPi * frequency / sampleRate;

    // Loss: a one-pole low-pass per round trip, its gain set so the fundamental decays in the
    // requested time. The corner stops at 16 kHz (or 0.45 x the rate, if lower) so that high
    // notes sound the same at every common rate.
    const double corner = std::min ({ p.brightness * frequency, 16000.0, 0.45 * sampleRate });
    lossPole = onePoleFor (corner, sampleRate, 4000.0);
    const auto loss = onePole (lossPole, w0);
    gain = targetGain = std::min (periodGain (p.decaySeconds, frequency) / std::abs (loss), 0.99995);

    // Tuning: the integer delay and the allpass fraction make up what the loss and dispersion
    // filters leave of one period, all measured as phase delays at the fundamental.
    dispersionCoefficient = std::clamp (p.dispersion, 0.0, 0.6);
    const double remaining =
        period - phaseDelay (loss, w0) - 2.0 * phaseDelay (allpass (dispersionCoefficient, w0), w0);
    delay = std::max (1, static_cast<int> (std::floor (remaining - 0.5)));
    const double fraction = remaining - delay; // 0.5 .. 1.5
    double target = fraction;
    for (int iteration = 0; iteration < 4; ++iteration)
    {
        fractionCoefficient = (1.0 - target) / (1.0 + target);
        target += fraction - phaseDelay (allpass (fractionCoefficient, w0), w0);
    }
    fractionCoefficient = (1.0 - target) / (1.0 + target);

    std::fill (loop.begin(), loop.end(), 0.0);
    std::fill (history.begin(), history.end(), 0.0);
    fractionState = fractionLast = lossState = 0.0;
    for (auto& s : dispersionStages)
        s = {};
    write = 0;

    // Excitation: a raised-cosine pulse (narrow for a hard pick), rounded off above the first
    // harmonics by a one-pole low-pass (the plucked shape's 1/k spectrum), a short burst of pick
    // noise, then the pick-position comb: the string cannot move at harmonics whose node lies
    // under the pick.
    const double hardness = std::clamp (p.hardness, 0.0, 1.0);
    const int width = std::max (2, static_cast<int> (sampleRate * (0.001 - 0.0008 * hardness)));
    const double shapeCorner = frequency * (1.5 + 3.5 * hardness);
    const double shapePole = onePoleFor (shapeCorner, sampleRate);
    const double noiseDecay = std::exp (-1.0 / (0.0015 * sampleRate));
    // Pick noise: white noise band-passed between 700 Hz and 5 kHz, its per-sample level scaled
    // with the rate so that its spectral density (what is heard) does not change with it.
    const double noiseHigh = onePoleFor (5000.0, sampleRate), noiseLow = onePoleFor (700.0, sampleRate);
    const double noiseScale = std::sqrt (sampleRate / 48000.0);
    const double combDelay = std::clamp (p.pickPosition, 0.02, 0.5) * period;
    const int combWhole = static_cast<int> (combDelay);
    const double combFraction = combDelay - combWhole;

    const int capacity = static_cast<int> (excitation.size());
    const int shapeLength = std::min (capacity - combWhole - 2, width + static_cast<int> (0.02 * sampleRate));
    const double sign = p.upstroke ? -1.0 : 1.0;
    double shaped = 0.0, shapedPeak = 0.0;
    for (int n = 0; n < shapeLength; ++n)
    {
        const double pulse = n < width ? 0.5 * (1.0 - std::cos (twoPi * n / width)) : 0.0;
        shaped = shapePole * shaped + (1.0 - shapePole) * pulse;
        shapedPeak = std::max (shapedPeak, shaped);
        excitation[static_cast<size_t> (n)] = shaped;
    }
    // The pluck's strength does not depend on the pitch: the shaped pulse peaks at 1, then the
    // level and a little more for a harder attack.
    const double scale = sign * p.amplitude * (0.8 + 0.4 * hardness) / std::max (shapedPeak, 1.0e-9);
    double noiseEnvelope = 0.1 * (0.3 + hardness), upper = 0.0, lower = 0.0;
    for (int n = 0; n < shapeLength; ++n)
    {
        const double white = noiseScale * random.uniform (-1.0, 1.0);
        upper = noiseHigh * upper + (1.0 - noiseHigh) * white;
        lower = noiseLow * lower + (1.0 - noiseLow) * white;
        const double noise = noiseEnvelope * (upper - lower);
        noiseEnvelope *= noiseDecay;
        excitation[static_cast<size_t> (n)] = scale * (excitation[static_cast<size_t> (n)] + noise);
    }
    excitationLength = shapeLength + combWhole + 1;
    for (int n = shapeLength; n < excitationLength; ++n)
        excitation[static_cast<size_t> (n)] = 0.0;
    // In place from the end: e[n] - e[n - combDelay], linearly interpolated.
    for (int n = excitationLength - 1; n >= 0; --n)
    {
        const int i0 = n - combWhole;
        const double a = i0 >= 0 ? excitation[static_cast<size_t> (i0)] : 0.0;
        const double b = i0 - 1 >= 0 ? excitation[static_cast<size_t> (i0 - 1)] : 0.0;
        excitation[static_cast<size_t> (n)] -= a + combFraction * (b - a);
    }
    excitationPos = 0;

    pickupDelay = std::clamp (p.pickupPosition, 0.01, 0.5) * period;
    energy = 0.0;
    samplesSincePluck = 0;
    silenceCheckAfter = excitationLength + static_cast<int> (0.05 * sampleRate);
    running = true;
}

void StringVoice::damp (double seconds) noexcept
{
    const auto loss = onePole (lossPole, twoPi * frequency / sampleRate);
    targetGain = std::min (targetGain, periodGain (seconds, frequency) / std::abs (loss));
}

double StringVoice::readFractional (const std::vector<double>& ring, double delaySamples) const noexcept
{
    const int whole = static_cast<int> (delaySamples);
    const double fraction = delaySamples - whole;
    const double a = ring[static_cast<size_t> ((write - whole) & mask)];
    const double b = ring[static_cast<size_t> ((write - whole - 1) & mask)];
    return a + fraction * (b - a);
}

} // namespace digen
