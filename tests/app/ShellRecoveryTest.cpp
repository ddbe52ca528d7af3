#include "app/StandaloneApp.h"
#include "platform/SettingsFile.h"
#include "processor/Favorites.h"
#include "processor/Processor.h"
#include "processor/ToneRecord.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/LabelFit.h"
#include "tests/support/SmallDisk.h"
#include "ui/FretprintWindow.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A listed tone other than the one a fresh processor starts with.
int anotherListedTone()
{
    for (int i = toneLibrary::firstListedTone() + 1; i < FretprintProcessor::toneCount(); ++i)
        if (FretprintProcessor::toneListed (i))
            return i;
    return -1;
}

// The tone of the state stored in a settings file, or -1.
int storedTone (const juce::PropertiesFile& settings)
{
    juce::MemoryBlock bytes;
    if (!bytes.fromBase64Encoding (settings.getValue ("filterState")) || bytes.isEmpty())
        return -1;
    const auto document = juce::JSON::parse (bytes.toString());
    return document.isObject() ? (int) document["tone"] : -1;
}
} // namespace

// Each damaged stored state: the program starts (the framework's decoder used to throw at every
// start), with the default sound, says once in the status line that the state was set aside,
// keeps the settings file byte for byte as ".bad", and saves a good state over it at the quit.
TEST_F (ShellTest, DamagedStoredStateIsKeptAsideAndDefaultsStart)
{
    const auto encode = [] (const juce::String& text)
    { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding(); };
    const struct
    {
        const char* what;
        juce::String value;
    } cases[] = {
        { "negative size", "-1.A" },
        { "size 4294967295", "4294967295.A" },
        { "size 2147483648", "2147483648.A" },
        { "size -2147483648", "-2147483648.A" },
        { "size of 20 digits", "99999999999999999999.A" },
        { "cut short", encode ("{\"tone\": 3, \"parameters\": {}}").dropLastCharacters (3) },
        { "not a state document", encode ("Strumvale state") },
    };
    const auto aside = settingsFile().getSiblingFile ("Strumvale Release.settings.bad");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settingsFile().deleteFile();
        aside.deleteFile();
        writeSettings ({ { "filterState", c.value }, { "strumValeInputMuted", false } });
        juce::MemoryBlock original;
        ASSERT_TRUE (settingsFile().loadFileAsData (original));

        start();
        auto* p = app->hostedProcessor();
        ASSERT_NE (p, nullptr);
        EXPECT_TRUE (p->status().startsWith ("The saved sound could not be used")) << p->status();
        EXPECT_TRUE (app->startupNotice().detail.contains (aside.getFullPathName()))
            << app->startupNotice().detail;
        EXPECT_EQ (p->currentTone.load(), toneLibrary::firstListedTone());
        EXPECT_FALSE (p->inputMuted.load()); // the rest of the settings still apply
        juce::MemoryBlock kept;
        ASSERT_TRUE (aside.loadFileAsData (kept));
        EXPECT_TRUE (kept == original);

        app->systemRequestedQuit();
        app->shutdown();
        app.reset();
        EXPECT_EQ (storedTone (*onDisk()), toneLibrary::firstListedTone());
        juce::MemoryBlock keptAfter;
        EXPECT_TRUE (aside.loadFileAsData (keptAfter) && keptAfter == original); // never touched again

        start(); // the good state saved at the quit restores without a word
        EXPECT_FALSE (app->hostedProcessor()->status().contains ("could not be used"));
        EXPECT_TRUE (app->startupNotice().isEmpty());
        app->shutdown();
        app.reset();
    }
}

// An earlier copy is never overwritten: the next free name takes the new one.
TEST_F (ShellTest, DamagedStoredStateNeverOverwritesAnEarlierCopy)
{
    writeSettings ({ { "filterState", "-1.A" } });
    const auto earlier = settingsFile().getSiblingFile ("Strumvale Release.settings.bad");
    ASSERT_TRUE (earlier.replaceWithText ("earlier"));
    start();
    const auto second = settingsFile().getSiblingFile ("Strumvale Release.settings(2).bad");
    EXPECT_EQ (earlier.loadFileAsString(), "earlier");
    EXPECT_TRUE (second.loadFileAsString().contains ("-1.A"));
    EXPECT_TRUE (app->startupNotice().detail.contains (second.getFullPathName()));
}

