#pragma once

#include "engine/core/Engine.h"

namespace fpAudio
{

class FactoryRigs;
class GuitarSynth;
class PedalBoard;

// The whole analog or clean-preamp rig for one block, in place. With the amplifier off and a
// clean gain above 0 dB it runs the clean preamp (gate with input high-pass, wah, input gain,
// the main pedal, the pedal board, the tone shaping, the cabinet, the bandwidth low-pass and
// the clean gain); otherwise the main pedal and the pedal board feed the analog amplifier path
// (Engine::beforeMatch). `tone` is the current tone index, handed to the captured pedal models.
// Blocks longer than the engine's prepared size are run frame by frame. A null `rigs` or `board`
// skips the captured pedal or the pedal board (offline renders that have neither). Audio-thread
// safe.
void cleanStage (Engine& engine, FactoryRigs* rigs, PedalBoard* board, juce::AudioBuffer<float>& buffer,
                 const Settings& settings, int tone) noexcept;

// The guitar-synthesizer rig (amp 8 with the amplifier on) for one block, in place: the input
// gain, the wah, the main pedal, the pedal board, then the synthesizer voice in place of the
// amplifier. Blocks longer than the engine's prepared size are run frame by frame. A null `rigs`
// or `board` skips the captured pedal or the pedal board. Audio-thread safe.
void synthStage (Engine& engine, FactoryRigs* rigs, PedalBoard* board, GuitarSynth& synth,
                 juce::AudioBuffer<float>& buffer, const Settings& settings,
                 const SynthSettings& synthSettings, int tone) noexcept;

} // namespace fpAudio
