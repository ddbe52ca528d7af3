#include "bench/Bench.h"
#include "engine/analysis/Analysis.h"

#include <random>

namespace bench
{
// Measuring the profile of a full 60-second learn take (stereo, 48 kHz).
void groupAnalysis()
{
    constexpr double rate = 48000.0;
    constexpr int seconds = 60;
    const int n = static_cast<int> (rate) * seconds;
    juce::AudioBuffer<float> take (2, n);
    std::mt19937 rng (1);
    std::normal_distribution<float> noise (0.0f, 0.1f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
            take.setSample (c, i, noise (rng));

    fpAudio::Profile measured;
    const double profileCpu =
        medianCpuSeconds (5, [&] { measured = fpAudio::analyse (take, rate, n, "take"); });
    printRealTime ("profile_60s_stereo_48k", seconds, profileCpu);
    printMilliseconds ("profile_60s_stereo_48k_time", 1000.0 * profileCpu);
}
} // namespace bench
