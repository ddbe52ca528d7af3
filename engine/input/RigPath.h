#pragma once

#include "engine/core/Engine.h"

namespace fpAudio
{

class FactoryRigs;
class GuitarSynth;
class PedalBoard;

// Which of the three rigs a block's settings select.
enum class RigPath
{
    synth,  // the guitar synthesizer: amp 8 with the amplifier on, loaded capture or not
    neural, // a captured rig the bank can run for the tone, amplifier and main pedal type
    analog, // the analog amplifier models or the clean preamp
};

// The path for a block: the synthesizer first, then a captured rig when `rigs` can run it,
// else the analog path. A null `rigs` never selects the captured rig.
RigPath selectRigPath (const FactoryRigs* rigs, const Settings& settings, int tone) noexcept;

// Runs the selected rig over the buffer in place: synthStage, neuralRigStage or cleanStage
// with the same arguments. Blocks longer than the engine's prepared size run frame by frame.
// Audio-thread safe.
void runRigPath (Engine& engine, FactoryRigs* rigs, PedalBoard* board, GuitarSynth& synth,
                 juce::AudioBuffer<float>& buffer, const Settings& settings,
                 const SynthSettings& synthSettings, int tone) noexcept;

} // namespace fpAudio
