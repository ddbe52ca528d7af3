#include "platform/SettingsFileWriter.h"
#include "platform/SettingsFile.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

namespace
{
using testDisk::bytesOf;
using testDisk::namesIn;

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
            settings, [&] (const strumvalePlatform::UserNotice& n) { said.add (n.detail); }, 0);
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
            EXPECT_TRUE (saved.failure.detail.contains ("No space left on device")) << saved.failure.detail;
            EXPECT_TRUE (saved.failure.detail.contains (file.getFullPathName()));
            EXPECT_TRUE (saved.failure.line.contains ("no space left on device")) << saved.failure.line;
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

// A save the next start would refuse is not made: a document over the size cap, or one nested
// deeper than the start reads (a value that holds XML), fails with the reason, through the
// saver's failure callback, and the old file keeps every byte with nothing left beside it. A
// document up to the cap is written whole, and the start-up check keeps it and reads it back.
TEST (SettingsFileWriter, RefusesWhatTheNextStartWouldSetAside)
{
    const auto cap = (juce::int64) strumvalePlatform::maxSettingsFileBytes;
    const auto nested = [] (int levels)
    { return juce::String::repeatedString ("<a>", levels) + juce::String::repeatedString ("</a>", levels); };
    struct Case
    {
        const char* what;
        juce::int64 documentBytes; // the size "padding" makes the document, or 0
        juce::String xmlValue;     // a value that holds XML, or none
        bool written;
        juce::String reason;
    };
    const Case cases[] = {
        { "2000 bytes under the cap", cap - 2000, {}, true, {} },
        { "exactly the cap", cap, {}, true, {} },
        { "one byte over the cap", cap + 1, {}, false, "larger than " + juce::String (cap) + " bytes" },
        { "12800 bytes over the cap",
          cap + 12800,
          {},
          false,
          "larger than " + juce::String (cap) + " bytes" },
        { "XML nested 20 levels", 0, nested (20), true, {} },
        { "XML nested 40 levels", 0, nested (40), false, "nests elements deeper" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::TemporaryFile folder;
        ASSERT_TRUE (folder.getFile().createDirectory());
        juce::PropertiesFile settings (optionsIn (folder.getFile()));
        juce::StringArray said;
        strumvalePlatform::SettingsFileSaver saver (
            settings, [&] (const strumvalePlatform::UserNotice& n) { said.add (n.detail); }, 0);

        // The old file; it also gives the size of the document around the padding's value.
        const int measuring = 1000;
        settings.setValue ("filterState", stateText (4000, 1));
        settings.setValue ("padding", juce::String::repeatedString ("p", measuring));
        ASSERT_TRUE (saver.saveIfNeeded().wasOk());
        const auto file = settings.getFile();
        const auto before = bytesOf (file);
        const auto around = (juce::int64) before.getSize() - measuring;

        if (c.documentBytes > 0)
            settings.setValue ("padding",
                               juce::String::repeatedString ("p", (int) (c.documentBytes - around)));
        if (c.xmlValue.isNotEmpty())
            settings.setValue ("nested", juce::parseXML (c.xmlValue).get());
        const auto saved = saver.saveIfNeeded();
        EXPECT_EQ (saved.wasOk(), c.written) << saved.failure.detail;
        EXPECT_EQ (namesIn (folder.getFile()), juce::StringArray{ file.getFileName() });
        if (c.written)
        {
            if (c.documentBytes > 0)
            {
                EXPECT_EQ (file.getSize(), c.documentBytes);
            }
            EXPECT_TRUE (said.isEmpty()) << said.joinIntoString ("\n");
            const auto check = strumvalePlatform::setAsideUnreadableSettingsFile (file);
            EXPECT_TRUE (check.notice.isEmpty()) << check.notice.detail;
            juce::PropertySet reread;
            juce::String error;
            ASSERT_TRUE (strumvalePlatform::readCheckedSettings (file, reread, error)) << error;
            EXPECT_EQ (reread.getAllProperties(), settings.getAllProperties());
        }
        else
        {
            EXPECT_EQ (bytesOf (file), before);
            const auto sentence = saved.failure.detail;
            EXPECT_TRUE (sentence.contains (c.reason)) << sentence;
            EXPECT_TRUE (sentence.contains (file.getFullPathName())) << sentence;
            EXPECT_TRUE (saved.failure.line.contains (c.reason)) << saved.failure.line;
            EXPECT_FALSE (saved.failure.line.contains (folder.getFile().getFullPathName()))
                << saved.failure.line;
            EXPECT_EQ (said, juce::StringArray{ sentence });
        }
        folder.getFile().deleteRecursively();
    }
}
