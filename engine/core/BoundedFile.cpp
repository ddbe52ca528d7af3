/*
 * Reads user-named files into memory under a byte cap, in layers that each add one check.
 * RegularFileReader opens the path and settles on one outcome, which its read methods test before
 * touching the descriptor. The bounded reader pulls the bytes through it, the text reader then
 * requires UTF-8 without NULs, and the JSON reader parses that text. A failure at a lower layer
 * ends the call with that layer's message in the shared error string.
 */
#include "engine/core/BoundedFile.h"

#include "engine/core/JsonText.h"
#include "engine/core/Utf8Text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fpAudio
{
juce::String quotedFileName (const juce::File& file, const juce::String& shownAs)
{
    return "\"" + (shownAs.isNotEmpty() ? shownAs : file.getFileName()) + "\"";
}

RegularFileReader::RegularFileReader (const juce::File& file)
{
    // O_NONBLOCK: opening a FIFO with no writer must not hang; it is refused just below.
    fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
    {
        // Links are followed, so a link whose target is gone also gives ENOENT and counts as
        // missing.
        result = errno == ENOENT ? Opened::missing : Opened::refused;
        return;
    }
    struct stat info
    {
    };
    // The check runs on the open descriptor, not the path, so swapping the file in between cannot
    // change the answer. A rejected descriptor stays open until the destructor, but the reads
    // refuse it because the result is not yes.
    if (::fstat (fd, &info) != 0 || !S_ISREG (info.st_mode))
    {
        result = Opened::notRegular;
        return;
    }
    result = Opened::yes;
    size = static_cast<juce::int64> (info.st_size);
}

RegularFileReader::~RegularFileReader()
{
    if (fd >= 0)
        ::close (fd);
}

long long RegularFileReader::read (void* into, std::size_t count) noexcept
{
    if (result != Opened::yes)
        return -1;
    for (;;)
    {
        const auto got = ::read (fd, into, count);
        // A signal that interrupts the call before any data arrives is not an error, so the read
        // is repeated.
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool RegularFileReader::readAt (juce::int64 offset, void* into, std::size_t count) const noexcept
{
    if (result != Opened::yes)
        return false;
    auto* out = static_cast<char*> (into);
    while (count > 0)
    {
        // pread may deliver less than asked: for 100 bytes at offset 0, a first result of 60
        // leaves 40 to fetch at offset 60.
        const auto got = ::pread (fd, out, count, static_cast<off_t> (offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early. Bytes already copied stay in the caller's buffer, so
        // its contents count only when true is returned.
        if (got <= 0)
            return false;
        out += got;
        offset += got;
        count -= static_cast<std::size_t> (got);
    }
    return true;
}

bool readBoundedFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& data,
                      juce::String& error, const juce::String& shownAs)
{
    data.reset();
    error = {};
    const auto path = file.getFullPathName();
    if (path.isEmpty())
    {
        error = "No file was given.";
        return false;
    }

    RegularFileReader in (file);
    if (in.opened() != RegularFileReader::Opened::yes)
    {
        error = "The file " + quotedFileName (file, shownAs)
                + (in.opened() == RegularFileReader::Opened::missing   ? " does not exist."
                   : in.opened() == RegularFileReader::Opened::refused ? " cannot be opened."
                                                                       : " is not a regular file.");
        return false;
    }
    const auto tooLarge = [&]
    {
        error = "The file " + quotedFileName (file, shownAs) + " is larger than "
                + juce::String ((juce::int64) maxBytes) + " bytes.";
        return false;
    };
    // Refuses an oversized file before reading it; the loop below repeats the test on real bytes
    // in case the size was wrong.
    if (static_cast<unsigned long long> (in.statedSize()) > maxBytes)
        return tooLarge();

    juce::MemoryBlock bytes;
    char buffer[65536];
    for (;;)
    {
        const auto got = in.read (buffer, sizeof (buffer));
        if (got < 0)
        {
            error = "The file " + quotedFileName (file, shownAs) + " cannot be read.";
            return false;
        }
        if (got == 0)
            break;
        // Tested before appending, so the block never exceeds the cap. With a cap of 100000,
        // chunks of 65536 and 40000 bytes fail at 105536; a file of exactly 100000 passes.
        if (bytes.getSize() + static_cast<std::size_t> (got) > maxBytes)
            return tooLarge();
        bytes.append (buffer, static_cast<std::size_t> (got));
    }
    // Handed over only once the end of the file is reached, so a late failure leaves the caller's
    // block empty.
    data = std::move (bytes);
    return true;
}

bool readBoundedTextFile (const juce::File& file, std::size_t maxBytes, juce::String& text,
                          juce::String& error, const juce::String& shownAs)
{
    text = {};
    juce::MemoryBlock bytes;
    if (!readBoundedFile (file, maxBytes, bytes, error, shownAs))
        return false;
    const auto* start = static_cast<const char*> (bytes.getData());
    if (!isWellFormedUtf8 (start, bytes.getSize()))
    {
        error = "The file " + quotedFileName (file, shownAs) + " is not UTF-8 text.";
        return false;
    }
    // A NUL would cut the text short silently; such a file is not one of ours.
    if (bytes.getSize() > 0 && std::memchr (start, 0, bytes.getSize()) != nullptr)
    {
        error = "The file " + quotedFileName (file, shownAs) + " is not UTF-8 text.";
        return false;
    }
    text = juce::String::fromUTF8 (start, (int) bytes.getSize());
    return true;
}

juce::var readBoundedJsonFile (const juce::File& file, juce::String& error, std::size_t maxBytes,
                               int maxDepth, const juce::String& shownAs)
{
    juce::String text;
    if (!readBoundedTextFile (file, maxBytes, text, error, shownAs))
        return {};
    // The error is still empty here, so text found in it afterwards comes from the parser. Its
    // first letter is lowered to fit mid-sentence: "Bad value." ends up as "cannot be used: bad
    // value."
    auto parsed = parseBoundedJson (text, error, maxBytes, maxDepth);
    if (error.isNotEmpty())
        error = "The file " + quotedFileName (file, shownAs)
                + " cannot be used: " + error.substring (0, 1).toLowerCase() + error.substring (1);
    return parsed;
}

} // namespace fpAudio
