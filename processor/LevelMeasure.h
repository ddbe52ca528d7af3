#pragma once

#include "engine/core/BandGrid.h"
#include "engine/core/Settings.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// The output-level measurement of a rendered take: how far the tone's output must move so that
// the take sits at the loudness target without pushing its peak past the tone family's ceiling.
namespace fpAudio
{

// The loudness target (dB) that trims aim at when no calibration says otherwise.
constexpr float defaultLevelTargetDb = -42.0f;

// The loudness target of a calibration document ("targetDb"): the file's value when it is a
// finite number within -70..-30, else defaultLevelTargetDb. Text that is not a JSON object (or
// that the bounded reader refuses) gives the default too. Any thread.
float levelTargetDbFromJson (const juce::String& json);

// What the measurement needs to know besides the take.
struct LevelMeasureSetup
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    juce::String referenceId;              // the current tone's reference id (selects the ceiling)
    float targetDb = defaultLevelTargetDb; // dB
};

// The highest peak level (dB, in the measurement's +24 dB frame) a tone of this reference id
// may reach: -25 for "LibraryV2_" and "DIFit_", -33 for "YouthfireV2_", else -27.
float levelCeilingDb (const juce::String& referenceId);

// The trim (dB) that brings `take` (already rendered through the rig, before the post stage) to
// the target: it is run through a fresh engine's post stage at -48 dB output with no tone trim,
// the loudness is gated at 30 dB under the loudest 0.3 s window from 0.5 s on, and the trim is
// held under the headroom to the ceiling, then clamped to -60..72 dB for "DIFit_" tones and
// -30..18 dB for the others. Not a number when the take is shorter than 0.75 s, silent, or its
// output peak reaches 0.979; `headroomDb`, when given, receives the headroom whenever the take
// could be measured. Builds its own engine and sleeps 100 ms: the analysis thread only.
float measureToneLevelTrim (const juce::AudioBuffer<float>& take, Settings settings,
                            const CorrectionCurves& curves, bool applyMatch, const LevelMeasureSetup& setup,
                            float* headroomDb = nullptr);

} // namespace fpAudio
