#include "platform/WriterTemporaries.h"
#include "platform/CheckedFileWriter.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using strumvalePlatform::isWriterTemporaryName;
using strumvalePlatform::removeStaleWriterTemporaries;
using testDisk::bytesOf;
using testDisk::namesIn;

struct Folder
{
    juce::TemporaryFile folder;
    Folder() { folder.getFile().createDirectory(); }
    ~Folder() { folder.getFile().deleteRecursively(); }
    juce::File root() const { return folder.getFile(); }
};

// Sets the last modification (and access) of `file` itself, not of what a link points to, to
// `secondsAgo` before now.
bool age (const juce::File& file, int secondsAgo)
{
    const timespec then{ ::time (nullptr) - secondsAgo, 0 };
    const timespec times[2] = { then, then };
    return ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

constexpr int minute = 60;
constexpr int hour = 60 * minute;
} // namespace

// The writer's names are exactly ".sv-", 16 lower-case hex digits and ".tmp"; every name made
// is of that form, and nothing near it is.
TEST (WriterTemporaries, NamesOfTheOneForm)
{
    EXPECT_EQ (strumvalePlatform::writerTemporaryName (0), ".sv-0000000000000000.tmp");
    EXPECT_EQ (strumvalePlatform::writerTemporaryName (~juce::uint64 (0)), ".sv-ffffffffffffffff.tmp");
    juce::Random random (7);
    for (int i = 0; i < 1000; ++i)
    {
        const auto name = strumvalePlatform::writerTemporaryName ((juce::uint64) random.nextInt64());
        ASSERT_TRUE (isWriterTemporaryName (name)) << name;
    }
    for (const char* name :
         { ".sv-0123456789ABCDEF.tmp", ".sv-0123456789abcdeF.tmp", ".sv-0123456789abcde.tmp",
           ".sv-0123456789abcdef0.tmp", "sv-0123456789abcdef.tmp", ".sv-0123456789abcdef.temp",
           ".sv-0123456789abcdef.TMP", ".SV-0123456789abcdef.tmp", ".sv-0123456789abcdef.tmp~",
           ".sv-0123456789abcdef.tmpx", "x.sv-0123456789abcdef.tmp", ".sv-0123456789abcdeg.tmp",
           ".sv-012345678 abcdef.tmp", ".sv--123456789abcdef.tmp", ".sv-.tmp", "" })
        EXPECT_FALSE (isWriterTemporaryName (name)) << name;
}