// SIGTERM, SIGINT and SIGHUP take the window's quit path: the state is saved, the quit is
// requested once, and the next start comes back to the tone that was playing.
TEST_F (ShellTest, QuitSignalsSaveLikeClosingTheWindow)
{
    const int tone = anotherListedTone();
    ASSERT_GE (tone, 0);
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
    {
        SCOPED_TRACE (signal);
        settingsFile().deleteFile();
        start();
        app->hostedProcessor()->loadTone (tone);
        ASSERT_EQ (::raise (signal), 0); // with the default action this would end the test
        for (int i = 0; i < 50 && app->quitRequests == 0; ++i)
            pump (10);
        EXPECT_EQ (app->quitRequests, 1);
        EXPECT_EQ (storedTone (*app->settings().getUserSettings()), tone);
        app->shutdown();
        app.reset();
        EXPECT_EQ (storedTone (*onDisk()), tone);

        start();
        EXPECT_EQ (app->hostedProcessor()->currentTone.load(), tone);
        app->shutdown();
        app.reset();
    }
    // From the shell's shutdown on, the quit is under way: a further quit signal is ignored until
    // the process ends, so none can cut the last save short (scripts/quit-checks sends them to
    // the real program while it quits).
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
    {
        SCOPED_TRACE (signal);
        struct sigaction now
        {
        };
        ASSERT_EQ (::sigaction (signal, nullptr, &now), 0);
        EXPECT_EQ (now.sa_handler, SIG_IGN);
        ASSERT_EQ (::raise (signal), 0); // with the default action this would end the test
    }
}

// The self-check uses no settings, but the processor still reads the service address from the
// settings file: over a file that crashed (deep nesting) or hung (a FIFO) that read, the check
// still runs, and nothing is written or moved.
TEST_F (ShellTest, SelfCheckOverADamagedSettingsFile)
{
    for (const bool fifo : { false, true })
    {
        SCOPED_TRACE (fifo ? "FIFO" : "nested");
        ::unlink (settingsFile().getFullPathName().toRawUTF8());
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        if (fifo)
            ASSERT_EQ (::mkfifo (settingsFile().getFullPathName().toRawUTF8(), 0600), 0);
        else
            ASSERT_TRUE (settingsFile().replaceWithText ("<PROPERTIES>"
                                                         + juce::String::repeatedString ("<VALUE>", 100000)));
        start (StrumvaleMacApp::verifyFlag);
        ASSERT_NE (app->hostedProcessor(), nullptr);
        for (int i = 0; i < 100 && app->quitRequests == 0; ++i)
            pump (10);
        EXPECT_EQ (app->quitRequests, 1);
        app->shutdown();
        app.reset();
        EXPECT_EQ (
            settingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories),
            1);
    }
}

