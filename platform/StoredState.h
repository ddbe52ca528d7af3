#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The form in which the framework's standalone wrapper keeps the processor's state in the
// settings file ("filterState"): the byte count in decimal, a '.', then the bytes six bits per
// character in the framework's own alphabet. The framework's decoder trusts the count (a
// negative or huge one makes it allocate without bound and throw), so a stored value is checked
// here before anything decodes it.
namespace strumvalePlatform
{

// Decodes `text` into `bytes` when it is exactly that form: a count of 1 to 10 decimal digits
// no larger than maxBytes, then exactly as many characters as that count needs, all from the
// alphabet. "0." decodes to no bytes. Otherwise false, `bytes` empty and `error` one sentence.
bool decodeStoredState (const juce::String& text, std::size_t maxBytes, juce::MemoryBlock& bytes,
                        juce::String& error);

} // namespace strumvalePlatform
