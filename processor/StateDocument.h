#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The bytes of a saved state, as the processor's restore reads them: UTF-8 JSON text of one
// object. What is not such a document is refused rather than restored as an empty one, so that
// damaged bytes never reset the user's sound.
namespace toneLibrary
{

// The largest state document a restore reads; a saved one is about 40 kB.
constexpr std::size_t maxStateBytes = 4u << 20;

// The document in `data`: a JSON object, or a void var with `error` set to one sentence saying
// why the bytes cannot be restored (none, more than maxStateBytes, not UTF-8, not bounded JSON,
// not an object). Never throws. Any thread.
juce::var readStateDocument (const void* data, std::size_t size, juce::String& error);

} // namespace toneLibrary
