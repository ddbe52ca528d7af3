#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace fpAudio
{

// Parses JSON text that a user or another program may have written. JUCE's parser recurses once
// per nesting level with no limit (and so does the destruction of what it builds), reads number
// literals with unchecked integer arithmetic and ignores whatever follows the value, so the text
// is checked first, token by token as JUCE reads it: it is refused when it is longer than
// maxBytes of UTF-8, is not one object or array, nests arrays and objects deeper than maxDepth,
// holds a number literal longer than 40 characters (more than 18 digits before the point, or an
// exponent of more than 4 digits) or a number that is not finite, or has anything but white space
// after the value. Returns the parsed value, or a void var with `error` set to a one-sentence
// reason (with the line and column where the text goes wrong). Any thread.
// Deepest nesting of arrays and objects a file the system reads may have unless its reader says
// otherwise.
constexpr int defaultMaxJsonDepth = 64;

juce::var parseBoundedJson (const juce::String& text, juce::String& error, std::size_t maxBytes = 4u << 20,
                            int maxDepth = defaultMaxJsonDepth);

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
