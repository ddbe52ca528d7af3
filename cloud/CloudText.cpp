#include "cloud/CloudText.h"

#include <cstring>

namespace strumvaleCloud::text
{
namespace
{
constexpr int maximumJsonDepth = 32;

// Deepest nesting of objects and arrays outside string literals.
int jsonNestingDepth (const juce::String& json)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;

    for (auto p = json.getCharPointer(); !p.isEmpty(); ++p)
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
        else if (c == '{' || c == '[')
            deepest = juce::jmax (deepest, ++depth);
        else if (c == '}' || c == ']')
            --depth;
    }

    return deepest;
}
} // namespace

juce::String base64Url (const void* data, std::size_t numBytes)
{
    return juce::Base64::toBase64 (data, numBytes)
        .replaceCharacter ('+', '-')
        .replaceCharacter ('/', '_')
        .removeCharacters ("=");
}

bool isOpaque (const juce::String& t)
{
    static const juce::String alphabet ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
    return t.length() == 43 && t.containsOnly (alphabet);
}

juce::var parseJsonObject (const juce::String& json)
{
    if (jsonNestingDepth (json) > maximumJsonDepth)
        return {};

    juce::var parsed;
    if (juce::JSON::parse (json, parsed).failed() || parsed.getDynamicObject() == nullptr || parsed.isArray())
        return {};

    return parsed;
}

juce::String decodeUtf8 (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = static_cast<int> (bytes.getSize());

    // A NUL byte would silently cut the text short, hiding whatever follows it.
    if (size == 0 || std::memchr (data, 0, bytes.getSize()) != nullptr
        || !juce::CharPointer_UTF8::isValidString (data, size))
        return {};

    return juce::String::fromUTF8 (data, size);
}
} // namespace strumvaleCloud::text
