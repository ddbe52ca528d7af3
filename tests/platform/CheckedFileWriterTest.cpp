#include "platform/CheckedFileWriter.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
using strumvalePlatform::FileReplacement;
using strumvalePlatform::FileWriteResult;
using strumvalePlatform::writeFileChecked;
using testDisk::bytesOf;
using testDisk::namesIn;

juce::MemoryBlock pattern (std::size_t size, char seed)
{
    juce::MemoryBlock bytes (size);
    for (std::size_t i = 0; i < size; ++i)
        static_cast<char*> (bytes.getData())[i] = static_cast<char> (seed + (char) (i % 23));
    return bytes;
}

FileWriteResult write (const juce::File& target, const juce::MemoryBlock& bytes,
                       FileReplacement replacement = FileReplacement::replace)
{
    return writeFileChecked (target, bytes.getData(), bytes.getSize(), replacement);
}

// Runs `step` in a forked child (so that a file-size limit or a dropped user id stays there) and
// returns the write's outcome as the child saw it.
FileWriteResult inChild (const std::function<FileWriteResult()>& step)
{
    int pipeEnds[2];
    if (::pipe (pipeEnds) != 0)
        return { -1, "no pipe" };
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close (pipeEnds[0]);
        const auto result = step();
        const auto* text = result.reason.toRawUTF8();
        [[maybe_unused]] const auto n = ::write (pipeEnds[1], text, std::strlen (text));
        ::_exit (result.errorNumber & 0xff);
    }
    ::close (pipeEnds[1]);
    juce::MemoryOutputStream said;
    char buffer[256];
    for (ssize_t n; (n = ::read (pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.write (buffer, (size_t) n);
    ::close (pipeEnds[0]);
    int status = 0;
    ::waitpid (child, &status, 0);
    if (!WIFEXITED (status))
        return { -1, "the child did not finish" };
    return { WEXITSTATUS (status), said.toUTF8() };
}

struct Folder
{
    juce::TemporaryFile folder;
    Folder() { folder.getFile().createDirectory(); }
    ~Folder()
    {
        ::chmod (folder.getFile().getFullPathName().toRawUTF8(), 0755);
        folder.getFile().deleteRecursively();
    }
    juce::File root() const { return folder.getFile(); }
};
} // namespace

// A full disk: whatever did not fit, the old file keeps every byte, nothing is left beside it,
// and the reason is the system's own. A write that fits replaces the file whole.
TEST (CheckedFileWriter, FullDiskKeepsTheOldFileAndNamesTheReason)
{
    testDisk::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();

    struct Case
    {
        const char* what;
        std::size_t freeBytes, newBytes;
        bool fits;
    };
    for (const auto& c :
         { Case{ "no space, a tiny file", 0, 47, false }, Case{ "no space, a large file", 0, 5719, false },
           Case{ "one page free, a file of two (a short write)", 4096, 5719, false },
           Case{ "one page free, a file of one", 4096, 2000, true },
           Case{ "two pages free, a file of two", 8192, 5719, true } })
    {
        SCOPED_TRACE (c.what);
        const auto target = disk.root().getChildFile ("favorites.json");
        const auto old = pattern (3000, 'a');
        ASSERT_TRUE (target.replaceWithData (old.getData(), old.getSize()));
        ASSERT_TRUE (disk.fillLeaving (c.freeBytes));

        const auto fresh = pattern (c.newBytes, 'A');
        const auto result = write (target, fresh);
        EXPECT_EQ (result.succeeded(), c.fits) << result.reason;
        if (c.fits)
        {
            EXPECT_EQ (bytesOf (target), fresh);
        }
        else
        {
            EXPECT_EQ (result.errorNumber, ENOSPC);
            EXPECT_EQ (result.reason, "No space left on device");
            EXPECT_EQ (bytesOf (target), old);
        }
        EXPECT_EQ (namesIn (disk.root()), juce::StringArray{ "favorites.json" });
        ASSERT_TRUE (disk.makeRoom());
    }
}

// Refusals that need no special disk. Each names the system's reason and leaves what was at the
// target (if anything) byte-for-byte and no temporary file. The temporary's name is short, so a
// name too long is the target's own fault; the file-size limit stands in for a full disk (the
// first part of the data is written, the rest refused); a folder the user may not write to is
// made so by dropping to an unprivileged user when running as root.
TEST (CheckedFileWriter, RefusalsNameTheirReasonAndKeepTheOldFile)
{
    Folder folder;
    const auto old = pattern (100, 'o');
    const auto fresh = pattern (10000, 'n');
    struct Case
    {
        const char* what;
        std::function<juce::File()> prepare;             // returns the target
        std::function<FileWriteResult (juce::File)> run; // the write, maybe in a child
        int errorNumber;
    };
    const auto withOld = [&] (const juce::String& name)
    {
        return [&, name]
        {
            const auto file = folder.root().getChildFile (name);
            file.replaceWithData (old.getData(), old.getSize());
            return file;
        };
    };
    const auto plain = [&] (const juce::File& target) { return write (target, fresh); };
    const Case cases[] = {
        { "a name of 300 characters",
          [&] { return folder.root().getChildFile (juce::String::repeatedString ("n", 300)); }, plain,
          ENAMETOOLONG },
        { "a folder that does not exist", [&] { return folder.root().getChildFile ("absent/file"); }, plain,
          ENOENT },
        { "a folder in the target's place",
          [&]
          {
              const auto f = folder.root().getChildFile ("folder");
              f.createDirectory();
              return f;
          },
          plain, EISDIR },
        { "a name that is taken, when it must be kept", withOld ("taken"),
          [&] (const juce::File& target) { return write (target, fresh, FileReplacement::keepExisting); },
          EEXIST },
        { "a file-size limit below the data's size", withOld ("limited"),
          [&] (const juce::File& target)
          {
              return inChild (
                  [&]
                  {
                      std::signal (SIGXFSZ, SIG_IGN);
                      const rlimit limit{ 4096, 4096 };
                      ::setrlimit (RLIMIT_FSIZE, &limit);
                      return write (target, fresh);
                  });
          },
          EFBIG },
        { "a folder the user may not write to", withOld ("locked"),
          [&] (const juce::File& target)
          {
              ::chmod (folder.root().getFullPathName().toRawUTF8(), 0555);
              return inChild (
                  [&]
                  {
                      if (::geteuid() == 0 && ::setuid (65534) != 0)
                          return FileWriteResult{ -1, "could not drop root" };
                      return write (target, fresh);
                  });
          },
          EACCES },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto target = c.prepare();
        const auto before = namesIn (folder.root());
        const bool existed = target.existsAsFile();
        const auto result = c.run (target);
        ::chmod (folder.root().getFullPathName().toRawUTF8(), 0755);
        EXPECT_EQ (result.errorNumber, c.errorNumber) << result.reason;
        EXPECT_EQ (result.reason, strumvalePlatform::describeError (c.errorNumber));
        EXPECT_EQ (namesIn (folder.root()), before);
        if (existed)
        {
            EXPECT_EQ (bytesOf (target), old);
        }
    }
    // The sentences the user sees for the faults the program meets most.
    EXPECT_EQ (strumvalePlatform::describeError (ENOSPC), "No space left on device");
    EXPECT_EQ (strumvalePlatform::describeError (EACCES), "Permission denied");
    EXPECT_EQ (strumvalePlatform::describeError (ENAMETOOLONG), "File name too long");
}

// A write that succeeds: the target holds exactly the new bytes (text as UTF-8, an empty file
// as empty), over an old file or as a new one, and nothing else is left in the folder.
TEST (CheckedFileWriter, SuccessReplacesWholeAndLeavesNothingElse)
{
    Folder folder;
    const auto target = folder.root().getChildFile ("state");
    ASSERT_TRUE (target.replaceWithText ("previous state, longer than what replaces it"));

    const auto fresh = pattern (70000, 'x');
    ASSERT_TRUE (write (target, fresh).succeeded());
    EXPECT_EQ (bytesOf (target), fresh);

    const juce::String text (juce::CharPointer_UTF8 ("{\"name\":\"Cr\xc3\xa8me\"}\r\n"));
    ASSERT_TRUE (writeFileChecked (target, text).succeeded());
    EXPECT_EQ (target.getSize(), (juce::int64) text.getNumBytesAsUTF8());
    EXPECT_EQ (target.loadFileAsString(), text);

    ASSERT_TRUE (write (target, juce::MemoryBlock()).succeeded());
    EXPECT_EQ (target.getSize(), 0);

    const auto created = folder.root().getChildFile ("new.svamp");
    ASSERT_TRUE (write (created, fresh, FileReplacement::keepExisting).succeeded());
    EXPECT_EQ (bytesOf (created), fresh);
    EXPECT_EQ (namesIn (folder.root()), (juce::StringArray{ "new.svamp", "state" }));
}

namespace
{
// Three targets in `folder` holding old bytes of their own, and new bytes for each.
struct ThreeFiles
{
    explicit ThreeFiles (const juce::File& folder)
    {
        for (int i = 0; i < 3; ++i)
        {
            targets.push_back (folder.getChildFile ("part" + juce::String (i) + ".json"));
            old.push_back (pattern (1000 + 100 * (std::size_t) i, (char) ('a' + i)));
            fresh.push_back (pattern (5000 + 100 * (std::size_t) i, (char) ('A' + i)));
            targets.back().replaceWithData (old.back().getData(), old.back().getSize());
        }
    }

    std::vector<strumvalePlatform::FileToWrite> set() const
    {
        std::vector<strumvalePlatform::FileToWrite> files;
        for (std::size_t i = 0; i < targets.size(); ++i)
            files.push_back ({ targets[i], fresh[i].getData(), fresh[i].getSize() });
        return files;
    }

    // Whether target `i` holds its old bytes (or, when it is not a file, is still whatever it was).
    void expectOld (std::size_t i) const
    {
        if (targets[i].existsAsFile())
        {
            EXPECT_EQ (bytesOf (targets[i]), old[i]) << targets[i].getFileName();
        }
    }

    std::vector<juce::File> targets;
    std::vector<juce::MemoryBlock> old, fresh;
};
} // namespace

// A set of files whose second member cannot be written or could not take its name: whichever
// it is, no member is replaced, the reason is the system's own for that member, and no temporary
// is left. A set that can be written replaces every member and leaves nothing else.
TEST (CheckedFileWriter, ASetWithAFailingMemberReplacesNone)
{
    testDisk::SmallDisk disk ({}, "128k");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();

    struct Case
    {
        const char* what;
        std::function<void (ThreeFiles&)> spoil; // makes the second member fail
        int errorNumber;
    };
    const Case cases[] = {
        { "its folder does not exist",
          [&] (ThreeFiles& files) { files.targets[1] = disk.root().getChildFile ("absent/part1.json"); },
          ENOENT },
        { "a folder in its place",
          [] (ThreeFiles& files)
          {
              files.targets[1].deleteFile();
              files.targets[1].createDirectory();
          },
          EISDIR },
        { "a name the system refuses",
          [&] (ThreeFiles& files)
          { files.targets[1] = disk.root().getChildFile (juce::String::repeatedString ("n", 300)); },
          ENAMETOOLONG },
        // The old files take a page each, the first new one two: it fits, the second does not.
        { "the disk fills after the first", [&] (ThreeFiles&) { ASSERT_TRUE (disk.fillLeaving (8192)); },
          ENOSPC },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ThreeFiles files (disk.root());
        c.spoil (files);
        const auto before = namesIn (disk.root());

        const auto result = strumvalePlatform::writeFilesChecked (files.set());
        EXPECT_FALSE (result.succeeded());
        EXPECT_EQ (result.failedIndex, 1);
        EXPECT_EQ (result.replacedCount, 0);
        EXPECT_EQ (result.failure.errorNumber, c.errorNumber) << result.failure.reason;
        EXPECT_EQ (result.failure.reason, strumvalePlatform::describeError (c.errorNumber));
        for (std::size_t i = 0; i < 3; ++i)
            files.expectOld (i);
        EXPECT_EQ (namesIn (disk.root()), before);

        disk.makeRoom();
        for (const auto& f : disk.root().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            f.deleteRecursively();
    }

    ThreeFiles files (disk.root());
    ASSERT_TRUE (strumvalePlatform::writeFilesChecked (files.set()).succeeded());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ (bytesOf (files.targets[i]), files.fresh[i]);
    EXPECT_EQ (namesIn (disk.root()), (juce::StringArray{ "part0.json", "part1.json", "part2.json" }));
}

// A rename that fails after the first has taken its name (a file mounted over the second
// target, which no check beforehand can see): the first holds its new bytes, the second and
// third their old ones, the result says so, and no temporary is left.
TEST (CheckedFileWriter, ASetRenamedInPartSaysHowFarItGot)
{
    Folder folder;
    ThreeFiles files (folder.root());
    const auto cover = folder.root().getChildFile ("cover");
    ASSERT_TRUE (cover.replaceWithText ("a file mounted over the second target"));
    const testDisk::BoundFile bound (cover, files.targets[1]);
    if (!bound.mounted())
        GTEST_SKIP() << bound.whyNot().toStdString();
    const auto before = namesIn (folder.root());

    const auto result = strumvalePlatform::writeFilesChecked (files.set());
    EXPECT_EQ (result.failedIndex, 1);
    EXPECT_EQ (result.replacedCount, 1);
    EXPECT_EQ (result.failure.errorNumber, EBUSY) << result.failure.reason;
    EXPECT_EQ (bytesOf (files.targets[0]), files.fresh[0]);
    EXPECT_EQ (files.targets[1].loadFileAsString(), "a file mounted over the second target");
    files.expectOld (2);
    EXPECT_EQ (namesIn (folder.root()), before);
}
