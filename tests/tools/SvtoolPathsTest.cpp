// How svtool names the files it cannot use: every input it cannot read by the whole path it was
// given, and an output folder it cannot write before it spends any time on the output.
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSignals.h"
#include "tests/tools/SvtoolTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Whether `message` names `path` itself: followed by the colon of "Cannot read PATH: ..." or by
// the closing quote of "The file "PATH" ...", not as the start of a longer path.
bool namesPath (const juce::String& message, const juce::String& path)
{
    return message.contains (path + ":") || message.contains (path + "\"");
}
} // namespace

// Each command that reads a file, given one it cannot read in that place (a device, a missing
// file, a folder), fails with one line naming the path as it was given, and exits non-zero.
TEST (SvtoolPaths, UnreadableInputsAreNamedByTheirWholePath)
{
    svtoolTest::TempFolder temp;
    // Readable companions, so that the only file a command cannot use is the one under test.
    const auto take = temp.dir.getChildFile ("take.wav");
    svtoolTest::writeWav (take, testSignals::pinkNoise (2, 96000, 0.2f, 7), 48000.0);
    const auto profiled = svtoolTest::svtool ({ "profile", take.getFullPathName() });
    ASSERT_EQ (profiled.exitCode, 0) << profiled.err;
    const auto profile = temp.dir.getChildFile ("take.json");
    ASSERT_TRUE (profile.replaceWithText (profiled.out));
    const auto out = temp.dir.getChildFile ("out.wav").getFullPathName();
    const auto t = take.getFullPathName(), p = profile.getFullPathName();

    const juce::String unreadable[] = { "/dev/zero", temp.dir.getChildFile ("none.json").getFullPathName(),
                                        temp.dir.getFullPathName() };
    for (const auto& path : unreadable)
    {
        const std::vector<juce::StringArray> commands{
            { "profile", path },
            { "tune", path },
            { "shift", "1", path, out },
            { "render", path, out },
            { "render", "--settings", path, t, out },
            { "fit", path, p, "--style", "full" },
            { "fit", p, path, "--style", "gentle" },
            { "model-check", path },
        };
        for (const auto& args : commands)
        {
            const auto context = args.joinIntoString (" ");
            const auto run = svtoolTest::svtool (args);
            EXPECT_NE (run.exitCode, 0) << context;
            EXPECT_TRUE (run.out.isEmpty()) << context << ": " << run.out;
            EXPECT_EQ (run.err.trimEnd().indexOfChar ('\n'), -1) << context << ": " << run.err;
            EXPECT_TRUE (namesPath (run.err, path)) << context << ": " << run.err;
        }
    }
    EXPECT_FALSE (juce::File (out).exists());
}

// levels checks that its folder takes new files before it measures the catalogue (about a minute
// of work): a folder that does not take them fails at once with the one line "Cannot write
// FOLDER: REASON." and holds what it held before. The measuring writes nothing until it has ended,
// and then names the level files it cannot write, so a message naming the folder itself, with
// nothing before it, is the check's.
TEST (SvtoolPaths, LevelsRefusesAFolderItCannotWriteBeforeMeasuring)
{
    const auto expectRefused = [] (const juce::File& folder, const juce::String& reason)
    {
        const auto path = folder.getFullPathName();
        const auto before = testDisk::namesIn (folder);
        const auto run = svtoolTest::svtool ({ "levels", path });
        svtoolTest::expectOneLineFailure (run, "Cannot write " + path + ": " + reason, path);
        EXPECT_TRUE (run.err.trimEnd().endsWith (".")) << run.err;
        EXPECT_FALSE (run.err.contains (".json")) << run.err;
        EXPECT_EQ (testDisk::namesIn (folder), before) << path;
    };

    // The kernel's own folder takes no file from anyone; its reason depends on how it is mounted.
    expectRefused (juce::File ("/sys"), "");

    testDisk::SmallDisk readOnly ({}, "64k", testDisk::Access::readOnly);
    if (!readOnly.mounted())
        GTEST_SKIP() << readOnly.whyNot().toStdString();
    expectRefused (readOnly.root(), "Read-only file system.");

    // A full disk: the check's file can be made but not written, and the writer takes it away.
    testDisk::SmallDisk full;
    ASSERT_TRUE (full.mounted()) << full.whyNot();
    ASSERT_TRUE (full.fillLeaving (0));
    expectRefused (full.root(), "No space left on device.");
}
