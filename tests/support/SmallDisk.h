#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A small tmpfs (64 KiB unless told otherwise) mounted for the object's life on a fresh folder,
// or on the folder given (made if missing, removed afterwards), to see what the program's writers
// do when the disk is full, or, mounted read-only, when a folder takes no new file even from
// root. Mounting needs root (or CAP_SYS_ADMIN); without it `mounted()` is false and `whyNot()`
// says why, and the test skips.
namespace testDisk
{
enum class Access
{
    readWrite,
    readOnly
};

class SmallDisk
{
public:
    explicit SmallDisk (const juce::File& at = {}, const char* size = "64k",
                        Access access = Access::readWrite)
        : point (at == juce::File() ? folder.getFile() : at)
        , mountPoint (point.getFullPathName())
    {
        point.createDirectory();
        const auto options = juce::String ("size=") + size + ",mode=0755";
        const unsigned long flags = MS_NOSUID | MS_NODEV | (access == Access::readOnly ? MS_RDONLY : 0);
        if (::mount ("tmpfs", path(), "tmpfs", flags, options.toRawUTF8()) == 0)
            isMounted = true;
        else
            reason = "mounting a " + juce::String (size) + " tmpfs is not permitted here ("
                     + juce::String (std::strerror (errno)) + "; it needs root)";
    }

    ~SmallDisk()
    {
        if (isMounted)
            ::umount2 (path(), MNT_DETACH);
        point.deleteRecursively();
    }

    bool mounted() const noexcept { return isMounted; }
    const juce::String& whyNot() const noexcept { return reason; }
    juce::File root() const { return point; }

    // Fills the disk with a hidden filler file until the system refuses, then gives `bytesFree`
    // back (rounded up to whole 4 KiB pages, as tmpfs counts). False when that failed.
    bool fillLeaving (std::size_t bytesFree)
    {
        const auto filler = root().getChildFile (".filler").getFullPathName();
        const int fd = ::open (filler.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        char page[4096] = {};
        off_t size = 0;
        for (;;)
        {
            const auto n = ::write (fd, page, sizeof page);
            if (n <= 0)
                break;
            size += n;
        }
        const bool full = errno == ENOSPC;
        const off_t pages = static_cast<off_t> ((bytesFree + 4095) / 4096);
        const bool ok = full && size >= pages * 4096 && ::ftruncate (fd, size - pages * 4096) == 0;
        ::close (fd);
        return ok;
    }

    // Removes the filler: the disk has room again.
    bool makeRoom() { return root().getChildFile (".filler").deleteFile(); }

private:
    const char* path() const { return mountPoint.toRawUTF8(); }

    juce::TemporaryFile folder;
    const juce::File point;
    const juce::String mountPoint;
    bool isMounted = false;
    juce::String reason;

    JUCE_DECLARE_NON_COPYABLE (SmallDisk)
};

// A file mounted over another for the object's life (a bind mount): the covered name reads as
// the other file, but renaming a file over it fails with EBUSY ("Device or resource busy"), a
// rename refusal that no check of the name beforehand can see. Needs root, as SmallDisk does.
class BoundFile
{
public:
    BoundFile (const juce::File& source, const juce::File& over)
        : mountPoint (over.getFullPathName())
    {
        if (::mount (source.getFullPathName().toRawUTF8(), mountPoint.toRawUTF8(), nullptr, MS_BIND, nullptr)
            == 0)
            isMounted = true;
        else
            reason = "bind-mounting a file is not permitted here (" + juce::String (std::strerror (errno))
                     + "; it needs root)";
    }

    ~BoundFile()
    {
        if (isMounted)
            ::umount2 (mountPoint.toRawUTF8(), MNT_DETACH);
    }

    bool mounted() const noexcept { return isMounted; }
    const juce::String& whyNot() const noexcept { return reason; }

private:
    const juce::String mountPoint;
    bool isMounted = false;
    juce::String reason;

    JUCE_DECLARE_NON_COPYABLE (BoundFile)
};

// The whole of a file's bytes (empty when it cannot be read).
inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// The names in `folder` other than the disk's own filler: what a failed write may have left.
inline juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        if (f.getFileName() != ".filler")
            names.add (f.getFileName());
    names.sort (false);
    return names;
}
} // namespace testDisk
