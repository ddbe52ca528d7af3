#include "bench/Bench.h"
#include "processor/Processor.h"
#include "processor/SettingsSnapshot.h"
#include "tools/digen/Take.h"

#include <cstdio>

namespace bench
{
// The per-block settings snapshot and tone signature, as the block road takes them: the cost of
// one block's snapshot against the audio of a 256-sample block at 48 kHz.
void groupProcessor()
{
    constexpr int snapshots = 20000;
    constexpr double blockSeconds = 256.0 / 48000.0;
    auto values = fpAudio::defaultParameterValues();
    fpAudio::SnapshotContext context;
    context.ampMode = true;
    values[(size_t) fpAudio::parameterIndex ("cabMicMode")] = 1.0f; // the longest signature

    double sink = 0.0;
    const double seconds =
        medianCpuSeconds (7,
                          [&]
                          {
                              for (int i = 0; i < snapshots; ++i)
                              {
                                  values[0] = (float) (i & 15); // a changing input trim
                                  const auto s = fpAudio::makeSettings (values, context);
                                  sink += fpAudio::toneSignature (s, fpAudio::makeSynthSettings (values));
                              }
                          });
    printRealTime ("settings snapshot and signature per 256-sample block", snapshots * blockSeconds, seconds);
    printMilliseconds ("settings snapshot and signature x10000", seconds / snapshots * 10000.0 * 1000.0);
    if (sink < 0.0)
        std::printf ("%f\n", sink);

    // The whole block road as the audio device runs it: a DI take on both inputs through the
    // default tone, stereo out, host blocks of 128 samples at 48 kHz.
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        constexpr double rate = 48000.0;
        constexpr int block = 128;
        digen::TakeSpec spec;
        spec.kind = digen::TakeKind::mixed;
        spec.level = digen::Dynamic::mf;
        spec.seconds = 8.0;
        spec.seed = 5;
        const auto take = digen::renderTake (spec);

        FretprintProcessor processor;
        processor.prepareToPlay (rate, block);
        juce::AudioBuffer<float> io (2, block);
        juce::MidiBuffer midi;
        const int blocks = (int) take.size() / block;
        const double roadSeconds =
            medianCpuSeconds (5,
                              [&]
                              {
                                  for (int k = 0; k < blocks; ++k)
                                  {
                                      for (int ch = 0; ch < 2; ++ch)
                                          io.copyFrom (ch, 0, take.data() + k * block, block);
                                      processor.processBlock (io, midi);
                                  }
                              });
        printRealTime ("processor_block_128", blocks * block / rate, roadSeconds);
    }
}
} // namespace bench
