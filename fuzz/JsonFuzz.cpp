// The bounded JSON parse: any text is parsed or refused without a crash, and what is accepted
// stays within the caps.
#include "engine/core/JsonText.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String text;
    if (!svfuzz::asText (data, size, text))
        return 0;
    constexpr std::size_t cap = 1u << 16;
    constexpr int depth = 16;
    juce::String error;
    const auto parsed = fpAudio::parseBoundedJson (text, error, cap, depth);
    if (error.isNotEmpty())
    {
        if (!parsed.isVoid())
            svfuzz::broken ("a refused text returned a value");
        return 0;
    }
    if (size > cap)
        svfuzz::broken ("a text over the size cap was parsed");
    if (svfuzz::varDepth (parsed) > depth)
        svfuzz::broken ("a text over the depth cap was parsed");
    if (!(parsed.isArray() || parsed.isObject()))
        svfuzz::broken ("the value is not an object or array");
    return 0;
}
