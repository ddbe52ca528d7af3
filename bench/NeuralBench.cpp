#include "bench/Bench.h"
#include "engine/neural/FactoryRigs.h"
#include "engine/neural/Model.h"

#include "BinaryData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench
{
namespace
{
// The first shipped capture that is present, or null.
const char* firstCapture (int& size)
{
    for (const char* name : fpAudio::FactoryRigs::resourceNames)
        if (const char* data = BinaryData::getNamedResource (name, size); data != nullptr && size > 0)
            return data;
    return nullptr;
}
} // namespace

// One capture network at 48 kHz in blocks of 128, and the prepare of every bank the processor
// holds: two full banks and the pedal board's eleven pedals-only banks, from cold.
void groupNeural()
{
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    int size = 0;
    const char* data = firstCapture (size);
    if (data == nullptr)
    {
        std::printf ("bench neural: no capture file is embedded; nothing to measure\n");
        return;
    }

    {
        svmodel::Model model;
        model.load (data, size_t (size), nullptr);
        model.prepare (rate, block, false);
        constexpr int seconds = 4;
        std::vector<float> in (size_t (rate) * seconds), out (in.size());
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = 0.5f * float (std::sin (2.0 * 3.141592653589793 * 110.0 * double (i) / rate))
                    * float (std::exp (-double (i % 24000) / 9000.0));
        const double cpu = medianCpuSeconds (9,
                                             [&]
                                             {
                                                 for (size_t s = 0; s < in.size(); s += block)
                                                     model.process (in.data() + s, out.data() + s, block);
                                             });
        printRealTime ("neural_model_48k_block128", seconds, cpu);
    }

    // Each repeat builds fresh banks after the previous ones are gone, so the warmed states are
    // computed again: the figure is a cold prepare.
    std::vector<double> times;
    for (int r = 0; r < 5; ++r)
    {
        std::vector<std::unique_ptr<fpAudio::FactoryRigs>> banks;
        banks.push_back (std::make_unique<fpAudio::FactoryRigs> (false));
        banks.push_back (std::make_unique<fpAudio::FactoryRigs> (false));
        for (int stage = 0; stage < 11; ++stage)
            banks.push_back (std::make_unique<fpAudio::FactoryRigs> (true));
        const double start = threadCpuSeconds();
        for (auto& b : banks)
            b->prepare (rate, block, false);
        times.push_back (threadCpuSeconds() - start);
    }
    std::sort (times.begin(), times.end());
    printMilliseconds ("neural_prepare_all_banks", 1000.0 * times[times.size() / 2]);
}
} // namespace bench
