#include "app/StandaloneApp.h"
#include "app/MainMenu.h"
#include "processor/Processor.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/SmallDisk.h"
#include "ui/ComponentLookup.h"
#include "ui/Editor.h"
#include "ui/library/LibrarySidebar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

TEST_F (ShellTest, FirstStartMutesAndPersistsAtOnce)
{
    start();
    ASSERT_NE (app->hostedProcessor(), nullptr);
    EXPECT_TRUE (app->hostedProcessor()->inputMuted.load());
    EXPECT_FALSE ((bool) holder().getMuteInputValue().getValue()); // the wrapper never mutes itself

    // Written at once, not at quit.
    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_TRUE (onDisk()->containsKey ("strumValeInputMuted"));
    EXPECT_TRUE (onDisk()->getBoolValue ("strumValeInputMuted", false));
    EXPECT_FALSE (onDisk()->getBoolValue ("shouldMuteInput", true));

    app->shutdown();
    app.reset();
    const auto saved = onDisk();
    EXPECT_TRUE (saved->getBoolValue ("strumValeInputMuted", false));
    ASSERT_TRUE (saved->containsKey ("shouldMuteInput"));
    EXPECT_FALSE (saved->getBoolValue ("shouldMuteInput", true));
    EXPECT_TRUE (saved->containsKey ("audioSetup"));
    EXPECT_TRUE (saved->containsKey ("windowX"));
}

// The stored processor mute decides; without it the wrapper's stored mute is the default.
TEST_F (ShellTest, StoredMuteDecidesAtStart)
{
    const struct
    {
        int processorMute; // -1 absent
        int wrapperMute;   // -1 absent
        bool muted;
    } cases[] = {
        { 0, 0, false }, { 1, 0, true }, { 0, 1, false }, { -1, 0, false }, { -1, 1, true }, { -1, -1, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.processorMute << " " << c.wrapperMute);
        settingsFile().deleteFile();
        if (c.processorMute >= 0)
            writeSettings ({ { "strumValeInputMuted", c.processorMute == 1 } });
        if (c.wrapperMute >= 0)
            writeSettings ({ { "shouldMuteInput", c.wrapperMute == 1 } });
        start();
        ASSERT_NE (app->hostedProcessor(), nullptr);
        EXPECT_EQ (app->hostedProcessor()->inputMuted.load(), c.muted);
        EXPECT_EQ (onDisk()->getBoolValue ("strumValeInputMuted", !c.muted), c.muted);
        EXPECT_FALSE ((bool) holder().getMuteInputValue().getValue());
        // The decided mute reached the processor while the wrapper still held the input
        // silent, whatever the wrapper's own stored mute said; only then was it let go.
        ASSERT_EQ (app->muteCalls.size(), 1u);
        EXPECT_EQ (app->muteCalls[0].first, c.muted);
        EXPECT_TRUE (app->muteCalls[0].second);
        pump (50);
        EXPECT_FALSE (holder().muteInput.load());
        EXPECT_EQ (app->hostedProcessor()->inputMuted.load(), c.muted);
        app->shutdown();
        app.reset();
    }
}

// The quit stores the processor's whole state, and the next start comes back to it.
TEST_F (ShellTest, QuitStoresTheStateAndTheNextStartRestoresIt)
{
    start();
    EXPECT_FALSE (app->settings().getUserSettings()->containsKey ("filterState"));
    auto* first = app->hostedProcessor();
    int tone = -1;
    for (int i = first->currentTone.load() + 1; i < FretprintProcessor::toneCount() && tone < 0; ++i)
        if (FretprintProcessor::toneListed (i))
            tone = i;
    ASSERT_GE (tone, 0);
    first->loadTone (tone);
    auto* bass = first->parameters.getParameter ("bass");
    bass->setValueNotifyingHost (bass->convertTo0to1 (0.913f));

    app->systemRequestedQuit();
    EXPECT_EQ (app->quitRequests, 1);

    juce::MemoryBlock expected;
    first->getStateInformation (expected);
    const auto document = juce::JSON::parse (expected.toString());
    ASSERT_TRUE (document.isObject());
    EXPECT_EQ ((int) document["version"], 4);
    EXPECT_EQ ((int) document["tone"], tone);
    app->shutdown();
    app.reset();

    const auto saved = onDisk();
    ASSERT_TRUE (saved->containsKey ("filterState"));
    juce::MemoryBlock stored;
    ASSERT_TRUE (stored.fromBase64Encoding (saved->getValue ("filterState")));
    EXPECT_EQ (stored, expected);

    start();
    auto* next = app->hostedProcessor();
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (next->currentTone.load(), tone);
    EXPECT_NEAR (next->value ("bass"), 0.913f, 1e-4);
    EXPECT_TRUE (next->status().startsWith (FretprintProcessor::toneName (tone))) << next->status();
}

