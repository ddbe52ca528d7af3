/*
 * Runs a block through the clean preamp, the analog amplifier path or the synthesizer, one frame
 * at a time. The three share the main pedal and pedal board steps. In the clean and analog paths
 * the gate gains are measured first, kept in the engine and multiplied in last, so a frame has to
 * finish before the next one is measured.
 */
#include "engine/input/CleanStage.h"

#include "engine/neural/FactoryRigs.h"
#include "engine/pedals/PedalBoard.h"
#include "engine/synth/GuitarSynth.h"

namespace fpAudio
{
namespace
{
// The board's eleven extra slots with the block's settings and the tone index.
void runPedalBoard (PedalBoard* board, juce::AudioBuffer<float>& buffer, const Settings& s, int tone) noexcept
{
    if (board != nullptr)
        board->process (buffer, s, tone);
}

void cleanFrame (Engine& engine, FactoryRigs* rigs, PedalBoard* board, juce::AudioBuffer<float>& buffer,
                 const Settings& s, int tone) noexcept
{
    const float inputGain = dbToGain (s.input);

    // With the amplifier off and a clean gain of 0 dB or less, the frame takes the analog path
    // below, where the amp-on ramp fades the models out.
    if (!s.ampOn && s.cleanGain > 0.0f)
    {
        // True runs the input high-pass here, because this branch never reaches beforeMatch, which
        // has its own pass through that filter.
        engine.gateCapturedInput (buffer, s, true);
        engine.processWahOnly (buffer, s);
        buffer.applyGain (inputGain);
        runCapturedMainPedal (rigs, buffer, s, tone);
        engine.processPedalControls (buffer, s);
        runPedalBoard (board, buffer, s, tone);
        engine.shapeCapturedRig (buffer, s);
        if (s.cabOn)
            engine.processCabinetOnly (buffer, s);
        engine.processCleanBandwidth (buffer, s);
        buffer.applyGain (dbToGain (s.cleanGain));
        engine.applyCapturedGate (buffer);
        return;
    }

    // False leaves the high-pass to beforeMatch; running it here too would advance the same filter
    // state twice per sample.
    engine.gateCapturedInput (buffer, s, false);
    buffer.applyGain (inputGain);
    runCapturedMainPedal (rigs, buffer, s, tone);
    engine.processPedalControls (buffer, s);
    runPedalBoard (board, buffer, s, tone);

    // The main pedal has run; the amplifier path gets the wah (from the switch or a wah pedal)
    // and no further input gain.
    Settings amp = s;
    // The input gain is already in the buffer, so a setting of 6 dB left here would add up to 12.
    amp.input = 0.0f;
    // Read from s, since the pedal fields are cleared next and a type 3 pedal would otherwise lose
    // its wah.
    amp.wahOn = s.wahOn || (s.pedalOn && s.pedal == 3);
    amp.pedalOn = false;
    amp.pedal = 0;
    // True keeps the gains measured above; measuring again would judge the signal after the
    // pedals. beforeMatch also applies them, so no applyCapturedGate follows.
    engine.beforeMatch (buffer, amp, true);
}
} // namespace

void runCapturedMainPedal (FactoryRigs* rigs, juce::AudioBuffer<float>& buffer, const Settings& s,
                           int tone) noexcept
{
    if (rigs == nullptr || !s.pedalOn || (s.pedal != 1 && s.pedal != 4 && s.pedal != 5))
        return;
    // A pedalDrive of 0.5 is 0 dB, 0 is -6 dB and 1 is +6 dB.
    rigs->processPedalOnly (s.pedal, buffer, tone, dbToGain (12.0f * (s.pedalDrive - 0.5f)), 1.0f);
}

void cleanStage (Engine& engine, FactoryRigs* rigs, PedalBoard* board, juce::AudioBuffer<float>& buffer,
                 const Settings& settings, int tone) noexcept
{
    forEachRigFrame (engine, buffer,
                     [&] (juce::AudioBuffer<float>& frame)
                     { cleanFrame (engine, rigs, board, frame, settings, tone); });
}

void synthStage (Engine& engine, FactoryRigs* rigs, PedalBoard* board, GuitarSynth& synth,
                 juce::AudioBuffer<float>& buffer, const Settings& settings,
                 const SynthSettings& synthSettings, int tone) noexcept
{
    forEachRigFrame (engine, buffer,
                     [&] (juce::AudioBuffer<float>& frame)
                     {
                         // Here the input gain comes ahead of the wah, unlike in cleanFrame, and
                         // no gate gains are measured or applied.
                         frame.applyGain (dbToGain (settings.input));
                         engine.processWahOnly (frame, settings);
                         runCapturedMainPedal (rigs, frame, settings, tone);
                         engine.processPedalControls (frame, settings);
                         runPedalBoard (board, frame, settings, tone);
                         synth.process (frame, frame.getNumSamples(), synthSettings);
                     });
}

} // namespace fpAudio
