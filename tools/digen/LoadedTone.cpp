#include "tools/digen/LoadedTone.h"

#include "processor/Processor.h"
#include "processor/ToneRecord.h"
#include "tools/digen/ToneTake.h"

#include <cstring>

namespace digen
{

const std::vector<EffectRow>& effectTable()
{
    static const std::vector<EffectRow> rows{
#include "processor/ToneEffectTable.inc"
    };
    return rows;
}

fpAudio::ParameterValues loadedToneValues (int index)
{
    // A fresh processor (its constructor loads the first listed tone), then the tone: what a
    // player gets on picking it.
    FretprintProcessor processor;
    processor.loadTone (index);
    auto values = fpAudio::parameterValues (processor.parameters);

    // Without the reverb companion: the doubler the steps before it left (the approved recipe's,
    // else the record's; no tone with a companion has a rig recipe of its own).
    if (values[(size_t) fpAudio::parameterIndex ("doublerAdditive")] > 0.5f)
    {
        const auto approved = processor.approvedToneRecipe (index);
        const float doubler = approved.hasProperty ("doubler") ? (float) (double) approved["doubler"]
                                                               : toneLibrary::toneRecord (index).doubler;
        fpAudio::setParameterValue (values, "doublerAdditive", 0.0f);
        fpAudio::setParameterValue (values, "doubler", doubler);
    }
    return values;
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
                          &voice);
}

} // namespace digen
