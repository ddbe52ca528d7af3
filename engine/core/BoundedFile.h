#pragma once

#include "engine/core/JsonText.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace fpAudio
{

// A file a user or another program named, opened for reading without trusting what it is:
// links are followed, but only a regular file is kept open (a device, FIFO, socket or folder is
// refused, and opening never blocks, so a FIFO with no writer cannot hang it). The bounded
// readers below and the streaming readers of large files both open files through it. Any thread.
class RegularFileReader
{
public:
    enum class Opened
    {
        yes,
        missing,   // no such file
        refused,   // it exists but cannot be opened
        notRegular // a device, FIFO, socket or folder
    };

    explicit RegularFileReader (const juce::File& file);
    ~RegularFileReader();
    RegularFileReader (const RegularFileReader&) = delete;
    RegularFileReader& operator= (const RegularFileReader&) = delete;

    Opened opened() const noexcept { return result; }

    // The size the file system gave when the file was opened (0 unless it was); a file may
    // still grow or lie, so readers check what they actually read.
    juce::int64 statedSize() const noexcept { return size; }

    // Reads up to `count` bytes from where the previous read ended: the number read, 0 at the
    // end of the file, or -1 on a read error.
    long long read (void* into, std::size_t count) noexcept;

    // Reads exactly `count` bytes at `offset` (the position of read() is not moved); false when
    // they are not all there.
    bool readAt (juce::int64 offset, void* into, std::size_t count) const noexcept;

private:
    int fd = -1;
    Opened result = Opened::refused;
    juce::int64 size = 0;
};

// How the readers below name a file in their messages: in quotes, as `shownAs` when that is
// given (the path as a user typed it, say), else by its file name.
juce::String quotedFileName (const juce::File& file, const juce::String& shownAs = {});

// Reads a whole file that a user or another program may have written, without trusting what the
// file system says about it. The file is opened through RegularFileReader (so anything but a
// regular file is refused before a byte is read); at most maxBytes + 1 bytes are read, so a file
// that grows or lies about its size is still refused once it passes the cap. On failure `data`
// is left empty and `error` holds one sentence that names the file (quotedFileName). Any thread.
bool readBoundedFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& data,
                      juce::String& error, const juce::String& shownAs = {});

// readBoundedFile, then the bytes as UTF-8 text (text that is not well-formed UTF-8, overlong
// forms included, or that holds a NUL is refused).
bool readBoundedTextFile (const juce::File& file, std::size_t maxBytes, juce::String& text,
                          juce::String& error, const juce::String& shownAs = {});

// readBoundedTextFile, then parseBoundedJson with the same byte cap and the given depth. Returns
// the parsed value, or a void var with `error` set.
juce::var readBoundedJsonFile (const juce::File& file, juce::String& error, std::size_t maxBytes = 4u << 20,
                               int maxDepth = defaultMaxJsonDepth, const juce::String& shownAs = {});

} // namespace fpAudio