// The settings folder on a full disk. A save while running (the mute) fails and says so in the
// status line, and with the file's path on the error stream; the quit's save fails and says so on
// the error stream; the settings file keeps every byte, so the next start comes back to the tone
// saved before, not to defaults. With one page free the settings (more than a page) are a short
// write, which must not cut the file.
TEST_F (ShellTest, FullDiskNeverCutsTheSettingsFile)
{
    testDisk::SmallDisk disk (home.directory().getChildFile (".config"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();

    const auto listedAfter = [] (int from)
    {
        for (int i = from + 1; i < FretprintProcessor::toneCount(); ++i)
            if (FretprintProcessor::toneListed (i))
                return i;
        return -1;
    };
    start();
    const int saved = listedAfter (app->hostedProcessor()->currentTone.load());
    ASSERT_GE (saved, 0);
    app->hostedProcessor()->loadTone (saved);
    app->systemRequestedQuit();
    app->shutdown();
    app.reset();
    const auto before = testDisk::bytesOf (settingsFile());
    ASSERT_GT (before.getSize(), 4096u);

    for (const std::size_t freeBytes : { std::size_t (0), std::size_t (4096) })
    {
        SCOPED_TRACE (freeBytes);
        start();
        auto* p = app->hostedProcessor();
        ASSERT_EQ (p->currentTone.load(), saved);
        ASSERT_TRUE (disk.fillLeaving (freeBytes));

        const auto toldWhileRunning =
            errorStream::capturedWhile ([p] { p->audioSetupActions.setInputMuted (!p->inputMuted.load()); });
        EXPECT_TRUE (p->status().containsIgnoreCase ("No space left on device")) << p->status();
        EXPECT_TRUE (toldWhileRunning.contains ("No space left on device")) << toldWhileRunning;
        EXPECT_TRUE (toldWhileRunning.contains (settingsFile().getFullPathName())) << toldWhileRunning;
        EXPECT_EQ (testDisk::bytesOf (settingsFile()), before);

        p->loadTone (listedAfter (saved));
        const auto said = quitAndCollectErrors();
        EXPECT_TRUE (said.contains ("No space left on device")) << said;
        EXPECT_EQ (testDisk::bytesOf (settingsFile()), before);
        EXPECT_EQ (testDisk::namesIn (disk.root()), juce::StringArray{ settingsFile().getFileName() });
        ASSERT_TRUE (disk.makeRoom());
    }
    start();
    EXPECT_EQ (app->hostedProcessor()->currentTone.load(), saved);
}

namespace
{
// A processor whose state comes out empty or cut short, as a failing one might give it.
class BrokenStateProcessor : public FretprintProcessor
{
public:
    enum class Fault
    {
        none,
        empty,
        truncated
    };
    Fault fault = Fault::none;

    void getStateInformation (juce::MemoryBlock& destination) override
    {
        FretprintProcessor::getStateInformation (destination);
        if (fault == Fault::empty)
            destination.reset();
        else if (fault == Fault::truncated)
            destination.setSize (destination.getSize() / 2);
    }
};
} // namespace

// "Save current state..." never destroys the file it would replace.
TEST (ShellStateFile, SavingNeverLeavesAnEmptyOrPartialFile)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    BrokenStateProcessor processor;
    struct Case
    {
        const char* what;
        BrokenStateProcessor::Fault fault;
        juce::String target; // relative to the folder
        bool saved;
    };
    for (const auto& c : { Case{ "empty state", BrokenStateProcessor::Fault::empty, "state", false },
                           Case{ "truncated state", BrokenStateProcessor::Fault::truncated, "state", false },
                           Case{ "missing folder", BrokenStateProcessor::Fault::none, "absent/state", false },
                           Case{ "a folder in the way", BrokenStateProcessor::Fault::none, "folder", false },
                           Case{ "whole state", BrokenStateProcessor::Fault::none, "state", true } })
    {
        SCOPED_TRACE (c.what);
        const auto file = folder.getFile().getChildFile (c.target);
        if (c.target == "folder")
        {
            ASSERT_TRUE (file.createDirectory());
        }
        else if (file.getParentDirectory().isDirectory())
        {
            ASSERT_TRUE (file.replaceWithText ("previous state"));
        }
        processor.fault = c.fault;

        const auto result = StrumvaleMacApp::saveStateFile (processor, file);
        EXPECT_EQ (result.wasOk(), c.saved);
        if (c.saved)
        {
            juce::MemoryBlock expected, written;
            processor.getStateInformation (expected);
            ASSERT_TRUE (file.loadFileAsData (written));
            EXPECT_EQ (written, expected);
        }
        else
        {
            EXPECT_TRUE (result.getErrorMessage().contains ("was left as it was"))
                << result.getErrorMessage();
            if (c.target == "folder")
            {
                EXPECT_TRUE (file.isDirectory());
            }
            else if (file.existsAsFile())
            {
                EXPECT_EQ (file.loadFileAsString(), "previous state");
            }
        }
    }

    // Loading reads the file through the bounded reader: a FIFO or a folder restores nothing.
    FretprintProcessor target;
    const int before = target.currentTone.load();
    const auto fifo = folder.getFile().getChildFile ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    for (const auto& bad :
         { fifo, folder.getFile().getChildFile ("folder"), folder.getFile().getChildFile ("none") })
    {
        SCOPED_TRACE (bad.getFileName());
        const auto result = StrumvaleMacApp::loadStateFile (target, bad);
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (bad.getFileName())) << result.getErrorMessage();
        EXPECT_EQ (target.currentTone.load(), before);
    }
    processor.fault = BrokenStateProcessor::Fault::none;
    processor.loadTone (processor.currentTone.load() + 2);
    ASSERT_TRUE (StrumvaleMacApp::saveStateFile (processor, folder.getFile().getChildFile ("state")).wasOk());
    ASSERT_TRUE (StrumvaleMacApp::loadStateFile (target, folder.getFile().getChildFile ("state")).wasOk());
    EXPECT_EQ (target.currentTone.load(), processor.currentTone.load());
    folder.getFile().deleteRecursively();
}