// On a full disk no copy of a damaged stored state can be made: then nothing of the settings is
// used or saved this run (the file keeps every byte, the damaged state included, so nothing is
// lost), the program still starts with its default sound, and the status line says why.
TEST_F (ShellTest, DamagedStoredStateOnAFullDiskIsLeftAsItWas)
{
    testDisk::SmallDisk disk (home.directory().getChildFile (".config"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    writeSettings ({ { "filterState", "-1.A" }, { "strumValeInputMuted", false } });
    const auto before = testDisk::bytesOf (settingsFile());
    ASSERT_TRUE (disk.fillLeaving (0));

    start();
    auto* p = app->hostedProcessor();
    ASSERT_NE (p, nullptr);
    EXPECT_TRUE (app->startupNotice().detail.contains ("nor kept aside (No space left on device)"))
        << app->startupNotice().detail;
    EXPECT_TRUE (p->status().contains ("settings not saved this time")) << p->status();
    EXPECT_EQ (p->currentTone.load(), toneLibrary::firstListedTone());
    EXPECT_TRUE (p->inputMuted.load()); // no settings used: the safe mute
    p->audioSetupActions.setInputMuted (false);
    app->systemRequestedQuit();
    app->shutdown();
    app.reset();
    EXPECT_EQ (testDisk::bytesOf (settingsFile()), before);
    EXPECT_EQ (testDisk::namesIn (disk.root()), juce::StringArray{ settingsFile().getFileName() });
}

// A settings file 2000 bytes under the size cap, with no state stored yet, is read at start; the
// quit's save adds the state, which would take the file over the cap, so it is refused with the
// reason on the error stream and the file keeps every byte. The next start reads it again
// (nothing set aside) with the user's settings, instead of starting from defaults.
TEST_F (ShellTest, SettingsNearTheSizeCapAreNeverSavedPastIt)
{
    // Padded, as measured on disk, to 2000 bytes under the cap.
    const auto cap = (juce::int64) strumvalePlatform::maxSettingsFileBytes;
    const auto padded = cap - 2000;
    writeSettings ({ { "strumValeInputMuted", false } });
    const auto padding = padSettingsTo (padded);
    ASSERT_EQ (settingsFile().getSize(), padded);

    const auto aside = settingsFile().getSiblingFile ("Strumvale Release.settings.bad");
    for (const char* run : { "first start", "second start" })
    {
        SCOPED_TRACE (run);
        start();
        EXPECT_FALSE (aside.exists());
        auto* p = app->hostedProcessor();
        ASSERT_NE (p, nullptr);
        EXPECT_FALSE (p->inputMuted.load()) << p->status();
        EXPECT_EQ (app->settings().getUserSettings()->getValue ("padding"), padding);
        p->loadTone (anotherListedTone());

        const auto beforeQuit = testDisk::bytesOf (settingsFile());
        const auto said = quitAndCollectErrors();
        EXPECT_TRUE (said.contains ("larger than " + juce::String (cap) + " bytes")) << said;
        EXPECT_TRUE (said.contains (settingsFile().getFullPathName())) << said;
        EXPECT_EQ (testDisk::bytesOf (settingsFile()), beforeQuit);
        EXPECT_LE (settingsFile().getSize(), cap);
    }
}

// A save that fails while the editor shows, under a home folder of 200 characters: after the poll
// the status line says what failed and why, whole on its line; the whole sentence, the file's path
// included, goes to the error stream. A settings save refused over the size cap (its reason is the
// longest a save gives), one on a read-only settings folder, and a favourite starred in a read-only
// favourites folder (read-only mounts, which stop root as well).
TEST_F (ShellTest, SaveFailureFitsTheStatusLine)
{
    home.lengthenTo (200);
    ASSERT_EQ (home.directory().getFullPathName().length(), 200);
    const auto cap = (juce::int64) strumvalePlatform::maxSettingsFileBytes;
    const auto favourites = toneLibrary::Favorites::defaultFile();
    enum Failure
    {
        settingsOverTheCap,
        settingsFolderReadOnly,
        favouritesFolderReadOnly
    };
    const struct
    {
        const char* what;
        Failure failure;
        juce::String reason, opening;
        juce::File file; // named on the error stream
    } cases[] = {
        { "settings over the size cap", settingsOverTheCap, "larger than " + juce::String (cap) + " bytes",
          "Could not save the settings", settingsFile() },
        { "read-only settings folder", settingsFolderReadOnly, "read-only file system",
          "Could not save the settings", settingsFile() },
        { "read-only favourites folder", favouritesFolderReadOnly, "read-only file system",
          "Could not save favorites", favourites },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settingsFile().getParentDirectory().deleteRecursively();
        std::unique_ptr<testDisk::SmallDisk> readOnly;
        if (c.failure == settingsOverTheCap)
        {
            // 2000 bytes under the cap: the stored state the shell adds takes it over.
            padSettingsTo (cap - 2000);
        }
        else
        {
            readOnly = std::make_unique<testDisk::SmallDisk> (c.file.getParentDirectory(), "64k",
                                                              testDisk::Access::readOnly);
            if (!readOnly->mounted())
                GTEST_SKIP() << readOnly->whyNot().toStdString();
        }

        start();
        auto* window = dynamic_cast<FretprintWindow*> (holder().processor->getActiveEditor());
        ASSERT_NE (window, nullptr);
        auto& editor = window->content();
        auto& label = shellTest::statusLabelOf (editor);
        auto* p = app->hostedProcessor();
        ASSERT_NE (p, nullptr);
        p->loadTone (anotherListedTone());
        holder().savePluginState();
        const auto said = errorStream::capturedWhile (
            [&]
            {
                if (c.failure == favouritesFolderReadOnly)
                    EXPECT_FALSE (p->setToneFavorite (p->currentTone.load(), true));
                else // toggling the mute saves the settings at once
                    p->audioSetupActions.setInputMuted (!p->inputMuted.load());
            });
        editor.timerCallback();
        pump (20);

        const auto shown = label.getText();
        EXPECT_TRUE (shown.startsWith (c.opening)) << shown;
        EXPECT_TRUE (shown.containsIgnoreCase (c.reason)) << shown;
        EXPECT_TRUE (labelFit::fitsOnTheLine (label)) << shown;
        EXPECT_TRUE (said.contains (c.file.getFullPathName())) << said;
        EXPECT_TRUE (said.containsIgnoreCase (c.reason)) << said;

        app->shutdown();
        app.reset();
    }
}

// "Load saved state..." with a file that is not a state: the processor keeps its sound, and the
// warning says why instead of the load passing for a success.
TEST (ShellStateFile, LoadingWhatIsNotAStateSaysWhyAndChangesNothing)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    FretprintProcessor processor (folder.getFile().getChildFile ("favorites.json"));
    const int tone = anotherListedTone();
    processor.loadTone (tone);
    juce::MemoryBlock before;
    processor.getStateInformation (before);
    for (const char* text : { "not a state", "[1, 2, 3]", "{\"tone\": 3, \"parameters\": {" })
    {
        SCOPED_TRACE (text);
        const auto file = folder.getFile().getChildFile ("some.state");
        ASSERT_TRUE (file.replaceWithText (text));
        const auto result = StrumvaleMacApp::loadStateFile (processor, file);
        EXPECT_TRUE (result.getErrorMessage().startsWith ("The file \"some.state\" is not a saved state."))
            << result.getErrorMessage();
        juce::MemoryBlock after;
        processor.getStateInformation (after);
        EXPECT_TRUE (after == before);
    }
    folder.getFile().deleteRecursively();
}
