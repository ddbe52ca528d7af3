#pragma once

#include <string>

namespace svTools
{

// A frequency as the nearest equal-tempered note (MIDI number, A4 = 69 = 440 Hz) and the
// offset from it in cents, -50..50. A half-way value goes to the even note.
struct NoteReading
{
    int note = -1;
    float cents = 0.0f;
};

// The reading of a frequency in Hz; a frequency that is not positive and finite gives note -1.
NoteReading nearestNote (double frequency) noexcept;

// "C4", "A#2", ...: the pitch class of the note followed by its octave (note / 12 - 1).
std::string noteName (int note);

} // namespace svTools
