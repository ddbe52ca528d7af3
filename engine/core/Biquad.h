#pragma once

namespace fpAudio
{

// One second-order section in transposed direct form II, double precision, coefficients
// normalised so that a0 = 1. The designers write only the five coefficients and leave the
// state alone, so a running section can be re-designed without a click; reset() is the only
// operation that clears the state.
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

    // Linear magnitude of the response at a frequency in Hz.
    double magnitude (double frequency, double sampleRate) const noexcept;

    // Filters one sample and advances the state. Audio-thread safe.
    inline double process (double x) noexcept
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void reset() noexcept { z1 = z2 = 0.0; }
};

} // namespace fpAudio
