#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace fpAudio
{

// Parses XML text that a user or another program may have written. JUCE's XML parser recurses
// once per nested element with no limit, and expands entities declared in a document type
// (including ones that name other files), so the text is checked first without recursion and
// refused when it is longer than maxBytes of UTF-8, nests elements deeper than maxDepth, holds a
// document type or other declaration, an entity other than the five standard ones and numeric
// character references, a processing instruction inside an element (JUCE's parser loops for ever
// on one followed by text), or anything not well-formed. Returns the document's root
// element, or null with `error` set to a one-sentence reason. Any thread.
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, juce::String& error,
                                                   std::size_t maxBytes = 16u << 20, int maxDepth = 64);

} // namespace fpAudio
