#pragma once

#include "engine/core/Engine.h"

namespace fpAudio
{

class FactoryRigs;
class PedalBoard;

// Whether the block runs the captured (neural) rig: the amplifier is on and the bank can run the
// captured chain for the tone, amplifier and main pedal type.
bool neuralRigSelected (const FactoryRigs& rigs, const Settings& settings, int tone) noexcept;

// True when the settings ask for a captured amplifier (1..7) whose capture is not loaded: the
// block then falls back to the analog path (which has no voicing for amps 5 to 7), and whoever
// shows the status can say that the captured rig is missing.
bool capturedRigMissing (const FactoryRigs& rigs, const Settings& settings, int tone) noexcept;

// The captured rig for one block, in place: the gate (measured with the input high-pass), the
// wah, the input gain, the captured main pedal, the pedal controls, the pedal board, the amp-input
// high-pass, the captured amplifier (gain dbToGain(12 * (drive - 0.5)), no pedal), the tone
// shaping, the cabinet (unless the capture is a full rig with its own: amps 2, 5, 6 and 11) and the
// gate gains. A null `board` skips the pedal board. Blocks longer than the engine's prepared size
// run frame by frame. Audio-thread safe.
void neuralRigStage (Engine& engine, FactoryRigs& rigs, PedalBoard* board, juce::AudioBuffer<float>& buffer,
                     const Settings& settings, int tone) noexcept;

} // namespace fpAudio
