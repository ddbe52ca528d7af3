#pragma once

#include <cmath>

namespace fpAudio
{

// The pedal types of a board slot's "Type" (and of the main pedal's "pedal" choice).
namespace pedalType
{
constexpr int empty = 0;
constexpr int drive = 1;      // captured overdrive
constexpr int boost = 2;      // tight high-pass and level
constexpr int wah = 3;        // swept peak at the slot's position
constexpr int leadBoostA = 4; // captured lead boost, then the tone peaks
constexpr int leadBoostB = 5; // captured lead boost, then the tone peaks
constexpr int compressor = 6;
constexpr int octave = 7;

// Whether the type runs a captured pedal model.
constexpr bool isCaptured (int type) noexcept
{
    return type == drive || type == leadBoostA || type == leadBoostB;
}
} // namespace pedalType

// The wah's centre: 350 Hz at position 0 to 2200 Hz at position 1, exponentially.
inline double wahFrequency (float position) noexcept
{
    return 350.0 * std::pow (44.0 / 7.0, static_cast<double> (position));
}

} // namespace fpAudio
