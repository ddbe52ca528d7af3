/*
 * Decides whether the captured amplifier chain can run and runs it frame by frame. neuralRigStage
 * does not check readiness itself, so neuralRigSelected is the question to ask first.
 */
#include "engine/input/NeuralRigStage.h"

#include "engine/input/CleanStage.h"

#include "engine/neural/FactoryRigs.h"
#include "engine/pedals/PedalBoard.h"

namespace fpAudio
{
namespace
{
bool carriesItsOwnCabinet (int amp) noexcept
{
    return amp == 2 || amp == 5 || amp == 6 || amp == 11;
}

void neuralRigFrame (Engine& engine, FactoryRigs& rigs, PedalBoard* board, juce::AudioBuffer<float>& buffer,
                     const Settings& s, int tone) noexcept
{
    // Measured before any gain or pedal, so turning up the input or drive does not shift the point
    // where the gate opens.
    engine.gateCapturedInput (buffer, s, true);
    engine.processWahOnly (buffer, s);
    buffer.applyGain (dbToGain (s.input));
    runCapturedMainPedal (&rigs, buffer, s, tone);
    engine.processPedalControls (buffer, s);
    if (board != nullptr)
        board->process (buffer, s, tone);
    engine.processAmpInput (buffer, s);
    // The pedal argument is 0 because the main pedal has already run above. A drive of 0.75 gives
    // 3 dB of input gain.
    rigs.process (tone, s.amp, 0, buffer, false, dbToGain (12.0f * (s.drive - 0.5f)));
    engine.shapeCapturedRig (buffer, s);
    // Skipped for captures with a cabinet of their own even when cabOn is set, or two cabinets
    // would stack.
    if (s.cabOn && !carriesItsOwnCabinet (s.amp))
        engine.processCabinetOnly (buffer, s);
    engine.applyCapturedGate (buffer);
}
} // namespace

bool neuralRigSelected (const FactoryRigs& rigs, const Settings& settings, int tone) noexcept
{
    return settings.ampOn && rigs.readyFor (tone, settings.amp, settings.pedal);
}

bool capturedRigMissing (const FactoryRigs& rigs, const Settings& settings, int tone) noexcept
{
    // Amps outside 1 to 7 return false without asking the bank.
    return settings.ampOn && settings.amp >= 1 && settings.amp <= 7
           && rigs.capturedRigMissing (tone, settings.amp, settings.pedal);
}

void neuralRigStage (Engine& engine, FactoryRigs& rigs, PedalBoard* board, juce::AudioBuffer<float>& buffer,
                     const Settings& settings, int tone) noexcept
{
    forEachRigFrame (engine, buffer,
                     [&] (juce::AudioBuffer<float>& frame)
                     { neuralRigFrame (engine, rigs, board, frame, settings, tone); });
}

} // namespace fpAudio
