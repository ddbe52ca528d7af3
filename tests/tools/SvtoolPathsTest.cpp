// How svtool names the files it cannot use: every input it cannot read by the whole path it was
// given.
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
