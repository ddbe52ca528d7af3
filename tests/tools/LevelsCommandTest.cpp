// How `svtool levels` replaces its three level files: as one set, never some of them. What would
// stop a file from being written is found before the minute of measuring; what fails after it
// replaces none of them, and the message names the file.
#include "tests/support/SmallDisk.h"
#include "tests/tools/SvtoolTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
const char* const levelFiles[] = { "ToneLevelTrims.json", "DIListeningLevels.json", "ReverbCompanions.json" };

// Everything directly in `folder`, name by name: a file's size and digest, or what else it is. Equal
// snapshots (a line an entry) mean nothing was replaced, changed, added or left behind.
juce::String snapshot (const juce::File& folder)
{
    juce::StringArray entries;
    for (const auto& name : testDisk::namesIn (folder))
    {
        const auto path = folder.getChildFile (name);
        struct stat info
        {
        };
        ::lstat (path.getFullPathName().toRawUTF8(), &info);
        if (!S_ISREG (info.st_mode))
        {
            entries.add (name + ": mode " + juce::String::toHexString ((int) info.st_mode));
            continue;
        }
        const auto bytes = testDisk::bytesOf (path);
        entries.add (name + ": " + juce::String (bytes.getSize()) + " bytes, SHA-256 "
                     + juce::SHA256 (bytes).toHexString());
    }
    return entries.joinIntoString ("\n");
}

// Old level files in `folder`, each with a line of its own.
void writeOldFiles (const juce::File& folder)
{
    for (const auto* name : levelFiles)
        ASSERT_TRUE (
            folder.getChildFile (name).replaceWithText (juce::String ("{\"old\": \"") + name + "\"}\n"));
}
} // namespace

// Something other than a file in the place of each level file in turn (a folder, a link to a
// folder, a FIFO): levels fails at once, before it measures (a run takes about a minute; this
// one is given 20 s), with the one line that names that file, and the folder holds exactly what it
// held, the other old files byte for byte, with no temporary beside them.
TEST (LevelsCommand, SomethingNotAFileInAPlaceFailsBeforeMeasuring)
{
    struct Case
    {
        const char* what;
        int file; // index into levelFiles
        void (*make) (const juce::File& at, const juce::File& folder);
    };
    const Case cases[] = {
        { "a folder", 0,
          [] (const juce::File& at, const juce::File&) { ASSERT_TRUE (at.createDirectory()); } },
        { "a folder", 1,
          [] (const juce::File& at, const juce::File&) { ASSERT_TRUE (at.createDirectory()); } },
        { "a folder", 2,
          [] (const juce::File& at, const juce::File&) { ASSERT_TRUE (at.createDirectory()); } },
        { "a link to a folder", 1,
          [] (const juce::File& at, const juce::File& folder)
          {
              const auto elsewhere = folder.getChildFile ("elsewhere");
              ASSERT_TRUE (elsewhere.createDirectory());
              ASSERT_TRUE (elsewhere.createSymbolicLink (at, false));
          } },
        { "a FIFO", 2,
          [] (const juce::File& at, const juce::File&)
          { ASSERT_EQ (::mkfifo (at.getFullPathName().toRawUTF8(), 0644), 0); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + " in place of " + levelFiles[c.file]);
        svtoolTest::TempFolder temp;
        writeOldFiles (temp.dir);
        const auto inPlace = temp.dir.getChildFile (levelFiles[c.file]);
        ASSERT_TRUE (inPlace.deleteFile());
        c.make (inPlace, temp.dir);
        const auto before = snapshot (temp.dir);

        const auto run = svtoolTest::svtoolOnce ({ "levels", temp.dir.getFullPathName() }, 20000);
        ASSERT_TRUE (run.finished) << "still running after 20 s: it went on to measure";
        svtoolTest::expectOneLineFailure (
            run, "Cannot write " + inPlace.getFullPathName() + ": it exists and is not a regular file.",
            c.what);
        EXPECT_EQ (snapshot (temp.dir), before);
    }
}

// The disk fills after the first file: the free space is what the trims file takes (sized by the
// committed copy, which levels reproduces) and the old files are small, so the new trims fit
// beside them and the listening levels do not. After the whole measuring levels fails, naming the
// listening levels and saying that nothing was replaced; the three old files keep every byte and
// no temporary is left. (Before, the trims were replaced and the listening levels kept: a mixed
// calibration.)
TEST (LevelsCommand, ADiskThatFillsAfterTheFirstFileReplacesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    // The whole measuring takes a minute here and over five under AddressSanitizer, past the
    // test's time limit; the set's all-or-nothing writing on a filling disk is checked under it by
    // CheckedFileWriter.ASetWithAFailingMemberReplacesNone.
    GTEST_SKIP() << "the whole levels measuring is too slow under AddressSanitizer";
#endif
    testDisk::SmallDisk disk ({}, "256k");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    writeOldFiles (disk.root());
    const auto trimsSize =
        juce::File (SV_SOURCE_DIR).getChildFile ("resources/ToneLevelTrims.json").getSize();
    ASSERT_GT (trimsSize, 4096);
    ASSERT_TRUE (disk.fillLeaving ((std::size_t) trimsSize));
    const auto before = snapshot (disk.root());

    const auto run = svtoolTest::svtoolOnce ({ "levels", disk.root().getFullPathName() }, 280000);
    ASSERT_TRUE (run.finished);
    const auto listening = disk.root().getChildFile ("DIListeningLevels.json").getFullPathName();
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.out.isEmpty()) << run.out;
    EXPECT_TRUE (run.err.trimEnd().endsWith ("Cannot write " + listening
                                             + ": No space left on device. Nothing was replaced."))
        << run.err;
    EXPECT_EQ (snapshot (disk.root()), before);
}
