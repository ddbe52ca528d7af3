#pragma once

#include "tools/digen/Performance.h"

#include <vector>

namespace digen
{

enum class PickupPosition
{
    bridge,
    neck
};

struct GuitarSpec
{
    double sampleRate = 48000.0;
    Dynamic level = Dynamic::mf;
    PickupPosition pickup = PickupPosition::bridge;
    std::uint64_t seed = 1; // pick noise, small per-pluck variations, the noise floor
};

// Plays a score on a six-string solid-body electric guitar with a passive magnetic pickup and
// returns `seconds` of the mono DI signal (full scale = 1).
std::vector<float> playGuitar (const std::vector<NoteEvent>& score, double seconds, const GuitarSpec& spec);

const char* pickupName (PickupPosition pickup) noexcept;
bool parsePickup (const std::string& name, PickupPosition& pickup) noexcept;

} // namespace digen
