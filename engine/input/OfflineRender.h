#pragma once

#include "engine/core/Settings.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace fpAudio
{

class FactoryRigs;
class PedalBoard;

// Renders the first `length` samples of `buffer` in place through the rig the settings select,
// as the live road would: block by block on a fresh engine, synthesizer and pitch shifter of its
// own, with the tone's preset transpose. `rigs` and `board` (either may be null) belong to the
// caller and must already be prepared for the rate and block size. Allocates: offline renders
// only (the learn analysis, the level calibration), never the audio thread.
void renderRigOffline (juce::AudioBuffer<float>& buffer, int length, const Settings& settings,
                       const SynthSettings& synthSettings, FactoryRigs* rigs, PedalBoard* board, int tone,
                       int transpose, double sampleRate, int blockSize);

} // namespace fpAudio
