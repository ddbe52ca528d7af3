/*
 * Builds and recognises the names of the writer's temporary files, and deletes old ones from given
 * folders. Builder and recogniser share one prefix, suffix and digit count, so the sweep matches
 * the form the builder produces. The sweep turns the minimum age into a single cut-off time, then
 * deletes an entry only when its name, type and modification time all pass.
 */
#include "platform/WriterTemporaries.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace strumvalePlatform
{
namespace
{
const char* const prefix = ".sv-";
const char* const suffix = ".tmp";
constexpr std::size_t hexDigits = 16;

// Whether the `length` bytes at `name` are a temporary's name. Checked as bytes: a folder may
// hold names that are not UTF-8.
bool isTemporaryName (const char* name, std::size_t length)
{
    const auto prefixLength = std::strlen (prefix), suffixLength = std::strlen (suffix);
    // The length is compared first, so neither memcmp can read past the name: 4 + 16 + 4 = 24
    // bytes.
    if (length != prefixLength + hexDigits + suffixLength || std::memcmp (name, prefix, prefixLength) != 0
        || std::memcmp (name + prefixLength + hexDigits, suffix, suffixLength) != 0)
        return false;
    const auto isLowerCaseHex = [] (char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    return std::all_of (name + prefixLength, name + prefixLength + hexDigits, isLowerCaseHex);
}

juce::int64 modifiedMilliseconds (const struct stat& info)
{
    // Milliseconds since the epoch, the unit of currentTimeMillis, which the cut-off is computed
    // from.
    return (juce::int64) info.st_mtim.tv_sec * 1000 + (juce::int64) info.st_mtim.tv_nsec / 1000000;
}

// Removes the stale temporaries directly in one folder; the number removed.
int removeIn (const juce::File& folder, juce::int64 modifiedBefore)
{
    const std::unique_ptr<DIR, int (*) (DIR*)> listing (::opendir (folder.getFullPathName().toRawUTF8()),
                                                        ::closedir);
    if (listing == nullptr)
        return 0;
    // The descriptor belongs to `listing`, which closes it; it must not be closed separately.
    // Looking entries up relative to it keeps the check and the removal in the folder that was
    // opened.
    const int folderFd = ::dirfd (listing.get());
    int removed = 0;
    while (const auto* entry = ::readdir (listing.get()))
    {
        if (!isTemporaryName (entry->d_name, std::strlen (entry->d_name)))
            continue;
        // lstat: a link of that name is not the writer's, nor is what it points to.
        struct stat info
        {
        };
        if (::fstatat (folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG (info.st_mode)
            || modifiedMilliseconds (info) > modifiedBefore)
            continue;
        // An entry that cannot be removed, perhaps because another instance was quicker, is just
        // not counted.
        if (::unlinkat (folderFd, entry->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}
} // namespace

juce::String writerTemporaryName (juce::uint64 bits)
{
    // The hex conversion drops leading zeros, so 0x1f must be padded to "000000000000001f" or the
    // length check would reject the name.
    return prefix + juce::String::toHexString ((juce::int64) bits).paddedLeft ('0', (int) hexDigits) + suffix;
}

bool isWriterTemporaryName (const juce::String& name)
{
    return isTemporaryName (name.toRawUTF8(), name.getNumBytesAsUTF8());
}

juce::RelativeTime staleWriterTemporaryAge()
{
    return juce::RelativeTime::minutes (10);
}

int removeStaleWriterTemporaries (const juce::Array<juce::File>& folders, juce::RelativeTime minimumAge)
{
    const auto modifiedBefore = juce::Time::currentTimeMillis() - minimumAge.inMilliseconds();
    int removed = 0;
    for (const auto& folder : folders)
        if (folder != juce::File())
            removed += removeIn (folder, modifiedBefore);
    return removed;
}

} // namespace strumvalePlatform
