#pragma once

#include "tools/digen/Random.h"

#include <string>
#include <vector>

namespace digen
{

// What a take plays.
enum class TakeKind
{
    note,   // one sustained note at a given pitch
    notes,  // single-note lines
    chords, // strummed open and barre chords
    mutes,  // palm-muted riffs on the low strings
    mixed   // sections of the three above
};

// How hard it is played.
enum class Dynamic
{
    pp,
    p,
    mp,
    mf,
    f,
    ff
};

// One string struck at a time, held until `release` (seconds).
struct NoteEvent
{
    double time = 0.0;
    double release = 0.0;
    int string = 0;         // 0 = low E .. 5 = high E
    double frequency = 0.0; // Hz
    double velocity = 1.0;  // 0..1, relative to the take's dynamic
    bool muted = false;     // palm mute
    bool upstroke = false;
};

struct PerformanceSpec
{
    TakeKind kind = TakeKind::mixed;
    Dynamic level = Dynamic::mf;
    double seconds = 10.0;
    std::uint64_t seed = 1;
    double tempo = 0.0;     // beats per minute; 0 chooses one from the seed (84..140)
    double notePitch = 110; // Hz, for TakeKind::note
};

// Standard tuning, low E to high E.
double openStringFrequency (int string) noexcept;

// The score of a take: events sorted by time, all starting before spec.seconds.
std::vector<NoteEvent> perform (const PerformanceSpec& spec);

// Names as the command line spells them ("note", "notes", "chords", "mutes", "mixed";
// "pp" .. "ff"). The parsers return false for an unknown name.
const char* kindName (TakeKind kind) noexcept;
const char* dynamicName (Dynamic level) noexcept;
bool parseKind (const std::string& name, TakeKind& kind) noexcept;
bool parseDynamic (const std::string& name, Dynamic& level) noexcept;

} // namespace digen
