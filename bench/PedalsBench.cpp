#include "bench/Bench.h"
#include "engine/pedals/PedalBoard.h"
#include "engine/synth/GuitarSynth.h"
#include "tools/digen/Take.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace bench
{
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 128;

// Runs `process` over a stereo copy of the take in blocks of 128.
template <typename Process>
double runInBlocks (const std::vector<float>& take, Process&& process)
{
    juce::AudioBuffer<float> buffer (2, block);
    return medianCpuSeconds (5,
                             [&]
                             {
                                 for (size_t start = 0; start + block <= take.size(); start += block)
                                 {
                                     for (int c = 0; c < 2; ++c)
                                         buffer.copyFrom (c, 0, take.data() + start, block);
                                     process (buffer);
                                 }
                             });
}
} // namespace

// The pedal board with every extra slot in use by the pedals that run no capture (boost, wah,
// compressor, octave); the board with one captured drive; and the guitar-synth voice; on a DI take.
void groupPedals()
{
    juce::ScopedNoDenormals noDenormals;
    digen::TakeSpec spec;
    spec.kind = digen::TakeKind::mixed;
    spec.level = digen::Dynamic::f;
    spec.seconds = 8.0;
    spec.seed = 3;
    const auto take = digen::renderTake (spec);

    fpAudio::PedalBoard board;
    board.prepare (rate, block, false);
    fpAudio::Settings settings;
    const int types[] = { 2, 3, 6, 7, 2, 3, 6, 7, 2, 3, 6 };
    for (size_t k = 0; k < settings.slots.size(); ++k)
        settings.slots[k].type = types[k];
    printRealTime ("pedal_board_11_uncaptured_slots_stereo_128", spec.seconds,
                   runInBlocks (take, [&] (juce::AudioBuffer<float>& b) { board.process (b, settings, 0); }));

    fpAudio::Settings oneDrive;
    oneDrive.slots[0].type = 1;
    printRealTime ("pedal_board_one_captured_drive_stereo_128", spec.seconds,
                   runInBlocks (take, [&] (juce::AudioBuffer<float>& b) { board.process (b, oneDrive, 0); }));

    fpAudio::GuitarSynth synth;
    synth.prepare (rate);
    const fpAudio::SynthSettings voice{ 0.8f, 0.5f, 0.3f, 0.5f, 0.5f, 0.3f, 0.5f, 0.3f, 0.1f, 0.3f, 1.0f };
    printRealTime (
        "guitar_synth_stereo_128", spec.seconds,
        runInBlocks (take, [&] (juce::AudioBuffer<float>& b) { synth.process (b, block, voice); }));
}
} // namespace bench
