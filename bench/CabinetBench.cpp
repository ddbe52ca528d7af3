#include "bench/Bench.h"
#include "engine/cabinet/CabinetStage.h"
#include "engine/cabinet/MicGrid.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace bench
{
namespace
{
constexpr double rate = 48000.0;
constexpr int seconds = 4;

std::vector<float> testSignal()
{
    std::vector<float> audio (static_cast<size_t> (rate) * seconds);
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = static_cast<float> ((i * 7919) % 2001) / 2000.0f - 0.5f;
    return audio;
}

// Runs `seconds` of stereo audio through the stage in blocks of `block` samples; `moving`
// sweeps both microphones' positions and distances all the time, so their kernels are rebuilt
// every 32 samples.
void runStage (const std::string& name, int block, int cabinet, const fpAudio::MicCabinetSettings& mic,
               bool moving = false)
{
    const auto audio = testSignal();
    fpAudio::CabinetStage stage;
    stage.prepare (rate, block, fpAudio::originalMicGrid (rate));
    juce::AudioBuffer<float> buffer (2, block);
    auto settings = mic;
    auto run = [&]
    {
        for (size_t at = 0; at + (size_t) block <= audio.size(); at += (size_t) block)
        {
            if (moving)
            {
                const float phase = (float) (at % 48000) / 48000.0f;
                settings.A.position = phase;
                settings.B.distance = 1.0f - phase;
            }
            buffer.copyFrom (0, 0, audio.data() + at, block);
            buffer.copyFrom (1, 0, audio.data() + at, block);
            stage.process (buffer, cabinet, settings);
        }
    };
    const double cpu = medianCpuSeconds (5, run);
    printRealTime (name, seconds, cpu);
}
} // namespace

// The cabinet stage at 48 kHz stereo: the plain cabinet (the default choice and the longest
// response), the microphone studio with both microphones, and the first build of the
// microphone grid at rates that need resampling.
void groupCabinet()
{
    const fpAudio::MicCabinetSettings plain{};
    runStage ("cabinet_plain_block32", 32, 1, plain);
    runStage ("cabinet_plain_block128", 128, 1, plain);
    runStage ("cabinet_plain_longest_block128", 128, 2, plain);

    fpAudio::MicCabinetSettings studio;
    studio.studio = true;
    studio.B.on = true;
    runStage ("cabinet_mic_studio_both_block32", 32, 1, studio);
    runStage ("cabinet_mic_studio_both_block128", 128, 1, studio);
    runStage ("cabinet_mic_studio_both_moving_block128", 128, 1, studio, true);

    for (const auto& [name, gridRate] : { std::pair{ "cabinet_grid_first_build_44k1", 44100.0 },
                                          std::pair{ "cabinet_grid_first_build_48k", 48000.0 },
                                          std::pair{ "cabinet_grid_first_build_96k", 96000.0 } })
    {
        // Nothing holds a grid between runs, so every call builds one from the files.
        const double cpu = medianCpuSeconds (3, [r = gridRate] { fpAudio::originalMicGrid (r); });
        printMilliseconds (name, 1000.0 * cpu);
    }
}
} // namespace bench
