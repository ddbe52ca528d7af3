#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What the harnesses share: turning fuzz bytes into text, and stopping with a message when a
// reader broke one of its promises.
namespace svfuzz
{
// The bytes as text, or false when they hold a NUL or are not UTF-8 even by JUCE's laxer check.
// Overlong forms, which the bounded file reader refuses, are let through on purpose: the bounded
// parsers must refuse them on their own, since text reaches them from other places than files.
inline bool asText (const uint8_t* data, size_t size, juce::String& text)
{
    const auto* chars = reinterpret_cast<const char*> (data);
    for (size_t i = 0; i < size; ++i)
        if (data[i] == 0)
            return false;
    if (size > 0 && !juce::CharPointer_UTF8::isValidString (chars, static_cast<int> (size)))
        return false;
    text = juce::String::fromUTF8 (chars, static_cast<int> (size));
    return true;
}

// A broken promise is a crash for the fuzzer.
[[noreturn]] inline void broken (const char* what)
{
    std::fprintf (stderr, "broken promise: %s\n", what);
    std::abort();
}

// The deepest nesting of arrays and objects in a parsed value, without recursion.
inline int varDepth (const juce::var& root)
{
    struct Item
    {
        const juce::var* v;
        int depth;
    };
    juce::Array<Item> stack;
    stack.add ({ &root, 0 });
    int deepest = 0;
    while (!stack.isEmpty())
    {
        const auto item = stack.removeAndReturn (stack.size() - 1);
        if (const auto* array = item.v->getArray())
        {
            deepest = juce::jmax (deepest, item.depth + 1);
            for (const auto& e : *array)
                stack.add ({ &e, item.depth + 1 });
        }
        else if (auto* object = item.v->getDynamicObject())
        {
            deepest = juce::jmax (deepest, item.depth + 1);
            for (const auto& p : object->getProperties())
                stack.add ({ &p.value, item.depth + 1 });
        }
    }
    return deepest;
}
} // namespace svfuzz
