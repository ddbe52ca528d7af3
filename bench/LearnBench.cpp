#include "bench/Bench.h"
#include "processor/Processor.h"
#include "tools/digen/Take.h"

#include <cstdio>

namespace bench
{
// The offline render and measurement of a learn take, what the player waits for after the
// second click: a 10-second DI take through the default tone on the analysis objects, 48 kHz,
// render blocks of 512.
void groupLearn()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    constexpr double rate = 48000.0;
    digen::TakeSpec spec;
    spec.kind = digen::TakeKind::mixed;
    spec.level = digen::Dynamic::mf;
    spec.seconds = 10.0;
    spec.seed = 8;
    const auto take = digen::renderTake (spec);

    FretprintProcessor processor;
    processor.prepareToPlay (rate, 512);
    processor.stopThread (-1); // this thread takes the analysis thread's place
    for (int ch = 0; ch < 2; ++ch)
        processor.captureBuffer.copyFrom (ch, 0, take.data(), (int) take.size());
    processor.captureWritePosition = (int) take.size();

    const auto s = processor.settings();
    bool valid = true;
    const double seconds =
        medianCpuSeconds (3,
                          [&]
                          {
                              juce::AudioBuffer<float> render;
                              valid = processor.analyseCachedInput (s, 0, &render).valid && valid;
                          });
    printRealTime ("learn_take_render_and_measure", spec.seconds, seconds);
    if (!valid)
        std::printf ("learn take measured invalid\n");
}
} // namespace bench
