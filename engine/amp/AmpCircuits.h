#pragma once

#include "engine/amp/TriodeCurve.h"

#include <array>

namespace fpAudio
{

// The six triode stages an amplifier model chooses from, with the corners of the coupling
// high-pass and the stage's treble roll-off.
struct AmpStageCircuit
{
    TriodeCircuit triode;
    double highPassHz;
    double lowPassHz;
};

inline constexpr int ampStageCount = 6;

inline const std::array<AmpStageCircuit, ampStageCount>& ampStageCircuits()
{
    static const std::array<AmpStageCircuit, ampStageCount> stages{ {
        { { 220000.0, 1820.0, true }, 12.0, 14000.0 },
        { { 100000.0, 1820.0, true }, 22.0, 10000.0 },
        { { 100000.0, 39000.0, false }, 70.0, 7500.0 },
        { { 220000.0, 1820.0, true }, 35.0, 10000.0 },
        { { 220000.0, 2200.0, false }, 22.0, 9000.0 },
        { { 100000.0, 2200.0, false }, 22.0, 12000.0 },
    } };
    return stages;
}

} // namespace fpAudio
