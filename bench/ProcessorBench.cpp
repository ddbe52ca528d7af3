#include "bench/Bench.h"
#include "processor/SettingsSnapshot.h"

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
}
} // namespace bench