// "Save current state..." onto a full disk: the old state file keeps every byte and the warning
// names the reason, whether nothing fits or only the first page does.
TEST (ShellStateFile, FullDiskKeepsTheOldStateAndSaysWhy)
{
    testDisk::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    FretprintProcessor processor;
    const auto file = disk.root().getChildFile ("guitar.state");
    ASSERT_TRUE (StrumvaleMacApp::saveStateFile (processor, file).wasOk());
    const auto before = testDisk::bytesOf (file);
    ASSERT_GT (before.getSize(), 4096u);
    processor.loadTone (processor.currentTone.load() + 1);

    for (const std::size_t freeBytes : { std::size_t (0), std::size_t (4096) })
    {
        SCOPED_TRACE (freeBytes);
        ASSERT_TRUE (disk.fillLeaving (freeBytes));
        const auto result = StrumvaleMacApp::saveStateFile (processor, file);
        EXPECT_EQ (result.getErrorMessage(), "Could not save the state to " + file.getFullPathName()
                                                 + ": No space left on device. The file was left as it was.");
        EXPECT_EQ (testDisk::bytesOf (file), before);
        EXPECT_EQ (testDisk::namesIn (disk.root()), juce::StringArray{ "guitar.state" });
        ASSERT_TRUE (disk.makeRoom());
    }
}

