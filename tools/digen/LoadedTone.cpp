#include "tools/digen/LoadedTone.h"

#include "processor/Processor.h"
#include "processor/ToneRecord.h"
#include "tools/digen/ToneTake.h"

namespace digen
{

fpAudio::ParameterValues loadedToneValues (int index)
{
    // The embedded recipe documents without the reverb companions, so that the load leaves the
    // doubler as the steps before the companion set it.
    static const auto withoutCompanions = []
    {
        auto recipes = toneLibrary::embeddedToneRecipes();
        recipes.companions = juce::var();
        return recipes;
    }();

    // A fresh processor (its constructor loads the first listed tone), then the tone: what a
    // player gets on picking it.
    FretprintProcessor processor;
    processor.useToneRecipes (withoutCompanions);
    processor.loadTone (index);
    return fpAudio::parameterValues (processor.parameters);
}

fpAudio::Settings loadedToneSettings (int index, const fpAudio::ParameterValues& values, float toneTrimDb)
{
    const auto& r = toneLibrary::toneRecord (index);
    fpAudio::SnapshotContext context;
    context.tone = toneLibrary::clampTone (index);
    context.toneLevelCeiling = r.levelCeiling;
    context.toneDiFit = toneLibrary::referenceIdBeginsWith (r, "DIFit_");
    context.toneLevelTrim = toneTrimDb;
    return fpAudio::makeSettings (values, context);
}

juce::AudioBuffer<float> renderLoadedTone (int index, const std::vector<float>& take,
                                           const fpAudio::ParameterValues& values, double sampleRate,
                                           int blockSize)
{
    const auto voice = fpAudio::makeSynthSettings (values);
    return renderToneRig (index, take, loadedToneSettings (index, values, 0.0f), sampleRate, blockSize,
                          voice);
}

} // namespace digen
