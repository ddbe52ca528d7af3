#pragma once

#include <cmath>

namespace fpAudio
{

// One second-order section in transposed direct form II, double precision, coefficients
// normalised so that a0 = 1. A default section passes its input unchanged. The designers write
// only the five coefficients and leave the state alone, so a running section can be re-designed
// (as the engine stages do every 32 samples while a control glides) without a click; reset() is
// the only operation that clears the state.
//
// Every designer guards its frequency the same way: below 10 Hz it designs at 10 Hz, otherwise at
// min(frequency, 0.45 x sampleRate). The quality factor and the sample rate are used as given.
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double z1 = 0.0;
    double z2 = 0.0;

    // Peaking equaliser (cookbook), gain in dB.
    void peak (double sampleRate, double frequency, double q, double gainDb) noexcept;
    // Second-order low-pass (cookbook).
    void lowpass (double sampleRate, double frequency, double q) noexcept;
    // Second-order high-pass (cookbook).
    void highpass (double sampleRate, double frequency, double q) noexcept;

    // Linear magnitude of the response at a frequency in Hz. Any thread.
    double magnitude (double frequency, double sampleRate) const noexcept;

    // Filters one sample and advances the state. Audio-thread safe.
    inline double process (double x) noexcept
    {
        const double y = mulAdd (b0, x, z1);
        z1 = mulAdd (b1, x, mulAdd (-a1, y, z2));
        z2 = mulAdd (b2, x, -a2 * y);
        return y;
    }

    void reset() noexcept { z1 = z2 = 0.0; }

private:
    // a * b + c, fused into one rounding where the processor has a fused multiply-add
    // instruction; elsewhere a plain multiply and add (a software fma would be far slower).
    static inline double mulAdd (double a, double b, double c) noexcept
    {
#if defined(__FMA__) || defined(__ARM_FEATURE_FMA) || defined(__aarch64__)
        return std::fma (a, b, c);
#else
        return a * b + c;
#endif
    }
};

} // namespace fpAudio
