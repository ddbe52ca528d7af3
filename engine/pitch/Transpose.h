#pragma once

#include "engine/pitch/PitchShifter.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace svTools
{

// The live transpose of a block by whole semitones. 0 switches the shifter off and leaves the
// audio as it is (no delay); any other amount is clamped to -12..12 and shifts, after clearing
// the shifter's rings and taps when it was off, so nothing from before the pause sounds again.
// `active` is the caller's flag for whether the shifter is running. Audio-thread safe.
void applyTranspose (PitchShifter& shifter, bool& active, juce::AudioBuffer<float>& buffer, int numSamples,
                     int semitones) noexcept;

} // namespace svTools
