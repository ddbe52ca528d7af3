#pragma once

#include "engine/core/Settings.h"
#include "tools/digen/Take.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The reference take of a catalogue tone: the synthetic DI performance the tone generator
// renders for it, and that take played through the tone's rig as the learn renders a player's.
namespace digen
{

// The 10 s take the tone generator plays for tone `index` (its kind from the tone name, its
// pickup, dynamic and seed 1000 + index).
TakeSpec toneTakeSpec (int index);

// The take every tone's level trims are measured on (svtool levels): one performance for all
// tones (mixed playing at mf, bridge pickup, 10 s at 48 kHz, seed 1), so that tones trimmed to
// the target play equally loud for one and the same playing, whatever their part.
TakeSpec levelTakeSpec();

// The take (mono, copied to both channels) run through the rig the settings select, block by
// block with the tone's preset transpose, before the post-amplifier stage; the synth rig plays
// `voice`. Message or analysis thread: builds its own engine and captured rigs.
juce::AudioBuffer<float> renderToneRig (int index, const std::vector<float>& take, const fpAudio::Settings& s,
                                        double sampleRate, int blockSize,
                                        const fpAudio::SynthSettings& voice);

} // namespace digen