// With a dialog open the quit first dismisses it and tries again 100 ms later.
TEST_F (ShellTest, QuitWithDialogOpenDismissesAndRetries)
{
    start();
    app->menuItemSelected (1, 0); // "Audio Settings..."
    pump (50);
    auto* modal = juce::ModalComponentManager::getInstance();
    ASSERT_EQ (modal->getNumModalComponents(), 1);

    app->systemRequestedQuit();
    EXPECT_EQ (app->quitRequests, 0);
    pump (400);
    EXPECT_EQ (modal->getNumModalComponents(), 0);
    EXPECT_EQ (app->quitRequests, 1);
    EXPECT_TRUE (app->settings().getUserSettings()->containsKey ("filterState"));
}

// The Options menu's state files: the chooser starts at and remembers "lastStateFile", saving
// writes the whole state and loading brings it back.
TEST_F (ShellTest, StateFilesThroughTheMenu)
{
    start();
    auto* processor = app->hostedProcessor();
    ASSERT_NE (processor, nullptr);
    const auto target = home.directory().getChildFile ("my state");

    // Answers the open chooser with `file` and its button.
    auto answer = [&] (const juce::File& file, const juce::String& button)
    {
        pump (100);
        auto* modal = juce::ModalComponentManager::getInstance();
        ASSERT_EQ (modal->getNumModalComponents(), 1);
        auto* box = dynamic_cast<juce::FileChooserDialogBox*> (modal->getModalComponent (0));
        ASSERT_NE (box, nullptr);
        juce::FileBrowserComponent* browser = nullptr;
        juce::TextButton* ok = nullptr;
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (child))
                    browser = b;
                if (auto* t = dynamic_cast<juce::TextButton*> (child);
                    t != nullptr && t->getButtonText() == button)
                    ok = t;
                walk (*child);
            }
        };
        walk (*box);
        ASSERT_TRUE (browser != nullptr && ok != nullptr);
        browser->setRoot (file.getParentDirectory());
        browser->setFileName (file.getFileName());
        ok->triggerClick();
        pump (200);
    };

    const int tone = processor->currentTone.load() + 3;
    processor->loadTone (tone);
    app->menuItemSelected (2, 0);
    answer (target, "Save");
    ASSERT_TRUE (target.existsAsFile());
    EXPECT_EQ ((int) juce::JSON::parse (target)["tone"], processor->currentTone.load());
    EXPECT_EQ (app->settings().getUserSettings()->getValue ("lastStateFile"), target.getFullPathName());

    processor->loadTone (0);
    app->menuItemSelected (3, 0);
    answer (target, "Open");
    EXPECT_EQ (processor->currentTone.load(), juce::JSON::parse (target)["tone"].operator int());
    EXPECT_TRUE (processor->status().contains ("restored")) << processor->status();
}

TEST_F (ShellTest, MenusAndTheirItems)
{
    start();
    EXPECT_EQ (app->getMenuBarNames(), juce::StringArray ({ "Options", "Window" }));
    EXPECT_EQ (strumvalePlatform::currentMainMenuModel(), static_cast<juce::MenuBarModel*> (app.get()));
    EXPECT_EQ (app->mainWindow()->getMenuBarComponent() != nullptr, true);

    auto itemsOf = [&] (int index)
    {
        juce::StringArray items;
        auto menu = app->getMenuForIndex (index, {});
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            EXPECT_TRUE (item.isSeparator || item.isEnabled);
            EXPECT_FALSE (item.isTicked);
            items.add (item.isSeparator ? juce::String ("-") : juce::String (item.itemID) + " " + item.text);
        }
        return items.joinIntoString ("|");
    };
    EXPECT_EQ (itemsOf (0), "1 Audio Settings...|-|2 Save current state...|3 Load saved state...|-|"
                            "4 Reset to default state");
    EXPECT_EQ (itemsOf (1), "5 Minimise|6 Zoom");
    EXPECT_EQ (itemsOf (2), "");
    EXPECT_EQ (itemsOf (-1), "");

    app->menuItemSelected (0, 0);
    app->menuItemSelected (7, 1);
    pump (50);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (ShellTest, MenuCommandsWithoutAWindowDoNothing)
{
    TestApp idle; // never initialised
    for (int id = 0; id <= 7; ++id)
        idle.menuItemSelected (id, 0);
    idle.setInputMuted (true);
    pump (50);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_FALSE (settingsFile().exists());
}

