#pragma once

#include "processor/LevelTable.h"

// The rules that turn a tone's calibration, the last match's level measurements and the
// player's controls into the output trim every block uses.
namespace toneLibrary
{

struct LevelTrimInputs
{
    bool ampMode = false;
    int tone = 0;
    bool matched = false;                         // a match is applied
    bool levelTrimValid = false;                  // the match's level measurements are valid
    bool levelMatching = true;                    // the user's level-matching switch
    float amount = 1.0f;                          // "amount"
    float doublerAdditive = 0.0f, doubler = 0.0f; // "doublerAdditive", "doubler"
    float output = -9.0f, input = 0.0f;           // "output", "input" (dB)
    float measuredRawTrimDb = 0.0f, measuredMatchedTrimDb = 0.0f;
    float rawHeadroomDb = 0.0f, matchedHeadroomDb = 0.0f;
};

// The tone's trim before the companion-double and DI listening compensations (dB). 0 in amp
// mode and for a tone the library does not list. Allocation-free.
float uncompensatedToneLevelTrimDb (const LevelTable& table, const LevelTrimInputs& in) noexcept;

// The trim every snapshot uses (dB). Allocation-free: the audio thread calls it every block.
float toneLevelTrimDb (const LevelTable& table, const LevelTrimInputs& in) noexcept;

} // namespace toneLibrary
