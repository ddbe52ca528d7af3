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
namespace
{
// Owns a POSIX file descriptor.
struct Descriptor
{
    explicit Descriptor (int f) noexcept
        : fd (f)
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;
    int fd;
};

juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFileName() + "\"";
}
} // namespace

bool readBoundedFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& data,
                      juce::String& error)
{
    data.reset();
    error = {};
    const auto path = file.getFullPathName();
    if (path.isEmpty())
    {
        error = "No file was given.";
        return false;
    }

    // O_NONBLOCK: opening a FIFO with no writer must not hang; it is refused just below.
    const Descriptor in (::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (in.fd < 0)
    {
        error = (errno == ENOENT ? "The file " + quoted (file) + " does not exist."
                                 : "The file " + quoted (file) + " cannot be opened.");
        return false;
    }
    struct stat info
    {
    };
    if (::fstat (in.fd, &info) != 0 || !S_ISREG (info.st_mode))
    {
        error = "The file " + quoted (file) + " is not a regular file.";
        return false;
    }
    if (static_cast<unsigned long long> (info.st_size) > maxBytes)
    {
        error = "The file " + quoted (file) + " is larger than " + juce::String ((juce::int64) maxBytes)
                + " bytes.";
        return false;
    }

    juce::MemoryBlock bytes;
    std::size_t used = 0;
    char buffer[65536];
    for (;;)
    {
        const auto got = ::read (in.fd, buffer, sizeof (buffer));
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            error = "The file " + quoted (file) + " cannot be read.";
            return false;
        }
        if (got == 0)
            break;
        if (used + static_cast<std::size_t> (got) > maxBytes)
        {
            error = "The file " + quoted (file) + " is larger than " + juce::String ((juce::int64) maxBytes)
                    + " bytes.";
            return false;
        }
        bytes.append (buffer, static_cast<std::size_t> (got));
        used += static_cast<std::size_t> (got);
    }
    data = std::move (bytes);
    return true;
}

bool readBoundedTextFile (const juce::File& file, std::size_t maxBytes, juce::String& text,
                          juce::String& error)
{
    text = {};
    juce::MemoryBlock bytes;
    if (!readBoundedFile (file, maxBytes, bytes, error))
        return false;
    const auto* start = static_cast<const char*> (bytes.getData());
    if (!isWellFormedUtf8 (start, bytes.getSize()))
    {
        error = "The file " + quoted (file) + " is not UTF-8 text.";
        return false;
    }
    // A NUL would cut the text short silently; such a file is not one of ours.
    if (bytes.getSize() > 0 && std::memchr (start, 0, bytes.getSize()) != nullptr)
    {
        error = "The file " + quoted (file) + " is not UTF-8 text.";
        return false;
    }
    text = juce::String::fromUTF8 (start, (int) bytes.getSize());
    return true;
}

juce::var readBoundedJsonFile (const juce::File& file, juce::String& error, std::size_t maxBytes,
                               int maxDepth)
{
    juce::String text;
    if (!readBoundedTextFile (file, maxBytes, text, error))
        return {};
    auto parsed = parseBoundedJson (text, error, maxBytes, maxDepth);
    if (error.isNotEmpty())
        error = "The file " + quoted (file) + " cannot be used: " + error.substring (0, 1).toLowerCase()
                + error.substring (1);
    return parsed;
}

} // namespace fpAudio
