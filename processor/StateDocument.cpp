/*
 * Checks the bytes of a saved state in stages, from the cheapest test to the full parse, and
 * returns the parsed object only if all of them pass. Each refusal returns a void var with its
 * reason in error.
 */
#include "processor/StateDocument.h"
#include "processor/ParameterWrites.h"

#include "engine/core/JsonText.h"
#include "engine/core/Utf8Text.h"

#include <cstring>
#include <new>

namespace toneLibrary
{

juce::var readStateDocument (const void* data, std::size_t size, juce::String& error)
{
    error = {};
    if (data == nullptr || size == 0)
    {
        error = "The saved state is empty.";
        return {};
    }
    // Also keeps the size small enough for the cast to int further down.
    if (size > maxStateBytes)
    {
        error = "The saved state is larger than " + juce::String ((juce::int64) maxStateBytes) + " bytes.";
        return {};
    }
    const auto* bytes = static_cast<const char*> (data);
    // A zero byte is valid UTF-8, so it needs a test of its own.
    if (!fpAudio::isWellFormedUtf8 (bytes, size) || std::memchr (bytes, 0, size) != nullptr)
    {
        error = "The saved state is not UTF-8 text.";
        return {};
    }
    try
    {
        juce::String jsonError;
        auto document = fpAudio::parseBoundedJson (juce::String::fromUTF8 (bytes, static_cast<int> (size)),
                                                   jsonError, maxStateBytes);
        if (!holdsObject (document))
        {
            // The parser's own message is preferred; the general one serves for valid JSON that is
            // not an object, such as a list.
            error =
                jsonError.isNotEmpty() ? jsonError : juce::String ("The saved state is not a JSON object.");
            return {};
        }
        return document;
    }
    catch (const std::bad_alloc&)
    {
        error = "The saved state is too large to read in the memory available.";
        return {};
    }
}

} // namespace toneLibrary
