#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace fpAudio
{

// Parses JSON text that a user or another program may have written. JUCE's parser recurses once
// per nesting level with no limit (and so does the destruction of what it builds), so the text
// is refused before parsing when it is longer than maxBytes of UTF-8 or nests arrays and objects
// deeper than maxDepth. Returns the parsed value, or a void var with `error` set to a one-line
// reason. Any thread.
juce::var parseBoundedJson (const juce::String& text, juce::String& error, std::size_t maxBytes = 4u << 20,
                            int maxDepth = 64);

// A number as the system's JSON files write it: fixed point with 15 decimal places ("null" for a
// value that is not finite, which no reader accepts as a number).
juce::String jsonNumber (double value);

// A JSON array of numbers, each written by jsonNumber: "[1.000000000000000, 2.500000000000000]".
template <typename Values>
juce::String jsonNumberList (const Values& values)
{
    juce::String list ("[");
    const char* separator = "";
    for (const auto value : values)
    {
        list << separator << jsonNumber (static_cast<double> (value));
        separator = ", ";
    }
    return list + "]";
}

} // namespace fpAudio