// The wrapper's "Mute audio input" toggle mutes the processor, persists it and springs back;
// unticking it changes nothing. Unmuting goes through the processor's hook.
TEST_F (ShellTest, WrapperToggleOnlyMutes)
{
    start();
    auto* p = app->hostedProcessor();
    ASSERT_TRUE (p->audioSetupActions.setInputMuted != nullptr);
    p->audioSetupActions.setInputMuted (false);
    EXPECT_FALSE (p->inputMuted.load());
    EXPECT_FALSE (p->audioSetupActions.isInputMuted());
    EXPECT_FALSE (onDisk()->getBoolValue ("strumValeInputMuted", true));

    holder().getMuteInputValue() = true;
    pump (100);
    EXPECT_TRUE (p->inputMuted.load());
    EXPECT_TRUE (onDisk()->getBoolValue ("strumValeInputMuted", false));
    EXPECT_FALSE ((bool) holder().getMuteInputValue().getValue());

    p->audioSetupActions.setInputMuted (false);
    holder().getMuteInputValue() = false;
    pump (100);
    EXPECT_FALSE (p->inputMuted.load());
}

// After "Reset to default state" the shell serves the new processor: same mute, hooks in place.
TEST_F (ShellTest, ResetRebindsTheNewProcessor)
{
    start();
    auto* before = app->hostedProcessor();
    before->audioSetupActions.setInputMuted (false);
    before->setStatus ("Changed");

    app->menuItemSelected (4, 0);
    auto* after = app->hostedProcessor();
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (after, dynamic_cast<FretprintProcessor*> (holder().processor.get()));
    EXPECT_TRUE (after->status().startsWith (FretprintProcessor::toneName (after->currentTone.load())
                                             + " selected. Rig starting point loaded"));
    EXPECT_FALSE (after->inputMuted.load());

    ASSERT_TRUE (after->audioSetupActions.setInputMuted != nullptr);
    after->audioSetupActions.setInputMuted (true);
    EXPECT_TRUE (after->inputMuted.load());
    EXPECT_TRUE (after->audioSetupActions.isInputMuted());
    EXPECT_TRUE (onDisk()->getBoolValue ("strumValeInputMuted", false));

    after->audioSetupActions.showAudioSettings();
    pump (50);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    pump (50);
}

// The self-check passes on the real window, mutes without persisting, writes no settings and
// quits with return value 0.
TEST_F (ShellTest, SelfCheckPassesAndWritesNothing)
{
    start ("  --verify-native-window\n");
    ASSERT_NE (app->hostedProcessor(), nullptr);
    EXPECT_TRUE (app->hostedProcessor()->inputMuted.load());
    EXPECT_EQ (holder().settings.get(), nullptr);
    EXPECT_EQ (holder().getNumInputChannels(), 0);
    EXPECT_EQ (holder().getNumOutputChannels(), 0);
    EXPECT_TRUE (app->windowPassesSelfCheck());

    pump (600);
    EXPECT_EQ (app->quitRequests, 1);
    EXPECT_EQ (app->getApplicationReturnValue(), 0);

    app->hostedProcessor()->audioSetupActions.setInputMuted (false); // not persisted
    app->shutdown();
    app.reset();
    EXPECT_FALSE (home.directory().getChildFile (".config").exists());
}

