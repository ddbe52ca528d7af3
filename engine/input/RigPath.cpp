/*
 * Picks one of three rigs from the settings and runs it on the buffer. selectRigPath tests the
 * choices in a fixed order, and runRigPath switches on its answer, so one stage runs per call.
 */
#include "engine/input/RigPath.h"

#include "engine/input/CleanStage.h"
#include "engine/input/NeuralRigStage.h"
#include "engine/neural/FactoryRigs.h"

namespace fpAudio
{
namespace
{
constexpr int synthAmp = 8;
}

RigPath selectRigPath (const FactoryRigs* rigs, const Settings& settings, int tone) noexcept
{
    // This test needs no bank, so the synthesizer can be chosen even with a null rigs.
    if (settings.ampOn && settings.amp == synthAmp)
        return RigPath::synth;
    if (rigs != nullptr && neuralRigSelected (*rigs, settings, tone))
        return RigPath::neural;
    return RigPath::analog;
}

void runRigPath (Engine& engine, FactoryRigs* rigs, PedalBoard* board, GuitarSynth& synth,
                 juce::AudioBuffer<float>& buffer, const Settings& settings,
                 const SynthSettings& synthSettings, int tone) noexcept
{
    switch (selectRigPath (rigs, settings, tone))
    {
        case RigPath::synth:
            synthStage (engine, rigs, board, synth, buffer, settings, synthSettings, tone);
            return;
        case RigPath::neural:
            // Dereferencing rigs is valid here because selectRigPath returns neural only after
            // checking that it is not null.
            neuralRigStage (engine, *rigs, board, buffer, settings, tone);
            return;
        case RigPath::analog:
            cleanStage (engine, rigs, board, buffer, settings, tone);
            return;
    }
}

} // namespace fpAudio
