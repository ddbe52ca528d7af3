// svtool's render settings: applied whole or not at all, every value within its parameter's
// range.
#include "fuzz/FuzzInput.h"
#include "processor/ParameterLayout.h"
#include "tools/svtool/RenderSettings.h"

// Runs the settings reader on a copy of the defaults, then holds a refusal to the untouched
// defaults and a reason, and an acceptance to the parameter ranges.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String text;
    if (!svfuzz::asText (data, size, text))
        return 0;
    const auto defaults = fpAudio::defaultParameterValues();
    auto values = defaults;
    juce::String error;
    const bool ok = svtool::readRenderSettingsText (text, "fuzz.json", values, error);
    if (!ok)
    {
        if (values != defaults)
            svfuzz::broken ("a refused settings text changed values");
        if (error.isEmpty())
            svfuzz::broken ("a refusal without a reason");
        return 0;
    }
    const auto& specs = fpAudio::parameterSpecs();
    // The range test is negated so that a NaN, which fails both comparisons, is reported too.
    // Values and specs are paired by index.
    for (size_t i = 0; i < values.size(); ++i)
        if (!(values[i] >= specs[i].minimum && values[i] <= specs[i].maximum))
            svfuzz::broken ("an accepted value lies outside its range");
    return 0;
}