// Each condition of the self-check on its own makes it fail.
TEST_F (ShellTest, SelfCheckFailsOnEachFault)
{
    start (StrumvaleMacApp::verifyFlag);
    auto* window = app->mainWindow();
    ASSERT_TRUE (app->windowPassesSelfCheck());

    juce::TextButton* options = nullptr;
    for (auto* child : window->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child);
            b != nullptr && b->getButtonText() == "Options")
            options = b;
    ASSERT_NE (options, nullptr);
    EXPECT_FALSE (options->isVisible());
    options->setVisible (true);
    EXPECT_FALSE (app->windowPassesSelfCheck());
    options->setVisible (false);

    strumvalePlatform::setMainMenu (nullptr, window);
    EXPECT_FALSE (app->windowPassesSelfCheck());
    strumvalePlatform::setMainMenu (app.get(), window);
    EXPECT_TRUE (app->windowPassesSelfCheck());

    // The check reads the peer's own style flags: without minimise and maximise it fails.
    window->setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, true);
    EXPECT_FALSE (app->windowPassesSelfCheck());
    window->setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, true);
    EXPECT_TRUE (app->windowPassesSelfCheck());

    window->setUsingNativeTitleBar (false);
    EXPECT_FALSE (app->windowPassesSelfCheck());
}

TEST (ShellCommandLine, VerifyFlagRecognised)
{
    const std::pair<const char*, bool> cases[] = {
        { "--verify-native-window", true },
        { "  --verify-native-window  ", true },
        { "\t--verify-native-window\n", true },
        { "\"  --verify-native-window \"", true },
        { "", false },
        { "--verify-native-window --other", false },
        { "--verify-native", false },
        { "-verify-native-window", false },
        { "--VERIFY-NATIVE-WINDOW", false },
    };
    for (const auto& [line, verify] : cases)
        EXPECT_EQ (StrumvaleMacApp::isVerifyCommandLine (line), verify) << "[" << line << "]";
}

