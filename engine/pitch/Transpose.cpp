/*
 * Maps a semitone amount onto a PitchShifter: zero returns before any processing, and the first
 * nonzero block after that resets the shifter before process() runs.
 */
#include "engine/pitch/Transpose.h"

#include <algorithm>

namespace svTools
{
void applyTranspose (PitchShifter& shifter, bool& active, juce::AudioBuffer<float>& buffer, int numSamples,
                     int semitones) noexcept
{
    if (semitones == 0)
    {
        active = false;
        return;
    }
    if (!active)
    {
        shifter.reset();
        active = true;
    }
    shifter.process (buffer, numSamples, static_cast<float> (std::clamp (semitones, -12, 12)));
}
} // namespace svTools
