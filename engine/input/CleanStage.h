#pragma once

#include "engine/core/Engine.h"

namespace fpAudio
{

class FactoryRigs;
class GuitarSynth;
class PedalBoard;

// The captured main pedal: for pedal types 1, 4 and 5 with the pedal on, the bank's pedal model
// with input gain dbToGain(12 * (pedalDrive - 0.5)), output gain 1 and the tone index. A null
// bank, or a capture that is not loaded, leaves the block alone. Audio-thread safe.
void runCapturedMainPedal (FactoryRigs* rigs, juce::AudioBuffer<float>& buffer, const Settings& s,
                           int tone) noexcept;

// Runs `frame` over the buffer in frames of at most the engine's prepared size, with denormals
// off; an engine that is not prepared (or a buffer without channels) gives silence.
template <typename Frame>
void forEachRigFrame (Engine& engine, juce::AudioBuffer<float>& buffer, Frame&& frame) noexcept
{
    if (engine.maximumBlockSize() <= 0 || buffer.getNumChannels() == 0)
    {
        buffer.clear();
        return;
    }
    juce::ScopedNoDenormals noDenormals;
    engine.forEachFrame (buffer, frame);
}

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
