/*
 * Plays steady sines through the engine's pedal, clean and synthesizer stages in blocks, then
 * takes the strongest frequency of the output. An octave pedal moves that peak to half or twice
 * the input, so the peak alone tells whether the stage ran the pedal. Engine, board and synth are
 * prepared before the first block, and the stages change the buffer in place.
 */
#include "engine/core/Engine.h"
#include "engine/input/CleanStage.h"
#include "engine/pedals/PedalBoard.h"
#include "engine/synth/GuitarSynth.h"
#include "tests/support/Spectrum.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

juce::AudioBuffer<float> sine (double hz, int length)
{
    return testSignals::sine (2, length, hz, rate, 0.2f);
}

// The view points into the audio's own channels, so whatever the stage writes lands in the
// caller's buffer. The buffer must have two channels. The last block may be short: 48000 samples
// make 187 full blocks and one of 128.
void inBlocks (juce::AudioBuffer<float>& audio, const std::function<void (juce::AudioBuffer<float>&)>& stage)
{
    for (int start = 0; start < audio.getNumSamples(); start += block)
    {
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, start,
                                       std::min (block, audio.getNumSamples() - start));
        stage (view);
    }
}

// Looks at channel 0 only, from sample `from` to the end. The callers skip 9600 samples (200 ms),
// which keeps start-up and level glides out of the spectrum.
double peakHz (const juce::AudioBuffer<float>& audio, int from)
{
    return testing_support::peakFrequency (audio.getReadPointer (0) + from, audio.getNumSamples() - from,
                                           rate, 50.0, 3000.0);
}
} // namespace

// The main pedal's type 7 is the octave blend: up = pedalDrive, down = pedalTone, dry = pedalLevel.
TEST (PedalWiring, MainPedalOctaveRunsTheOctaveBlend)
{
    // Both passes share this engine, so the second one starts from the levels the first left
    // behind.
    auto engine = std::make_unique<fpAudio::Engine>();
    engine->prepare (rate, block);
    for (auto [up, down, expected] : { std::tuple{ 1.0f, 0.0f, 440.0 }, { 0.0f, 1.0f, 110.0 } })
    {
        fpAudio::Settings s;
        s.pedalOn = true;
        s.pedal = 7;
        s.pedalDrive = up;
        s.pedalTone = down;
        // With no dry signal the 220 Hz input cannot win the peak search; only the shifted voice
        // is left.
        s.pedalLevel = 0.0f;
        auto audio = sine (220.0, 48000);
        inBlocks (audio, [&] (juce::AudioBuffer<float>& b) { engine->processPedalControls (b, s); });
        EXPECT_NEAR (peakHz (audio, 9600) / expected, 1.0, 0.005);
    }
}

// The clean preamp and the analog path both run the board after the main pedal.
TEST (PedalWiring, CleanStageRunsTheBoard)
{
    for (bool clean : { true, false })
    {
        auto engine = std::make_unique<fpAudio::Engine>();
        engine->prepare (rate, block);
        fpAudio::PedalBoard board;
        board.prepare (rate, block, false);
        fpAudio::Settings s;
        s.ampOn = !clean;
        s.cleanGain = clean ? 3.0f : 0.0f;
        s.drive = 0.1f;
        s.slots[3].type = 7; // slot 5: the octave up alone
        s.slots[3].drive = 1.0f;
        s.slots[3].tone = 0.0f;
        s.slots[3].level = 0.0f;
        auto audio = sine (196.0, 48000);
        inBlocks (audio, [&] (juce::AudioBuffer<float>& b)
                  { fpAudio::cleanStage (*engine, nullptr, &board, b, s, 0); });
        // 392 Hz is twice the 196 Hz input. If a path left out the board, the peak would stay at
        // 196 Hz and the ratio would be 0.5.
        EXPECT_NEAR (peakHz (audio, 9600) / 392.0, 1.0, 0.005) << (clean ? "clean preamp" : "analog");
    }
}

// The synthesizer rig: the board runs in front of the voice, so an octave-up slot makes the
// square follow twice the played note.
TEST (PedalWiring, SynthStagePlaysTheBoardIntoTheVoice)
{
    for (bool octaveUp : { false, true })
    {
        auto engine = std::make_unique<fpAudio::Engine>();
        engine->prepare (rate, block);
        fpAudio::PedalBoard board;
        board.prepare (rate, block, false);
        fpAudio::GuitarSynth synth;
        synth.prepare (rate);
        fpAudio::Settings s;
        s.amp = 8;
        // The pass without the octave is the control: it shows that the voice follows the played
        // 146.83 Hz when the slots keep their defaults.
        if (octaveUp)
        {
            s.slots[0].type = 7;
            s.slots[0].drive = 1.0f;
            s.slots[0].tone = 0.0f;
            s.slots[0].level = 0.0f;
        }
        // square, sub, poly, drive, cutoff, resonance, env, decay, attack, release, level
        const fpAudio::SynthSettings voice{
            1.0f, 0.0f, 0.0f, 0.3f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.3f, 1.0f
        };
        auto audio = sine (146.83, 48000);
        inBlocks (audio, [&] (juce::AudioBuffer<float>& b)
                  { fpAudio::synthStage (*engine, nullptr, &board, synth, b, s, voice, 0); });
        EXPECT_NEAR (peakHz (audio, 9600) / (octaveUp ? 293.66 : 146.83), 1.0, 0.01) << octaveUp;
        // Compares one sample, well into the note, to see that both channels carry the same voice.
        EXPECT_EQ (audio.getSample (0, 30000), audio.getSample (1, 30000));
    }
}
