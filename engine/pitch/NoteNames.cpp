/*
 * Converts a frequency to its nearest note and cents, and a note to text.
 */
#include "engine/pitch/NoteNames.h"

#include <cmath>

namespace svTools
{
NoteReading nearestNote (double frequency) noexcept
{
    if (!std::isfinite (frequency) || frequency <= 0.0)
        return {};
    // 450 Hz gives about 69.39: note 69, 39 cents sharp.
    const double m = 69.0 + 12.0 * std::log2 (frequency / 440.0);
    const double nearest = std::nearbyint (m);
    return { static_cast<int> (nearest), static_cast<float> ((m - nearest) * 100.0) };
}

std::string noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Catches the -1 of an empty reading, whose remainder would index before the table.
    if (note < 0)
        return "-";
    return std::string (names[note % 12]) + std::to_string (note / 12 - 1);
}
} // namespace svTools
