#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/input/NeuralRigStage.h"
#include "engine/input/RigPath.h"
#include "engine/neural/FactoryRigs.h"
#include "engine/pedals/PedalBoard.h"
#include "engine/pitch/Transpose.h"
#include "engine/synth/GuitarSynth.h"
#include "processor/SettingsSnapshot.h"
#include "tools/svtool/AudioFiles.h"
#include "tools/svtool/Commands.h"
#include "tools/svtool/RenderSettings.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace svtool
{
namespace
{
constexpr int renderBlock = 512;
constexpr int synthAmp = 8; // "Guitar synth" in the amp choice

// The engine's two input channels, chosen by "source" as the live input is: input 1 (left) or
// input 2 (right) on both channels, or the stereo pair. A mono file feeds every choice.
juce::AudioBuffer<float> routeInput (const juce::AudioBuffer<float>& file, int source)
{
    const int n = file.getNumSamples();
    juce::AudioBuffer<float> out (2, n);
    const int last = file.getNumChannels() - 1;
    const int leftFrom = source == 1 ? std::min (1, last) : 0;
    const int rightFrom = source == 2 ? std::min (1, last) : leftFrom;
    out.copyFrom (0, 0, file, leftFrom, 0, n);
    out.copyFrom (1, 0, file, rightFrom, 0, n);
    return out;
}
} // namespace

// svtool render [--analog] [--settings SETTINGS.json] IN.wav OUT.wav: renders a file offline
// through the engine with the settings' parameter values (missing ids keep their defaults): the
// transpose, then, with the amplifier on, for amp 8 the guitar-synth rig (wah, main pedal, pedal
// board, synthesizer voice), for amps 1 to 7 the captured rig when its capture (and the main
// pedal's) is embedded and --analog is not given (gate, wah, main pedal, pedal board, the captured
// amplifier, tone shaping, the cabinet unless the capture is a full rig), otherwise the analog rig
// (gate, wah, main pedal, pedal board, the analog amplifier models or the clean preamp, the
// cabinet or the microphone studio), then the post-amplifier effects. Writes the stereo result, as long as
// the input, as a 32-bit float WAV at the input's rate. With --tone INDEX instead of --settings
// the rig is the song-mode one a processor holds after loading that catalogue tone (its settings
// snapshot with the tone's level trim, its synth voice and built-in transpose).
int renderCommand (const juce::StringArray& args)
{
    juce::StringArray files;
    juce::String settingsPath, toneText;
    bool analogOnly = false;
    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--settings" && i + 1 < args.size())
            settingsPath = args[++i];
        else if (args[i] == "--tone" && i + 1 < args.size())
            toneText = args[++i];
        else if (args[i] == "--analog")
            analogOnly = true;
        else
            files.add (args[i]);
    }
    if (files.size() != 2 || (settingsPath.isNotEmpty() && toneText.isNotEmpty()))
        return fail (
            "usage: svtool render [--analog] --settings SETTINGS.json | --tone INDEX IN.wav OUT.wav");

    auto values = fpAudio::defaultParameterValues();
    juce::String error;
    if (settingsPath.isNotEmpty() && !readRenderSettings (settingsPath, values, error))
        return fail (error);
    // The rig as the amp studio plays it, where the microphone studio ("cabMicMode" and the
    // "micA..."/"micB..." ids) can replace the plain cabinet.
    fpAudio::SnapshotContext context;
    context.ampMode = true;
    auto settings = fpAudio::makeSettings (values, context);
    auto voice = fpAudio::makeSynthSettings (values);
    // The control's value rounded half to even; the parameter already holds whole semitones.
    const int transposeIndex = fpAudio::parameterIndex ("transpose");
    int semitones = transposeIndex < 0
                        ? 0
                        : static_cast<int> (std::nearbyint (values[static_cast<size_t> (transposeIndex)]));
    int tone = 0;
    // --tone: the song-mode rig a processor holds after loading that tone.
    if (toneText.isNotEmpty())
    {
        int index = 0;
        if (!parseToneIndex (toneText, index, error))
            return fail (error);
        const auto rig = toneRig (index);
        settings = rig.settings;
        voice = rig.voice;
        semitones = rig.semitones;
        tone = rig.tone;
    }
    const bool synthRig = settings.ampOn && settings.amp == synthAmp;

    // The captured rigs: the full bank where a captured amplifier may run, the pedals-only bank
    // where only the main pedal is a captured one.
    std::unique_ptr<fpAudio::FactoryRigs> rigs;
    const bool mayCapture = !analogOnly && settings.ampOn && settings.amp >= 1 && settings.amp <= 7;
    if (mayCapture)
        rigs = std::make_unique<fpAudio::FactoryRigs> (false);
    else if (settings.pedalOn && (settings.pedal == 1 || settings.pedal == 4 || settings.pedal == 5))
        rigs = std::make_unique<fpAudio::FactoryRigs> (true);
    const bool neuralRig = mayCapture && fpAudio::neuralRigSelected (*rigs, settings, tone);
    const bool captureMissing = mayCapture && fpAudio::capturedRigMissing (*rigs, settings, tone);

    if (settings.ampOn && !synthRig && !neuralRig
        && (settings.amp < 0 || settings.amp >= fpAudio::TubeAmplifier::voicings))
    {
        juce::String why = "svtool render runs the analog amplifier models, the captured rigs where they are "
                           "embedded and the guitar synth: \"amp\" must be 0 to 4 or 8, or 1 to 7 with its "
                           "capture embedded (or \"ampOn\" off), not "
                           + juce::String (settings.amp);
        if (captureMissing)
        {
            const auto missing = rigs->missingSlots();
            why << "; not embedded: "
                << juce::StringArray (missing.data(), int (missing.size())).joinIntoString (", ");
        }
        return fail (why + ".");
    }
    AudioFile input;
    if (!readAudioFile (files[0], input, error))
        return fail (error);
    if (!(input.sampleRate >= 8000.0 && input.sampleRate <= 768000.0))
        return fail ("Cannot render " + files[0] + ": its sample rate " + juce::String (input.sampleRate)
                     + " Hz is outside 8000 to 768000 Hz.");

    auto audio = routeInput (input.audio, settings.source);
    auto engine = std::make_unique<fpAudio::Engine>();
    engine->prepare (input.sampleRate, renderBlock);

    // The captured rigs and the pedal board, built only when the settings use them.
    if (rigs != nullptr)
        rigs->prepare (input.sampleRate, renderBlock, false);
    std::unique_ptr<fpAudio::PedalBoard> board;
    if (std::any_of (settings.slots.begin(), settings.slots.end(),
                     [] (const auto& slot) { return slot.type != 0; }))
    {
        board = std::make_unique<fpAudio::PedalBoard>();
        board->prepare (input.sampleRate, renderBlock, false);
    }

    fpAudio::GuitarSynth synth;
    synth.prepare (input.sampleRate);
    svTools::PitchShifter shifter;
    shifter.prepare (input.sampleRate);
    bool shifting = false;

    const fpAudio::CorrectionCurves noCorrection{};
    const int n = audio.getNumSamples();
    for (int start = 0; start < n; start += renderBlock)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                        std::min (renderBlock, n - start));
        svTools::applyTranspose (shifter, shifting, block, block.getNumSamples(), semitones);
        engine->beginRecordedDiTone (settings);
        fpAudio::runRigPath (*engine, rigs.get(), board.get(), synth, block, settings, voice, tone);
        engine->afterMatch (block, settings, noCorrection, false);
    }

    if (!writeWavFile (files[1], audio, input.sampleRate, 32, error))
        return fail (error);
    if (captureMissing)
        std::cerr << "The captured rig for amp " << settings.amp
                  << " is not embedded; rendered the analog amplifier model instead." << std::endl;
    return 0;
}
} // namespace svtool
