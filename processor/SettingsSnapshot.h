#pragma once

#include "engine/core/Settings.h"
#include "processor/ParameterLayout.h"

#include <array>

// Turning parameter values into the plain records the engine reads. The functions work on a
// flat array of raw parameter values in creation order, so they serve the live processor (which
// copies its tree's atomics into such an array every block), offline renders and tools that
// build the values from a file, without a processor.
namespace fpAudio
{

// Raw parameter values (each in its own range), indexed by creation order.
using ParameterValues = std::array<float, parameterCount>;

// Every parameter at its default.
ParameterValues defaultParameterValues();

// Sets one parameter by id to the value the tree would hold for `raw` (clamped and snapped,
// see legalParameterValue). Returns false, changing nothing, for an unknown id.
bool setParameterValue (ParameterValues& values, juce::StringRef id, float raw);

// Reads every raw value of a tree built from createParameterLayout(). Looks the parameters up
// by id, so it allocates: not for the audio thread.
ParameterValues parameterValues (const juce::AudioProcessorValueTreeState& tree);

// What the snapshot takes from outside the parameter tree.
struct SnapshotContext
{
    bool ampMode = false;          // the amp studio instead of song mode
    int tone = 0;                  // the current tone index (already clamped to the catalogue)
    bool toneLevelCeiling = false; // the tone's catalogue record has the level-ceiling flag
    bool toneDiFit = false;        // the tone's reference id begins with "DIFit_"
    float toneLevelTrim = 0.0f;    // dB, the tone's output level trim
    float hostBpm = 0.0f;          // the host's tempo, 0 when none
};

// The per-block engine settings. Bools are values > 0.5, ints are truncated toward zero,
// floats are raw. Allocation-free once the tables are built (the first call builds them).
Settings makeSettings (const ParameterValues& values, const SnapshotContext& context);

// The guitar-synth voice's eleven raw controls.
SynthSettings makeSynthSettings (const ParameterValues& values);

// A number that changes whenever a control that shapes the guitar before the correction EQ
// changes: an FNV-1a-style hash of those fields (the synth's controls but its level, the pedal
// slots, and the microphones while the two-microphone studio is active), low 52 bits as a double.
double toneSignature (const Settings& settings, const SynthSettings& synth) noexcept;

// Two signatures count as different when they differ by more than 1e-8.
inline bool signaturesDiffer (double a, double b) noexcept
{
    return a - b > 1.0e-8 || b - a > 1.0e-8;
}

} // namespace fpAudio
