/*
 * Times a chain of biquad filters over a fixed synthetic signal and prints the median CPU time
 * against the signal's length.
 */
#include "bench/Bench.h"
#include "engine/core/Biquad.h"

#include <vector>

namespace bench
{
// 40 correction sections on two channels: the cost of the correction EQ alone.
void groupFilters()
{
    constexpr double rate = 48000.0;
    constexpr int seconds = 4;
    std::vector<float> audio (static_cast<size_t> (rate) * seconds);
    // The remainder runs 0 to 2000, so samples stay within -1 to 1 and repeat exactly between
    // runs; i = 1 gives 1916, hence 0.916.
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = static_cast<float> ((i * 7919) % 2001) / 1000.0f - 1.0f;

    fpAudio::Biquad sections[2][40];
    for (auto& channel : sections)
        for (int b = 0; b < 40; ++b)
            channel[b].peak (rate, 60.0 * (b + 1), 1.0, 3.0);

    // Volatile, so the compiler must keep the filter loops whose result nothing else reads.
    volatile float sink = 0.0f;
    const double cpu = medianCpuSeconds (5,
                                         [&]
                                         {
                                             // Both channels filter the same 4 seconds, so one
                                             // pass makes 2 * 192000 * 40 = 15,360,000 process
                                             // calls.
                                             for (auto& channel : sections)
                                                 for (float x : audio)
                                                 {
                                                     double y = x;
                                                     for (auto& s : channel)
                                                         y = s.process (y);
                                                     sink = sink + static_cast<float> (y);
                                                 }
                                         });
    printRealTime ("biquad_40_stereo", seconds, cpu);
}
} // namespace bench
