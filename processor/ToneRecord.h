#pragma once

#include "engine/analysis/Profile.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// One catalogue tone: the guitar part of a song, its reference profile (an embedded JSON
// resource) and the starting point of its rig. Plain data; every pointer refers to constant data
// compiled into the program.
struct ToneRecord
{
    const char* name;    // UTF-8: the tone's part of the song, unique within its song
    const char* song;    // UTF-8: the song text
    const char* profile; // the embedded profile JSON's bytes, not zero-terminated
    std::int32_t profileSize;
    std::int32_t amp; // "amp" choice (one record holds 11, clamped by the parameter)
    std::int32_t cab;
    std::int32_t pedal; // main pedal type, 0 = empty
    float drive;
    float pedalDrive, pedalLevel, bass, middle, treble, presence, resonance, master;
    float delay;                  // delay mix
    float time;                   // delay time, ms
    float reverb;                 // reverb mix
    float doubler;                // doubler mix
    std::int32_t listing;         // 0 and 3 list the tone; 1, 2 and 4 hide it
    std::int32_t presetTranspose; // semitones added to the player's transpose in song mode
    bool levelCeiling;            // the level trim may only lower the output
};

// The catalogue's records and the lookups built on them. Read-only after start-up: any thread,
// no locks.
namespace toneLibrary
{

constexpr int catalogueSize = 231;

// `index` clamped to 0..230.
int clampTone (int index) noexcept;
const ToneRecord& toneRecord (int index) noexcept; // clamped

// The tone's reference profile, named by the record's name; invalid when its JSON is not a
// profile (callers test `valid`).
fpAudio::Profile profileForTone (int index);

// The original file name, without its extension, of the embedded resource whose bytes are exactly
// `data` (the same pointer and size); empty when no resource is.
juce::String referenceIdOf (const char* data, int size);

// Whether the reference id of `record` begins with `prefix`. Allocation-free, for the audio
// thread's per-block snapshot.
bool referenceIdBeginsWith (const ToneRecord& record, const char* prefix) noexcept;

// The name the library shows for a tone of `song` named `name` with reference id `referenceId`.
juce::String displayName (const juce::String& name, const juce::String& song,
                          const juce::String& referenceId);

// The first listed tone in index order, or -1 when none is listed.
int firstListedTone() noexcept;

} // namespace toneLibrary
