// svtool's writing of outputs that belong together (writeOutputFiles): what its messages say
// was replaced is what was.
#include "tests/support/SmallDisk.h"
#include "tests/tools/SvtoolTestSupport.h"
#include "tools/svtool/AudioFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
juce::MemoryBlock textBytes (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// Three outputs in `folder` with old contents, and the set of their new contents.
std::vector<svtool::OutputFile> threeOutputs (const juce::File& folder)
{
    std::vector<svtool::OutputFile> files;
    for (const auto* name : { "a.json", "b.json", "c.json" })
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText (juce::String ("old ") + name);
        files.push_back ({ file.getFullPathName(), textBytes (juce::String ("new ") + name) });
    }
    return files;
}
} // namespace

// A folder put in the second output's place after any check a command made: the message names
// it and says nothing was replaced, and nothing was.
TEST (OutputFiles, AFolderInPlaceAtWritingReplacesNothing)
{
    svtoolTest::TempFolder temp;
    const auto files = threeOutputs (temp.dir);
    const juce::File second (files[1].path);
    ASSERT_TRUE (second.deleteFile() && second.createDirectory());

    juce::String error;
    EXPECT_FALSE (svtool::writeOutputFiles (files, error));
    EXPECT_EQ (error, "Cannot write " + files[1].path
                          + ": it exists and is not a regular file. Nothing was replaced.");
    EXPECT_EQ (juce::File (files[0].path).loadFileAsString(), "old a.json");
    EXPECT_EQ (juce::File (files[2].path).loadFileAsString(), "old c.json");
    EXPECT_EQ (testDisk::namesIn (temp.dir), (juce::StringArray{ "a.json", "b.json", "c.json" }));
}

// A rename refused after the first output took its name (a file mounted over the second): the
// message names the second and the reason, then which outputs were replaced and which were not,
// and the files agree with it.
TEST (OutputFiles, APartReplacementNamesWhatWasAndWasNotReplaced)
{
    svtoolTest::TempFolder temp;
    const auto files = threeOutputs (temp.dir);
    const auto cover = temp.dir.getChildFile ("cover");
    ASSERT_TRUE (cover.replaceWithText ("cover"));
    const testDisk::BoundFile bound (cover, juce::File (files[1].path));
    if (!bound.mounted())
        GTEST_SKIP() << bound.whyNot().toStdString();

    juce::String error;
    EXPECT_FALSE (svtool::writeOutputFiles (files, error));
    EXPECT_EQ (error, "Cannot write " + files[1].path + ": Device or resource busy. Replaced: "
                          + files[0].path + ". Not replaced: " + files[1].path + ", " + files[2].path + ".");
    EXPECT_EQ (juce::File (files[0].path).loadFileAsString(), "new a.json");
    EXPECT_EQ (juce::File (files[1].path).loadFileAsString(), "cover");
    EXPECT_EQ (juce::File (files[2].path).loadFileAsString(), "old c.json");
    EXPECT_EQ (testDisk::namesIn (temp.dir), (juce::StringArray{ "a.json", "b.json", "c.json", "cover" }));
}
