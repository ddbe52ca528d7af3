/*
 * Computes filter coefficients from frequency, quality factor and gain, and evaluates the
 * resulting response. The designers share trigFor, which guards the frequency first, and divide
 * through by d, the unnormalised a0.
 */
#include "engine/core/Biquad.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace fpAudio
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

// Frequencies below 10 Hz design at 10 Hz; everything else is capped at 0.45 x the rate.
double guardedFrequency (double sampleRate, double frequency) noexcept
{
    // At 44100 Hz the cap is 19845 Hz, which stays below half the rate.
    return frequency < 10.0 ? 10.0 : std::min (frequency, 0.45 * sampleRate);
}

struct Trig
{
    double c, alpha;
};

Trig trigFor (double sampleRate, double frequency, double q) noexcept
{
    const double w = twoPi * guardedFrequency (sampleRate, frequency) / sampleRate;
    return { std::cos (w), std::sin (w) / (2.0 * q) };
}
} // namespace

void Biquad::peak (double sampleRate, double frequency, double q, double gainDb) noexcept
{
    const auto t = trigFor (sampleRate, frequency, q);
    // Dividing by 40 makes A the square root of the linear gain, as the centre gain is A * A. At 0
    // dB, A is 1 and numerator equals denominator.
    const double A = std::pow (10.0, gainDb / 40.0);
    const double d = 1.0 + t.alpha / A;
    b0 = (1.0 + t.alpha * A) / d;
    b1 = -2.0 * t.c / d;
    b2 = (1.0 - t.alpha * A) / d;
    a1 = -2.0 * t.c / d;
    a2 = (1.0 - t.alpha / A) / d;
}

void Biquad::lowpass (double sampleRate, double frequency, double q) noexcept
{
    const auto t = trigFor (sampleRate, frequency, q);
    const double d = 1.0 + t.alpha;
    // The b terms sum to the same value as the denominator at 0 Hz, giving unity gain there.
    b0 = (1.0 - t.c) / 2.0 / d;
    b1 = (1.0 - t.c) / d;
    b2 = (1.0 - t.c) / 2.0 / d;
    a1 = -2.0 * t.c / d;
    a2 = (1.0 - t.alpha) / d;
}

void Biquad::highpass (double sampleRate, double frequency, double q) noexcept
{
    const auto t = trigFor (sampleRate, frequency, q);
    const double d = 1.0 + t.alpha;
    // Here the b terms sum to zero, which blocks 0 Hz.
    b0 = (1.0 + t.c) / 2.0 / d;
    b1 = -(1.0 + t.c) / d;
    b2 = (1.0 + t.c) / 2.0 / d;
    a1 = -2.0 * t.c / d;
    a2 = (1.0 - t.alpha) / d;
}

double Biquad::magnitude (double frequency, double sampleRate) const noexcept
{
    // At 0 Hz, z = 1 and the response is the ratio of the coefficient sums.
    if (frequency == 0.0)
        return std::abs ((b0 + b1 + b2) / (1.0 + a1 + a2));

    const double w = twoPi * frequency / sampleRate;
    // The negative angle makes z the one-sample delay.
    const std::complex<double> z = std::polar (1.0, -w);
    const std::complex<double> h = (b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z);
    return std::hypot (h.real(), h.imag());
}

} // namespace fpAudio
