#pragma once

#include <cstdint>

// The per-tone effect table: the delay, room and chorus settings of the tones whose song part asks
// for other values than the defaults. Constant data compiled into the program; any thread.
namespace toneLibrary
{

// One row, applying to the catalogue record of the same tone name and song (UTF-8).
struct ToneEffects
{
    const char* name;
    const char* song;
    float delayFeedback;
    float delayTone;
    std::int32_t delayMode;
    std::int32_t roomIr;
    float chorusMix;
    float chorusRate;
    float chorusDepth;
};

// The settings of a tone without a row.
inline constexpr ToneEffects defaultToneEffects{ nullptr, nullptr, 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f };

// The rows, generated with the catalogue by tools/tonegen, in the table's order; where a tone has
// more than one, the last wins.
inline constexpr ToneEffects toneEffectRows[] = {
#include "processor/ToneEffectTable.inc"
};

} // namespace toneLibrary
