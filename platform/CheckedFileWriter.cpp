#include "platform/CheckedFileWriter.h"

#include "platform/WriterTemporaries.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace strumvalePlatform
{
namespace
{
FileWriteResult failure (int errorNumber)
{
    return { errorNumber, describeError (errorNumber) };
}

// Writes all of `size` bytes, continuing after a partial write; the errno of the first refusal,
// or 0. A write that makes no progress without an error is reported as an I/O error.
int writeAll (int fd, const char* data, std::size_t size)
{
    constexpr std::size_t largestWrite = std::size_t (1) << 30;
    while (size > 0)
    {
        const auto written = ::write (fd, data, std::min (size, largestWrite));
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        data += written;
        size -= static_cast<std::size_t> (written);
    }
    return 0;
}

// Creates a new temporary file in `folder` for writing, under a random name of the one form
// writerTemporaryName gives (which the start-up sweep of leftovers knows).
int createTemporary (const juce::File& folder, juce::String& path, int& errorNumber)
{
    juce::Random random;
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const auto candidate =
            folder.getChildFile (writerTemporaryName ((juce::uint64) random.nextInt64())).getFullPathName();
        const int fd = ::open (candidate.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            path = candidate;
            return fd;
        }
        if (errno != EEXIST)
        {
            errorNumber = errno;
            return -1;
        }
    }
    errorNumber = EEXIST;
    return -1;
}

// Puts the folder's new entry on disk too, so a crash after the rename keeps the new name.
// Best effort: the rename has happened either way.
void syncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}
} // namespace

juce::String describeError (int errorNumber)
{
    return juce::String::fromUTF8 (std::strerror (errorNumber));
}

FileWriteResult writeFileChecked (const juce::File& target, const void* data, std::size_t size,
                                  FileReplacement replacement)
{
    if (target == juce::File())
        return failure (ENOENT);
    const auto folder = target.getParentDirectory();

    juce::String temporary;
    int error = 0;
    const int fd = createTemporary (folder, temporary, error);
    if (fd < 0)
        return failure (error);

    error = writeAll (fd, static_cast<const char*> (data), size);
    if (error == 0 && ::fsync (fd) != 0)
        error = errno;
    if (::close (fd) != 0 && error == 0)
        error = errno;

    const auto targetPath = target.getFullPathName();
    if (error == 0)
    {
        // link() never replaces: a name taken in the meantime fails with EEXIST.
        const int moved = replacement == FileReplacement::replace
                              ? ::rename (temporary.toRawUTF8(), targetPath.toRawUTF8())
                              : ::link (temporary.toRawUTF8(), targetPath.toRawUTF8());
        if (moved != 0)
            error = errno;
    }
    if (error != 0 || replacement == FileReplacement::keepExisting)
        ::unlink (temporary.toRawUTF8());
    if (error != 0)
        return failure (error);
    syncFolder (folder);
    return {};
}

FileWriteResult writeFileChecked (const juce::File& target, const juce::String& text,
                                  FileReplacement replacement)
{
    return writeFileChecked (target, text.toRawUTF8(), text.getNumBytesAsUTF8(), replacement);
}

} // namespace strumvalePlatform
