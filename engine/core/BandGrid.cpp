/*
 * Spaces band centres by equal frequency ratios, from 60 Hz up to 12000 Hz.
 */
#include "engine/core/BandGrid.h"

#include <cmath>

namespace fpAudio
{

float bandFrequency (int i) noexcept
{
    return 60.0f * std::pow (200.0f, static_cast<float> (i) / 127.0f);
}

float eqFrequency (int i) noexcept
{
    return 60.0f * std::pow (200.0f, static_cast<float> (i) / 39.0f);
}

} // namespace fpAudio
