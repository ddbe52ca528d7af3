#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace fpAudio
{

// Reads a whole file that a user or another program may have written, without trusting what the
// file system says about it. Links are followed, but the target must be a regular file (a
// device, FIFO, socket or folder is refused before anything is read, and opening never blocks);
// at most maxBytes + 1 bytes are read, so a file that grows or lies about its size is still
// refused once it passes the cap. On failure `data` is left empty and `error` holds one sentence
// that names the file. Any thread.
bool readBoundedFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& data,
                      juce::String& error);

// readBoundedFile, then the bytes as UTF-8 text (text that is not well-formed UTF-8, overlong
// forms included, or that holds a NUL is refused).
bool readBoundedTextFile (const juce::File& file, std::size_t maxBytes, juce::String& text,
                          juce::String& error);

// readBoundedTextFile, then parseBoundedJson with the same byte cap and the given depth. Returns
// the parsed value, or a void var with `error` set.
juce::var readBoundedJsonFile (const juce::File& file, juce::String& error, std::size_t maxBytes = 4u << 20,
                               int maxDepth = 64);

} // namespace fpAudio
