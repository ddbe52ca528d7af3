#include "platform/CheckedFileWriter.h"

#include "platform/WriterTemporaries.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// The errno with which renaming a file over `target` is sure to fail (a folder there, a name the
// system refuses), or 0. Anything else at the target, a link included, is replaced.
int renameRefusal (const juce::File& target)
{
    struct stat info
    {
    };
    if (::lstat (target.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    return S_ISDIR (info.st_mode) ? EISDIR : 0;
}
} // namespace

juce::String describeError (int errorNumber)
{
    return juce::String::fromUTF8 (std::strerror (errorNumber));
}

PreparedFile::PreparedFile (const juce::File& targetFile, const void* data, std::size_t size)
    : target (targetFile)
{
    if (target == juce::File())
    {
        writing = failure (ENOENT);
        return;
    }
    int error = 0;
    const int fd = createTemporary (target.getParentDirectory(), temporary, error);
    if (fd < 0)
    {
        writing = failure (error);
        return;
    }
    error = writeAll (fd, static_cast<const char*> (data), size);
    if (error == 0 && ::fsync (fd) != 0)
        error = errno;
    if (::close (fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
    {
        ::unlink (temporary.toRawUTF8());
        temporary.clear();
        writing = failure (error);
    }
}

PreparedFile::PreparedFile (PreparedFile&& other) noexcept
    : target (std::move (other.target))
    , temporary (std::move (other.temporary))
    , writing (std::move (other.writing))
{
    other.temporary.clear();
}

PreparedFile::~PreparedFile()
{
    if (temporary.isNotEmpty())
        ::unlink (temporary.toRawUTF8());
}

FileWriteResult PreparedFile::commit (FileReplacement replacement)
{
    if (!writing.succeeded())
        return writing;
    if (temporary.isEmpty())
        return failure (EINVAL);

    // link() never replaces: a name taken in the meantime fails with EEXIST.
    const auto targetPath = target.getFullPathName();
    const int moved = replacement == FileReplacement::replace
                          ? ::rename (temporary.toRawUTF8(), targetPath.toRawUTF8())
                          : ::link (temporary.toRawUTF8(), targetPath.toRawUTF8());
    const int error = moved != 0 ? errno : 0;
    if (error != 0 || replacement == FileReplacement::keepExisting)
        ::unlink (temporary.toRawUTF8());
    temporary.clear();
    if (error != 0)
        return failure (error);
    syncFolder (target.getParentDirectory());
    return {};
}

FileWriteResult writeFileChecked (const juce::File& target, const void* data, std::size_t size,
                                  FileReplacement replacement)
{
    PreparedFile prepared (target, data, size);
    return prepared.commit (replacement);
}

FileSetWriteResult writeFilesChecked (const std::vector<FileToWrite>& files)
{
    const auto failedAt = [] (std::size_t index, int replaced, FileWriteResult why) {
        return FileSetWriteResult{ (int) index, replaced, std::move (why) };
    };

    std::vector<PreparedFile> prepared;
    prepared.reserve (files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        prepared.emplace_back (files[i].target, files[i].data, files[i].size);
        if (!prepared.back().written().succeeded())
            return failedAt (i, 0, prepared.back().written()); // the temporaries go with `prepared`
    }
    // What rename is sure to refuse fails the set before anything is replaced.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (const int error = renameRefusal (files[i].target); error != 0)
            return failedAt (i, 0, failure (error));
    for (std::size_t i = 0; i < files.size(); ++i)
        if (auto committed = prepared[i].commit(); !committed.succeeded())
            return failedAt (i, (int) i, std::move (committed));
    return {};
}

FileWriteResult writeFileChecked (const juce::File& target, const juce::String& text,
                                  FileReplacement replacement)
{
    return writeFileChecked (target, text.toRawUTF8(), text.getNumBytesAsUTF8(), replacement);
}

} // namespace strumvalePlatform