// In a folder of names old and fresh, files, folders and links: only the regular files of the
// writer's form at least ten minutes old are removed; everything else stays, a link's target and
// a sub-folder's files too.
TEST (WriterTemporaries, RemovesOnlyOldFilesOfTheWritersForm)
{
    Folder folder, elsewhere;
    // What a link of the form points to: an old file of the form, outside the folder.
    const auto pointedAt = elsewhere.root().getChildFile (".sv-3333333333333333.tmp");
    ASSERT_TRUE (pointedAt.replaceWithText ("not in the folder"));
    ASSERT_TRUE (age (pointedAt, hour));

    enum class Kind
    {
        file,
        directory,
        link
    };
    struct Case
    {
        const char* name;
        Kind kind;
        int secondsAgo;
        bool removed;
    };
    const Case cases[] = {
        { ".sv-0123456789abcdef.tmp", Kind::file, hour, true },
        { ".sv-fedcba9876543210.tmp", Kind::file, 11 * minute, true },
        { ".sv-0000000000000000.tmp", Kind::file, 400 * 24 * hour, true },
        { ".sv-1234567890abcdef.tmp", Kind::file, 9 * minute, false },
        { ".sv-abcdefabcdefabcd.tmp", Kind::file, 0, false },
        { ".sv-aaaaaaaaaaaaaaaa.tmp", Kind::file, -hour, false }, // from the future
        { ".sv-0123456789ABCDEF.tmp", Kind::file, hour, false },
        { ".sv-0123456789abcde.tmp", Kind::file, hour, false },
        { ".sv-0123456789abcdef0.tmp", Kind::file, hour, false },
        { "sv-0123456789abcdef.tmp", Kind::file, hour, false },
        { ".sv-0123456789abcdef.temp", Kind::file, hour, false },
        { ".sv-0123456789abcdef.tmp.bak", Kind::file, hour, false },
        { "favorites.json", Kind::file, hour, false },
        { "notes.tmp", Kind::file, hour, false },
        { ".sv-1111111111111111.tmp", Kind::directory, hour, false },
        { ".sv-2222222222222222.tmp", Kind::link, hour, false },
    };
    for (const auto& c : cases)
    {
        const auto file = folder.root().getChildFile (c.name);
        if (c.kind == Kind::file)
            ASSERT_TRUE (file.replaceWithText (c.name));
        else if (c.kind == Kind::directory)
            ASSERT_TRUE (file.createDirectory());
        else
            ASSERT_EQ (
                ::symlink (pointedAt.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
        ASSERT_TRUE (age (file, c.secondsAgo)) << c.name;
    }

    // Only the folders given are swept, not what lies below them.
    const auto below = folder.root().getChildFile ("Presets").getChildFile (".sv-4444444444444444.tmp");
    ASSERT_TRUE (below.getParentDirectory().createDirectory() && below.replaceWithText ("below"));
    ASSERT_TRUE (age (below, hour));

    const int removed = removeStaleWriterTemporaries ({ folder.root() });
    int expected = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expected += c.removed ? 1 : 0;
        struct stat info
        {
        };
        const bool present =
            ::lstat (folder.root().getChildFile (c.name).getFullPathName().toRawUTF8(), &info) == 0;
        EXPECT_EQ (present, !c.removed);
    }
    EXPECT_EQ (removed, expected);
    EXPECT_EQ (pointedAt.loadFileAsString(), "not in the folder");
    EXPECT_TRUE (below.existsAsFile());
}

// A write killed between writing and renaming (here by the file-size limit's signal, whose
// default action ends the process in the middle of the write) leaves one file beside the target,
// of the form the sweep knows; the target keeps its old bytes. The sweep keeps it while fresh
// and removes it once it is old.
TEST (WriterTemporaries, TheLeftoverOfAKilledWriteIsSweptOnceOld)
{
    Folder folder;
    const auto target = folder.root().getChildFile ("Strumvale Release.settings");
    ASSERT_TRUE (target.replaceWithText ("<PROPERTIES/>"));
    const auto old = bytesOf (target);

    const pid_t child = ::fork();
    if (child == 0)
    {
        std::signal (SIGXFSZ, SIG_DFL);
        const rlimit noCore{ 0, 0 }, small{ 4096, 4096 };
        ::setrlimit (RLIMIT_CORE, &noCore);
        ::setrlimit (RLIMIT_FSIZE, &small);
        juce::MemoryBlock bytes (100000, true);
        strumvalePlatform::writeFileChecked (target, bytes.getData(), bytes.getSize());
        ::_exit (0);
    }
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGXFSZ) << status;

    EXPECT_EQ (bytesOf (target), old);
    const auto names = namesIn (folder.root());
    ASSERT_EQ (names.size(), 2) << names.joinIntoString (" ");
    const auto leftover = names[0] == target.getFileName() ? names[1] : names[0];
    EXPECT_TRUE (isWriterTemporaryName (leftover)) << leftover;

    EXPECT_EQ (removeStaleWriterTemporaries ({ folder.root() }), 0);
    EXPECT_EQ (namesIn (folder.root()).size(), 2);
    ASSERT_TRUE (age (folder.root().getChildFile (leftover), hour));
    EXPECT_EQ (removeStaleWriterTemporaries ({ folder.root() }), 1);
    EXPECT_EQ (namesIn (folder.root()), juce::StringArray{ target.getFileName() });
    EXPECT_EQ (bytesOf (target), old);
}
