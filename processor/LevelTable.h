#pragma once

#include "processor/ToneRecord.h"

#include <juce_core/juce_core.h>

#include <array>

// The per-tone level calibration: the trims that even out the loudness of the catalogue's tones,
// read from three embedded calibration documents.
namespace toneLibrary
{

// One tone's calibration (all zero for a tone no document calibrates).
struct ToneLevel
{
    float rawTrimDb = 0.0f;              // trim without a match
    float matchedTrimDb = 0.0f;          // trim with the reference match applied
    float referenceEqGainDb = 0.0f;      // the reference match's own gain change
    bool hasReferenceEqGain = false;     // the calibration gave that gain
    float alwaysTrimDb = 0.0f;           // safety trim, whatever the level matching
    float playbackBoostDb = 0.0f;        // "LibraryV2_" tones only
    float unlearnedCeilingTrimDb = 0.0f; // "LibraryV2_" tones only: ceiling before a learn
    bool diFit = false;                  // the reference id begins "DIFit_" (with an accepted row)
    float companionMix = 0.0f;           // 0..1
    float outputSafetyDb = 0.0f;         // -12..0
    float outputLiftDb = 0.0f;           // DI listening lift
    float songPeakAtOutputZeroDb = 0.0f;
};

struct LevelTable
{
    float targetDb = -42.0f; // the loudness target, dB
    std::array<ToneLevel, catalogueSize> tones{};
};

// Builds the table from the texts of "ToneLevelTrims.json", "ReverbCompanions.json" and
// "DIListeningLevels.json". Rows that do not fit the catalogue or carry values outside their
// ranges are ignored; a text that is not a JSON object (or that the bounded reader refuses)
// contributes nothing. Never throws. Any thread.
LevelTable buildLevelTable (const juce::String& trims, const juce::String& companions,
                            const juce::String& listening);

// The table of the embedded documents, built on the first call (thread-safe) and kept until exit.
const LevelTable& levelTable();

// The table's matched trim when `matched`, else its raw trim; 0 outside 0..230.
float baseToneLevelTrimDb (int tone, bool matched);

} // namespace toneLibrary