// A damaged settings file (it crashed every start when JUCE's recursive XML parser met deep
// nesting) is moved aside byte for byte, the program starts with defaults and says so in the
// status line, and the next start finds a fresh file and says nothing.
TEST_F (ShellTest, StartsWithDefaultsWhenTheSettingsFileIsDamaged)
{
    const auto nested =
        "<?xml version=\"1.0\"?>\n<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 100000);
    const unsigned char binary[] = { 'P', 'R', 'O', 'P', 0xff, 0xff, 0xff, 0x7f, 1, 2, 3 };
    const unsigned char latin1[] = { '<', 'P', 'R', 'O', 'P', 'E', 'R', 'T', 'I', 'E', 'S', '>', 0xe9,
                                     '<', '/', 'P', 'R', 'O', 'P', 'E', 'R', 'T', 'I', 'E', 'S', '>' };
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    const Case cases[] = {
        { "100000 nested elements", juce::MemoryBlock (nested.toRawUTF8(), nested.getNumBytesAsUTF8()) },
        { "binary properties", juce::MemoryBlock (binary, sizeof binary) },
        { "not UTF-8", juce::MemoryBlock (latin1, sizeof latin1) },
        { "another document", juce::MemoryBlock ("<html></html>", 13) },
        { "document type with an external entity",
          juce::MemoryBlock ("<!DOCTYPE x SYSTEM \"/etc/passwd\"><PROPERTIES>&x;</PROPERTIES>", 61) },
        { "cut short", juce::MemoryBlock ("<PROPERTIES><VALUE name=\"a\" val", 32) },
        // The framework's loader wrote this value out through a null pointer (a long attribute
        // list on an element that follows text).
        { "text mixed with elements",
          []
          {
              const juce::String text = "<PROPERTIES><VALUE name=\"audioSetup\"><A>text<B first=\""
                                        + juce::String::repeatedString ("x", 70)
                                        + "\" second=\"y\"/></A></VALUE></PROPERTIES>";
              return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
          }() },
        { "oversized",
          []
          {
              juce::MemoryBlock m;
              m.append ("<PROPERTIES>", 12);
              m.setSize (m.getSize() + (17u << 20), true);
              return m;
          }() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (settingsFile().replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        const auto aside = settingsFile().getSiblingFile ("Strumvale Release.settings.bad");

        start();
        ASSERT_NE (app->hostedProcessor(), nullptr);
        EXPECT_TRUE (app->hostedProcessor()->status().contains ("could not be read"))
            << app->hostedProcessor()->status();
        EXPECT_TRUE (app->startupNotice().detail.contains (aside.getFullPathName()))
            << app->startupNotice().detail;
        juce::MemoryBlock kept;
        ASSERT_TRUE (aside.loadFileAsData (kept));
        EXPECT_TRUE (kept == c.bytes);
        // Defaults, persisted in a new file: the first start's mute is on and written at once.
        EXPECT_TRUE (app->hostedProcessor()->inputMuted.load());
        EXPECT_TRUE (onDisk()->getBoolValue ("strumValeInputMuted", false));
        app->shutdown();
        app.reset();

        start();
        EXPECT_FALSE (app->hostedProcessor()->status().contains ("could not be read"));
        app->shutdown();
        app.reset();
        aside.deleteFile();
    }
}

// Something other than a file in the settings file's place, and an earlier ".bad" in the way:
// nothing is deleted or overwritten, the program still starts.
TEST_F (ShellTest, SetsAsideWhatIsInTheWayWithoutOverwritingAnEarlierOne)
{
    const auto folder = settingsFile().getParentDirectory();
    folder.createDirectory();
    const auto earlier = folder.getChildFile ("Strumvale Release.settings.bad");
    ASSERT_TRUE (earlier.replaceWithText ("earlier"));
    ASSERT_EQ (::mkfifo (settingsFile().getFullPathName().toRawUTF8(), 0600), 0);

    start(); // a plain read of the FIFO would block here for ever
    ASSERT_NE (app->hostedProcessor(), nullptr);
    EXPECT_EQ (earlier.loadFileAsString(), "earlier");
    const auto second = folder.getChildFile ("Strumvale Release.settings(2).bad");
    struct stat info
    {
    };
    ASSERT_EQ (::stat (second.getFullPathName().toRawUTF8(), &info), 0) << app->hostedProcessor()->status();
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
    EXPECT_TRUE (app->startupNotice().detail.contains (second.getFullPathName()));
    app->shutdown();
    app.reset();
}

// A favourites file that used to crash every start (a single-quoted string hiding deep
// nesting from the old depth guard): the program starts, the favourites read as unreadable,
// and the file is left as it was.
TEST_F (ShellTest, StartsWithADamagedFavouritesFile)
{
    const auto favourites =
        home.directory().getChildFile (".config").getChildFile ("Strumvale").getChildFile ("favorites.json");
    favourites.getParentDirectory().createDirectory();
    const auto text =
        "{\"version\": 1, \"tones\": ['\"', " + juce::String::repeatedString ("[", 100000) + "]}";
    ASSERT_TRUE (favourites.replaceWithText (text));
    start();
    ASSERT_NE (app->hostedProcessor(), nullptr);
    EXPECT_EQ (app->hostedProcessor()->favorites.lastError,
               "Could not read favorites; the existing file has not been changed.");
    EXPECT_TRUE (app->hostedProcessor()->favorites.ids.isEmpty());
    EXPECT_EQ (favourites.loadFileAsString(), text);
    app->shutdown();
    app.reset();
}

// A quit within the self-check's 250 ms: the pending check is cancelled with the application
// instead of running later on a torn-down shell (or leaking its timer).
TEST_F (ShellTest, QuitBeforeTheSelfCheckIsDueCancelsIt)
{
    start (StrumvaleMacApp::verifyFlag);
    app->shutdown();
    pump (400);
    EXPECT_EQ (app->quitRequests, 0);
    app.reset();
}

namespace
{
// The first component of type T below root, depth first.
template <typename T>
T* findComponent (juce::Component& root)
{
    if (auto* found = dynamic_cast<T*> (&root))
        return found;
    for (auto* child : root.getChildren())
        if (auto* found = findComponent<T> (*child))
            return found;
    return nullptr;
}

// What `svtool load-tone INDEX -` prints: the parameters a fresh processor holds after loading.
juce::var loadedToneParameters (int tone)
{
    juce::ChildProcess svtool;
    const juce::StringArray command{ juce::String (SV_BINARY_DIR) + "/tools/svtool", "load-tone",
                                     juce::String (tone), "-" };
    if (!svtool.start (command))
        return {};
    const auto text = svtool.readAllProcessOutput();
    return svtool.getExitCode() == 0 ? juce::JSON::parse (text) : juce::var();
}
} // namespace

// A user's road through the running program: a fresh start shows the first listed tone; a song
// picked in the library sidebar loads its tone (the rig equals what `svtool load-tone` reports for
// it) and the song-part box names it; the star marks it a favourite; after quitting, the next
// start has the same tone and favourite back.
TEST_F (ShellTest, ATonePickedInTheLibraryIsBackAfterARestart)
{
    const auto marker =
        home.directory().getChildFile (".config").getChildFile ("Strumvale").getChildFile ("setup.json");
    ASSERT_TRUE (marker.getParentDirectory().createDirectory());
    ASSERT_TRUE (marker.replaceWithText ("{\"guideVersion\":1}")); // the guide was finished before

    start();
    auto* processor = app->hostedProcessor();
    ASSERT_NE (processor, nullptr);
    int firstListed = 0;
    while (!FretprintProcessor::toneListed (firstListed))
        ++firstListed;
    EXPECT_EQ (processor->currentTone.load(), firstListed);

    auto* editor = findComponent<FretprintEditor> (*app->mainWindow());
    ASSERT_NE (editor, nullptr);
    auto* sidebar = findComponent<FretprintEditor::LibrarySidebar> (*editor);
    ASSERT_NE (sidebar, nullptr);
    ASSERT_GT (sidebar->getNumRows(), 4);

    // Return on the fourth row of the library, as a user choosing it from the keyboard.
    sidebar->list.selectRow (3);
    sidebar->returnKeyPressed (3);
    pump (50);
    const int tone = processor->currentTone.load();
    ASSERT_NE (tone, firstListed);
    auto* part = dynamic_cast<juce::ComboBox*> (componentLookup::findById (*editor, "songPartBox"));
    ASSERT_NE (part, nullptr);
    editor->timerCallback();
    EXPECT_EQ (part->getText(), FretprintProcessor::displayToneName (tone));

    const auto expected = loadedToneParameters (tone);
    ASSERT_TRUE (expected.isObject());
    int compared = 0;
    for (const auto& property : expected.getDynamicObject()->getProperties())
    {
        const auto id = property.name.toString();
        const float want = static_cast<float> (static_cast<double> (property.value));
        EXPECT_NEAR (processor->value (id.toRawUTF8()), want, 1.0e-4f + 1.0e-5f * std::abs (want)) << id;
        ++compared;
    }
    EXPECT_EQ (compared, processor->getParameters().size());

    auto* star = dynamic_cast<juce::Button*> (componentLookup::findById (*editor, "favouriteButton"));
    ASSERT_NE (star, nullptr);
    ASSERT_FALSE (processor->toneIsFavorite (tone));
    star->triggerClick();
    pump (50);
    EXPECT_TRUE (processor->toneIsFavorite (tone));

    app->systemRequestedQuit();
    app->shutdown();
    app.reset();

    start();
    auto* next = app->hostedProcessor();
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (next->currentTone.load(), tone);
    EXPECT_TRUE (next->toneIsFavorite (tone));
    auto* nextEditor = findComponent<FretprintEditor> (*app->mainWindow());
    ASSERT_NE (nextEditor, nullptr);
    nextEditor->timerCallback();
    auto* nextPart = dynamic_cast<juce::ComboBox*> (componentLookup::findById (*nextEditor, "songPartBox"));
    ASSERT_NE (nextPart, nullptr);
    EXPECT_EQ (nextPart->getText(), FretprintProcessor::displayToneName (tone));
}
