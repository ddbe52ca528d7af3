/*
 * Times opening an editor, then its timer callback while the processor is put by hand into a
 * capturing state. The processor is shared by both parts, and the second editor is built only
 * after the capture and the learn state are in place.
 */
#include "bench/Bench.h"
#include "processor/Processor.h"
#include "ui/Editor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>

namespace bench
{
// Constructing the whole editor on a ready processor, and one poll tick while a learn capture
// runs: meters moving every tick, the live spectrum gliding toward a captured one.
void groupEditor()
{
    // Declared first so that it is destroyed last, after the editor and processor that rely on
    // JUCE being initialised.
    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::TemporaryFile favourites (".json");
    FretprintProcessor processor (favourites.getFile());

    // The editor dies at the end of the lambda, so its destruction is part of the figure.
    const double openSeconds =
        medianCpuSeconds (9, [&] { const auto editor = std::make_unique<FretprintEditor> (processor); });
    printMilliseconds ("editor-open", openSeconds * 1000.0);

    {
        // The inner scope releases the lock before the editor is built.
        const juce::ScopedLock sl (processor.lock);
        processor.capture.valid = true;
        for (size_t b = 0; b < processor.capture.linked.size(); ++b)
            processor.capture.linked[b] = -20.0f + 10.0f * std::sin ((float) b * 0.1f);
    }
    processor.learnState.store (FretprintProcessor::learnCapturing);
    FretprintEditor editor (processor);
    editor.showWorkspace (0);
    // Carries on across runs: the second starts at tick 200, where 200 % 7 = 4 gives a level of
    // 1.7.
    int tick = 0;
    constexpr int ticksPerRun = 200;
    const double pollSeconds = medianCpuSeconds (9,
                                                 [&]
                                                 {
                                                     for (int i = 0; i < ticksPerRun; ++i, ++tick)
                                                     {
                                                         // Cycles through seven levels from 0.1 to 2.5, so no
                                                         // two successive ticks store the same peak.
                                                         const float level = 0.1f + 0.4f * (float) (tick % 7);
                                                         processor.inputPeak.store (level);
                                                         processor.outputPeak.store (level * 0.5f);
                                                         editor.timerCallback();
                                                     }
                                                 });
    printMilliseconds ("editor-poll", pollSeconds / ticksPerRun * 1000.0);
    processor.learnState.store (FretprintProcessor::learnIdle);
}
} // namespace bench
