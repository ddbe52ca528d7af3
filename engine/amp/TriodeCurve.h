#pragma once

#include <array>
#include <memory>

namespace fpAudio
{

// The circuit of one triode gain stage: a 300 V supply feeding the plate through a plate
// resistor, and a cathode resistor that is either bypassed (fixed bias) or not (local
// feedback through the cathode voltage).
struct TriodeCircuit
{
    double plateResistor = 100000.0; // ohms
    double cathodeResistor = 1820.0; // ohms
    bool cathodeBypassed = true;

    bool operator== (const TriodeCircuit& other) const noexcept
    {
        return plateResistor == other.plateResistor && cathodeResistor == other.cathodeResistor
               && cathodeBypassed == other.cathodeBypassed;
    }
};

// The tabulated transfer curve of one triode stage: the plate-voltage swing about the quiescent
// plate voltage for grid voltages from -24 V to +24 V. It depends only on the circuit, never on
// the sample rate, so one immutable curve serves every stage and every sample rate.
struct TriodeCurve
{
    static constexpr int points = 4097;
    static constexpr double gridMin = -24.0; // volts at point 0
    static constexpr double gridSpan = 48.0; // volts from point 0 to the last point
    static constexpr double supply = 300.0;  // volts

    TriodeCircuit circuit{};
    double bias = 0.0;                 // cathode voltage at zero grid (volts)
    double quiescentPlate = 0.0;       // plate voltage at zero grid (volts)
    std::array<float, points> swing{}; // plate voltage minus the quiescent plate voltage

    // Grid voltage of table point i.
    static double gridAt (int i) noexcept { return i * (gridSpan / (points - 1)) + gridMin; }
};

namespace triode
{
// Plate current in amperes for grid-to-cathode and plate-to-cathode voltages in volts.
double plateCurrent (double gridToCathode, double plateToCathode) noexcept;

// Plate voltage at which the load line meets the triode equation, by 48 halvings of
// [0, 300] V. The cathode sits at `fixedBias` when the cathode is bypassed and at I * Rk
// otherwise.
double solvePlate (double grid, const TriodeCircuit& circuit, double fixedBias) noexcept;

// Builds the curve of a circuit from scratch (tens of milliseconds for a whole amplifier).
TriodeCurve buildCurve (const TriodeCircuit& circuit);

// The curve of a circuit, shared. The circuits of the amplifier stages are built once per
// process, on first use, and kept immutable until exit; any thread may call this at once
// (the first caller builds, the others wait for it). A circuit outside that set gets a curve
// of its own, built on the spot. Never call from the audio thread.
std::shared_ptr<const TriodeCurve> sharedCurve (const TriodeCircuit& circuit);

// A curve that is zero everywhere: what an unprepared stage reads, so it outputs silence.
std::shared_ptr<const TriodeCurve> silentCurve();
} // namespace triode

} // namespace fpAudio
