#pragma once

#include "engine/core/BandGrid.h"
#include "engine/core/Settings.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// The output-level measurement of a rendered take: how far the tone's output must move so that
// the take sits at the loudness target without pushing its peak past the tone family's ceiling.
namespace fpAudio
{
class Engine;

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

// A take (the rig's output, before the post stage) played through `engine`'s post stage block by
// block, read as the level trims read it: 0.3 s windows from 0.5 s on, gated to those within
// 30 dB of the loudest. The engine is prepared at `sampleRate` and `blockSize` and warmed up by
// the caller. Any thread that owns the engine.
struct PostStageReading
{
    double peak = 0.0;        // highest absolute sample over both channels, from the start
    double gatedEnergy = 0.0; // sum of squares over both channels of the gated windows
    double gatedCount = 0.0;  // samples per channel in the gated windows
    double midEnergy = 0.0;   // sum of ((L + R) / 2)^2 from 0.5 s on
    double sideEnergy = 0.0;  // sum of ((L - R) / 2)^2 from 0.5 s on
};
PostStageReading readPostStage (Engine& engine, const juce::AudioBuffer<float>& take,
                                const Settings& settings, const CorrectionCurves& curves, bool applyMatch,
                                double sampleRate, int blockSize);

// `trimDb` within the range a tone of this reference id accepts: -60..72 dB for "DIFit_" tones,
// -30..18 dB for the others.
float clampToneLevelTrim (const juce::String& referenceId, double trimDb);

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
