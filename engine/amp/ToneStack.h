#pragma once

#include <array>

namespace fpAudio
{

// The passive treble/middle/bass tone stack, solved as its circuit. The input drives the
// treble capacitor C1 into the top of the treble potentiometer and, through the slope resistor,
// a node feeding C2 (to the treble pot's bottom, which is also the bass pot's top) and C3 (to
// the junction of the bass and middle pots); the middle pot goes to ground; the output is the
// treble wiper, loaded by 1 megohm. Each capacitor is a trapezoidal companion (a conductance
// in parallel with a history current), so the response is the circuit's under the bilinear
// transform. A plain value type.
class ToneStack
{
public:
    static constexpr double c1 = 470e-12;    // treble capacitor (farads)
    static constexpr double c2 = 22e-9;      // bass capacitor
    static constexpr double c3 = 22e-9;      // middle capacitor
    static constexpr double slope = 47000.0; // slope resistor (ohms)
    static constexpr double load = 1.0e-6;   // output load (siemens)

    // Potentiometer resistances in ohms for knob positions 0..1.
    static double trebleUpper (double treble) noexcept { return 100.0 + 249800.0 * (1.0 - treble); }
    static double trebleLower (double treble) noexcept { return 100.0 + 249800.0 * treble; }
    static double bassResistance (double bass) noexcept { return 1000.0 + 999000.0 * bass * bass; }
    static double middleResistance (double middle) noexcept { return 100.0 + 49900.0 * middle; }

    // Stores the rate, clears the capacitor histories and configures all knobs at 0.5.
    void prepare (double sampleRate);

    // Solves the nodal system for knob positions 0..1 (clamped). Keeps the histories, so the
    // knobs can move while audio runs. Allocation-free; costs a 5 x 5 inversion.
    void configure (float bass, float middle, float treble) noexcept;

    // Clears the capacitor histories.
    void reset() noexcept { h = { 0.0, 0.0, 0.0 }; }

    // One sample. Audio-thread safe.
    inline float process (float input) noexcept { return static_cast<float> (processSample (input)); }

    // The same in double precision.
    inline double processSample (double x) noexcept
    {
        const double out = dot (outputRow, x);
        const double v1 = dot (capacitorRows[0], x);
        const double v2 = dot (capacitorRows[1], x);
        const double v3 = dot (capacitorRows[2], x);
        h[0] = 2.0 * g[0] * v1 - h[0];
        h[1] = 2.0 * g[1] * v2 - h[1];
        h[2] = 2.0 * g[2] * v3 - h[2];
        return out;
    }

private:
    friend class TubeAmplifierPair; // runs this design two channels at a time

    // A linear row over (input, h1, h2, h3).
    using Row = std::array<double, 4>;

    inline double dot (const Row& r, double x) const noexcept
    {
        // The history part does not depend on x, so it is summed off the sample's critical path.
        return r[0] * x + (r[1] * h[0] + r[2] * h[1] + r[3] * h[2]);
    }

    double sampleRate = 44100.0;
    Row outputRow{};                    // wiper voltage
    std::array<Row, 3> capacitorRows{}; // voltage across C1, C2, C3
    std::array<double, 3> h{};          // history currents
    std::array<double, 3> g{};          // companion conductances 2 * rate * C
};

} // namespace fpAudio
