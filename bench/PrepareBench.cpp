#include "bench/Bench.h"
#include "processor/Processor.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench
{
namespace
{
double millisecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

// What an audio device waits for when the processor is (re)started while it runs: the host holds
// its callback lock across prepareToPlay, so every millisecond here is a millisecond the audio
// thread cannot deliver a block. Also the slowest of the first blocks after a prepare, which an
// audio server sees as a late client when it passes the period (2.7 ms at 128 samples, 48 kHz).
void groupPrepare()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    juce::AudioBuffer<float> io (2, block);
    juce::MidiBuffer midi;

    std::vector<double> first, again, warm, firstBlocks;
    for (int run = 0; run < 5; ++run)
    {
        FretprintProcessor processor;
        auto start = std::chrono::steady_clock::now();
        processor.prepareToPlay (rate, block);
        first.push_back (millisecondsSince (start));

        double slowest = 0.0;
        for (int k = 0; k < 64; ++k)
        {
            io.clear();
            io.setSample (0, 0, 0.1f);
            start = std::chrono::steady_clock::now();
            processor.processBlock (io, midi);
            slowest = std::max (slowest, millisecondsSince (start));
        }
        firstBlocks.push_back (slowest);

        start = std::chrono::steady_clock::now();
        processor.prepareToPlay (rate, block);
        again.push_back (millisecondsSince (start));

        // As the standalone application starts: prepared before the device opens, then the
        // device's prepare with nothing played in between.
        FretprintProcessor started;
        started.prepareToPlay (rate, FretprintProcessor::warmUpBlockSize);
        start = std::chrono::steady_clock::now();
        started.prepareToPlay (rate, block);
        warm.push_back (millisecondsSince (start));
    }
    printMilliseconds ("prepare-first", median (first));
    printMilliseconds ("prepare-again", median (again));
    printMilliseconds ("prepare-after-warm-up", median (warm));
    printMilliseconds ("first-blocks-slowest", median (firstBlocks));
}
} // namespace bench
