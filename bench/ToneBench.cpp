#include "bench/Bench.h"
#include "processor/Processor.h"

namespace bench
{
// A whole loadTone on a prepared processor, over tones of several families in turn (the embedded
// recipe documents are parsed before the timing starts), and a whole restore of a saved state.
void groupTone()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    FretprintProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    std::vector<int> tones;
    for (const char* prefix :
         { "Import", "ArcV2_", "DIFit_", "Marlowe_", "Tarn_", "YouthfireV2_", "LibraryV2_" })
        for (int i = 0; i < FretprintProcessor::toneCount(); ++i)
            if (FretprintProcessor::toneListed (i)
                && FretprintProcessor::toneReferenceId (i).startsWith (prefix))
            {
                tones.push_back (i);
                break;
            }
    for (const int tone : tones)
        processor.loadTone (tone);

    size_t next = 0;
    const double loadSeconds = medianCpuSeconds (21,
                                                 [&]
                                                 {
                                                     processor.loadTone (tones[next]);
                                                     next = (next + 1) % tones.size();
                                                 });
    printMilliseconds ("load-tone", loadSeconds * 1000.0);

    processor.loadTone (tones.back());
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const double restoreSeconds = medianCpuSeconds (
        21, [&] { processor.setStateInformation (state.getData(), (int) state.getSize()); });
    printMilliseconds ("restore-state", restoreSeconds * 1000.0);
}
} // namespace bench
