#pragma once

#include "engine/core/Ramp.h"
#include "engine/pitch/PitchShifter.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace svTools
{

// The octave pedal: the input blended with a copy shifted up an octave and a copy shifted down
// an octave, each level gliding on a 20 ms ramp (starting at up 0, down 0, dry 1).
//
// prepare() allocates; reset() and process() do not and are audio-thread safe.
class OctaveBlend
{
public:
    void prepare (double sampleRate, int blockSize);

    // Clears both shifters' rings and taps; the next block's levels start on their targets
    // instead of gliding from the previous ones.
    void reset() noexcept;

    // In place on the first two channels: up · (x an octave up) + dry · x + down · (x an octave
    // down), the levels clamped to 0..1. Blocks longer than the prepared size run in pieces.
    void process (juce::AudioBuffer<float>& buffer, float up, float down, float dry) noexcept;

private:
    void processPiece (juce::AudioBuffer<float>& buffer, float up, float down, float dry) noexcept;

    PitchShifter upShifter, downShifter;
    juce::AudioBuffer<float> upWork, downWork;
    fpAudio::Ramp upLevel, downLevel, dryLevel;
    int maxBlock = 0;
    bool jumpToTargets = false;
};

} // namespace svTools
