#pragma once

#include "engine/core/Settings.h"
#include "processor/SettingsSnapshot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// A catalogue tone as loading it sets the rig, for the offline measurements of the level
// calibration: its parameter values, their song-mode settings and the render of a take through
// that rig.
namespace digen
{

// The parameter values a fresh processor holds after `loadTone (index)`, without the tone's
// reverb companion (the companion's additive double is measured on its own and trimmed by its own
// row). Builds a processor: one thread at a time, the message thread where there is one.
fpAudio::ParameterValues loadedToneValues (int index);

// The song-mode settings of `values` for tone `index` with the tone trim `toneTrimDb`.
fpAudio::Settings loadedToneSettings (int index, const fpAudio::ParameterValues& values, float toneTrimDb);

// The take (mono) through the rig of `values`, before the post-amplifier stage.
juce::AudioBuffer<float> renderLoadedTone (int index, const std::vector<float>& take,
                                           const fpAudio::ParameterValues& values, double sampleRate,
                                           int blockSize);

} // namespace digen
