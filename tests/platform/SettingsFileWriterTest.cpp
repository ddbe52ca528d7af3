#include "platform/SettingsFileWriter.h"
#include "platform/SettingsFile.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

namespace
{
using testDisk::bytesOf;

juce::PropertiesFile::Options optionsIn (const juce::File& folder)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Strumvale Release";
    options.filenameSuffix = ".settings";
    options.folderName = folder.getFullPathName();
    options.millisecondsBeforeSaving = -1; // as the shell: only the checked writer saves
    return options;
}

// A saved state's worth of base64, like the shell's "filterState".
juce::String stateText (int bytes, int seed)
{
    juce::MemoryBlock block ((size_t) bytes);
    juce::Random random (seed);
    random.fillBitsRandomly (block.getData(), block.getSize());
    return block.toBase64Encoding();
}
} // namespace

// The checked save writes the very document the framework's own save writes, which the
// framework and the settings-file check read back.
TEST (SettingsFileWriter, WritesTheFrameworksDocument)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    juce::PropertiesFile settings (optionsIn (folder.getFile()));
    settings.setValue ("filterState", stateText (4000, 1));
    settings.setValue (
        "audioSetup",
        juce::parseXML ("<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"a &amp; b\"/>").get());
    settings.setValue ("shellMuteInput", true);
    settings.setValue ("lastStateFile",
                       juce::String (juce::CharPointer_UTF8 ("/home/x/Cr\xc3\xa8me \"1\".state")));

    ASSERT_TRUE (settings.save());
    const auto frameworks = bytesOf (settings.getFile());
    ASSERT_TRUE (settings.getFile().deleteFile());
    settings.setNeedsToBeSaved (true);
    ASSERT_TRUE (strumvalePlatform::saveSettingsFile (settings).wasOk());
    EXPECT_EQ (bytesOf (settings.getFile()), frameworks);
    EXPECT_FALSE (settings.needsToBeSaved());

    EXPECT_TRUE (strumvalePlatform::setAsideUnreadableSettingsFile (settings.getFile()).notice.isEmpty());
    juce::PropertiesFile again (optionsIn (folder.getFile()));
    EXPECT_EQ (again.getAllProperties(), settings.getAllProperties());
    folder.getFile().deleteRecursively();
}

// The shell's settings on a full disk: the saver's save fails with the reason, the framework
// does not write its own (cut) copy when the file is closed, and the old file keeps every byte.
// Once there is room again, what was pending is saved.
TEST (SettingsFileWriter, FullDiskKeepsTheOldSettingsWhole)
{
    testDisk::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();

    const auto first = stateText (4000, 1), second = stateText (4200, 2);
    juce::File file;
    juce::MemoryBlock before;
    juce::StringArray said;
    {
        juce::PropertiesFile settings (optionsIn (disk.root()));
        file = settings.getFile();
        strumvalePlatform::SettingsFileSaver saver (
            settings, [&] (const juce::String& s) { said.add (s); }, 0);
        settings.setValue ("filterState", first);
        ASSERT_TRUE (saver.saveIfNeeded().wasOk());
        before = bytesOf (file);
        ASSERT_GT (before.getSize(), 5000u);

        for (const std::size_t freeBytes : { std::size_t (0), std::size_t (4096) })
        {
            SCOPED_TRACE (freeBytes);
            ASSERT_TRUE (disk.fillLeaving (freeBytes));
            settings.setValue ("filterState", second);
            const auto saved = saver.saveIfNeeded();
            EXPECT_TRUE (saved.failed());
            EXPECT_TRUE (saved.getErrorMessage().contains ("No space left on device"))
                << saved.getErrorMessage();
            EXPECT_TRUE (saved.getErrorMessage().contains (file.getFullPathName()));
            EXPECT_EQ (bytesOf (file), before);
            ASSERT_TRUE (disk.makeRoom());
        }
        ASSERT_TRUE (disk.fillLeaving (0));
        settings.setValue ("shellMuteInput", false);
    } // the saver tries once more, then the framework closes the file
    EXPECT_EQ (bytesOf (file), before);
    EXPECT_EQ (said.size(), 3) << said.joinIntoString ("\n");
    EXPECT_EQ (testDisk::namesIn (disk.root()), juce::StringArray{ file.getFileName() });

    // A failed save is tried again without a new change once there is room.
    ASSERT_TRUE (disk.makeRoom());
    {
        juce::PropertiesFile settings (optionsIn (disk.root()));
        EXPECT_EQ (settings.getValue ("filterState"), first);
        strumvalePlatform::SettingsFileSaver saver (settings, {}, 0);
        ASSERT_TRUE (disk.fillLeaving (0));
        settings.setValue ("filterState", second);
        EXPECT_TRUE (saver.saveIfNeeded().failed());
        ASSERT_TRUE (disk.makeRoom());
        EXPECT_TRUE (saver.saveIfNeeded().wasOk());
    }
    juce::PropertiesFile reread (optionsIn (disk.root()));
    EXPECT_EQ (reread.getValue ("filterState"), second);
}
