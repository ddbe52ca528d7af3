#include "cloud/CloudText.h"

#include "engine/core/JsonText.h"
#include "engine/core/Utf8Text.h"

#include <cstring>
#include <limits>

namespace strumvaleCloud::text
{
namespace
{
constexpr int maximumJsonDepth = 32;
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
    juce::String error;
    const auto parsed =
        fpAudio::parseBoundedJson (json, error, std::numeric_limits<std::size_t>::max(), maximumJsonDepth);
    if (error.isNotEmpty() || parsed.getDynamicObject() == nullptr || parsed.isArray())
        return {};

    return parsed;
}

juce::String decodeUtf8 (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = static_cast<int> (bytes.getSize());

    // A NUL byte would silently cut the text short, hiding whatever follows it. The framework's
    // own check lets overlong forms through, and its strings then measure and copy such text
    // differently (a substring of it wrote past its buffer), so the strict check decides.
    if (size == 0 || std::memchr (data, 0, bytes.getSize()) != nullptr
        || !fpAudio::isWellFormedUtf8 (data, bytes.getSize()))
        return {};

    return juce::String::fromUTF8 (data, size);
}
} // namespace strumvaleCloud::text
