#include "engine/core/JsonText.h"

#include <cmath>
#include <cstdio>

namespace fpAudio
{
namespace
{
// Deepest nesting of [ and { outside string literals, stopping early once it exceeds `limit`.
int nestingDepth (const juce::String& text, int limit) noexcept
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            deepest = juce::jmax (deepest, ++depth);
            if (deepest > limit)
                break;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}
} // namespace

juce::var parseBoundedJson (const juce::String& text, juce::String& error, std::size_t maxBytes, int maxDepth)
{
    error = {};
    if (text.getNumBytesAsUTF8() > maxBytes)
    {
        error = "The JSON text is larger than " + juce::String (maxBytes) + " bytes.";
        return {};
    }
    if (nestingDepth (text, maxDepth) > maxDepth)
    {
        error = "The JSON text nests deeper than " + juce::String (maxDepth) + " levels.";
        return {};
    }
    juce::var parsed;
    const auto result = juce::JSON::parse (text, parsed);
    if (result.failed())
    {
        error = "The text is not valid JSON: " + result.getErrorMessage();
        return {};
    }
    return parsed;
}

juce::String jsonNumber (double value)
{
    if (!std::isfinite (value))
        return "null";
    char text[64];
    std::snprintf (text, sizeof (text), "%.15f", value);
    return text;
}

} // namespace fpAudio
