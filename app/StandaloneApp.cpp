#include "app/StandaloneApp.h"
#include "ui/FretprintWindow.h"

#include "app/DisplayLoss.h"
#include "app/LeftoverTemporaries.h"
#include "app/MainMenu.h"
#include "app/QuitSignals.h"
#include "app/SettingsNumbers.h"
#include "app/StoredStateCheck.h"
#include "platform/ApplicationData.h"
#include "platform/CheckedFileWriter.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsFileWriter.h"
#include "processor/Processor.h"
#include "processor/StateDocument.h"

#include "engine/core/BoundedFile.h"

#include <iostream>

namespace
{
const juce::Colour windowBackground (0xff10161a);

// Settings keys.
const char* const processorMuteKey = "strumValeInputMuted";
const char* const wrapperMuteKey = "shouldMuteInput";

// Menu item ids.
enum MenuItem
{
    audioSettingsItem = 1,
    saveStateItem = 2,
    loadStateItem = 3,
    resetStateItem = 4,
    minimiseItem = 5,
    zoomItem = 6,
};

constexpr int selfCheckDelayMs = 250;
constexpr int quitRetryMs = 100;

juce::StandalonePluginHolder& holderOf (StrumvaleMacWindow& window)
{
    return *window.getPluginHolder();
}
} // namespace

//==================================================================================================
StrumvaleMacWindow::StrumvaleMacWindow (const juce::String& title, juce::PropertySet* settings,
                                        const juce::Array<PluginInOuts>& channels, bool hideOptionsButton)
    : juce::StandaloneFilterWindow (title, windowBackground, settings, false, {}, nullptr, channels, false)
{
    // The buttons first: the framework only reads them when it creates the native peer, which
    // switching to the native title bar does.
    setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, true);
    setUsingNativeTitleBar (true);

    if (hideOptionsButton)
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getButtonText() == "Options")
                    button->setVisible (false);
}

void StrumvaleMacWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

//==================================================================================================
StrumvaleMacApp::StrumvaleMacApp (bool hideOptions)
    : hideOptionsButton (hideOptions)
{
    auto options = strumvalePlatform::programSettingsFileOptions();
    // The framework's own save does not notice a short write; settingsSaver saves instead.
    options.millisecondsBeforeSaving = -1;
    properties.setStorageParameters (options);
}

StrumvaleMacApp::~StrumvaleMacApp()
{
    processor = nullptr; // the window that owns it goes before settingsSaver reports anything
}

void StrumvaleMacApp::saveSettingsThroughChecks (juce::PropertiesFile& file)
{
    settingsSaver = std::make_unique<strumvalePlatform::SettingsFileSaver> (
        file, [this] (const strumvalePlatform::UserNotice& failure) { reportSettingsSaveFailure (failure); });
}

void StrumvaleMacApp::reportSettingsSaveFailure (const strumvalePlatform::UserNotice& failure)
{
    // The status line gets the sentence without the file's path, which a long home folder would
    // push off its end; the whole sentence, path included, goes to standard error.
    auto* shown = processor;
    if (shown == nullptr && headlessHolder != nullptr)
        shown = dynamic_cast<FretprintProcessor*> (headlessHolder->processor.get());
    if (shown != nullptr)
        shown->setStatus (failure.line);
    std::cerr << failure.detail << "\n" << std::flush;
}

void StrumvaleMacApp::initialise (const juce::String& commandLine)
{
    const bool verify = isVerifyCommandLine (commandLine);
    const bool headless = juce::Desktop::getInstance().getDisplays().displays.isEmpty();

    // Temporaries that writes killed before their rename left in the program's folders.
    if (headless || !verify)
        strumvaleShell::removeLeftoverTemporaries (properties.getStorageParameters().getDefaultFile());

    // Before the framework loads the settings file: a damaged one is set aside (kept as ".bad")
    // and the program starts with defaults. The self-check uses no settings, so leaves it alone.
    strumvalePlatform::SettingsFileCheck settingsCheck;
    if (headless || !verify)
        settingsCheck = strumvalePlatform::setAsideUnreadableSettingsFile (
            properties.getStorageParameters().getDefaultFile());

    // A signal to quit takes the same path as closing the window, so everything is saved.
    quitSignals = std::make_unique<strumvaleShell::QuitSignals> ([this] { systemRequestedQuit(); });

    if (headless)
    {
        // No display: audio only, with the user's settings; nothing else applies.
        auto* file = settingsCheck.usable ? properties.getUserSettings() : nullptr;
        if (file != nullptr && !file->isValidFile())
            file = nullptr;
        const auto stateCheck = checkSettingsValues (file);
        if (file != nullptr)
            saveSettingsThroughChecks (*file);
        headlessHolder = std::make_unique<juce::StandalonePluginHolder> (
            file, false, juce::String(), nullptr, juce::Array<juce::StandalonePluginHolder::PluginInOuts>(),
            false);
        auto* hosted = dynamic_cast<FretprintProcessor*> (headlessHolder->processor.get());
        tellUser (hosted,
                  strumvalePlatform::joined (strumvalePlatform::joined (settingsCheck.notice, stateCheck),
                                             favouritesNotice (hosted)));
        return;
    }

    // The self-check runs without any settings; a settings file that cannot be read is not used
    // (and so never overwritten).
    userSettings = nullptr;
    if (!verify && settingsCheck.usable)
    {
        auto* file = properties.getUserSettings();
        if (file != nullptr && file->isValidFile())
            userSettings = file;
    }
    const auto stateNotice = checkSettingsValues (userSettings);
    if (userSettings != nullptr)
        saveSettingsThroughChecks (*userSettings);

    bool muted = true;
    persistMute = false;
    if (userSettings != nullptr)
    {
        muted =
            userSettings->getBoolValue (processorMuteKey, userSettings->getBoolValue (wrapperMuteKey, true));
        persistMute = true;
        // The wrapper restores its own mute from this key when it opens the device: have it
        // start muted, so the live input stays silent until the processor's mute is in place.
        userSettings->setValue (wrapperMuteKey, true);
    }

    juce::Array<juce::StandaloneFilterWindow::PluginInOuts> channels;
    if (verify)
    {
        const juce::StandaloneFilterWindow::PluginInOuts none{ 0, 0 };
        channels.add (none, none);
    }

    window = std::make_unique<StrumvaleMacWindow> ("Strumvale", userSettings, channels, hideOptionsButton);
    if (userSettings != nullptr)
        userSettings->setValue (wrapperMuteKey, false); // the shell keeps the wrapper's mute off

    auto& holder = holderOf (*window);
    bindProcessor (muted);
    if (!verify)
        tellUser (processor,
                  strumvalePlatform::joined (strumvalePlatform::joined (settingsCheck.notice, stateNotice),
                                             favouritesNotice (processor)));
    if (processor != nullptr)
        holder.getMuteInputValue().addListener (this);

    // Only now, with the processor's mute applied, does the wrapper let the input through.
    holder.getMuteInputValue() = false;
    // Deliver the change now rather than from the message loop: the window hides the wrapper's
    // muted-input notice while it is being set up, not after the editor has been fitted (hiding
    // it later resizes the content and lets the aspect constrainer move the editor off its fit).
    holder.getMuteInputValue().getValueSource().sendChangeMessage (true);

    juce::PopupMenu extras;
    extras.addItem (audioSettingsItem, "Audio Settings...");
    extras.addSeparator();
    strumvalePlatform::setMainMenu (this, window.get(), &extras);

    // The native title bar, the wrapper's muted-input notice and the menu bar each changed the
    // window's frame and so resized the editor through the window's content, off its fitted
    // size. Fit the editor again now that the frame is final; the window follows its content.
    if (auto* editor = dynamic_cast<FretprintWindow*> (holder.processor->getActiveEditor()))
        editor->refit();

    window->setVisible (true);

    // The framework opened the display above and installed its own handler for losing it; this
    // one saves first.
    strumvaleShell::saveWhenTheDisplayIsLost ([this] { saveForDisplayLoss(); });

    if (verify)
        selfCheckCall.callAfter (selfCheckDelayMs, [this] { runSelfCheck(); });
}

strumvalePlatform::UserNotice StrumvaleMacApp::checkSettingsValues (juce::PropertiesFile*& settings)
{
    if (settings == nullptr)
        return {};
    // The framework's "common" settings file, which it sets as the fallback for missing keys, is
    // this same file loaded a second time (its folder is given as a whole path): a key removed
    // here would come back from it.
    settings->setFallbackPropertySet (nullptr);
    const auto check = strumvaleShell::setAsideUnrestorableState (*settings);
    if (!check.usable)
    {
        // The file keeps the state it holds: nothing is saved over it, not even at the end.
        settings->setNeedsToBeSaved (false);
        settings = nullptr;
        return check.notice;
    }
    strumvaleShell::dropUnreadableNumbers (*settings);
    return check.notice;
}

strumvalePlatform::UserNotice StrumvaleMacApp::favouritesNotice (FretprintProcessor* hosted)
{
    if (hosted == nullptr || hosted->favorites.lastError.isEmpty())
        return {};
    return { hosted->favorites.lastError, hosted->favorites.lastErrorAndFile() };
}

void StrumvaleMacApp::tellUser (FretprintProcessor* hosted, const strumvalePlatform::UserNotice& notice)
{
    toldAtStart = notice;
    if (notice.isEmpty())
        return;
    // Said once, where the user looks: the editor's status line; and for whoever started the
    // program from a terminal or reads its log.
    if (hosted != nullptr)
        hosted->setStatus (notice.line);
    std::cerr << "Strumvale: " << notice.detail << "\n" << std::flush;
}

void StrumvaleMacApp::saveForDisplayLoss()
{
    // The display is gone, so there is no window to close: only the state and the settings file.
    if (window != nullptr)
        holderOf (*window).savePluginState();
    if (headlessHolder != nullptr)
        headlessHolder->savePluginState();
    if (settingsSaver != nullptr)
        settingsSaver->saveIfNeeded();
}

bool StrumvaleMacApp::isVerifyCommandLine (const juce::String& commandLine)
{
    // The framework quotes a single argument that contains spaces when it joins the arguments
    // into the command line, so "  --verify-native-window " arrives quoted.
    auto text = commandLine.trim();
    if (text.isQuotedString())
        text = text.unquoted().trim();
    return text == verifyFlag;
}

void StrumvaleMacApp::bindProcessor (bool muted)
{
    processor = dynamic_cast<FretprintProcessor*> (holderOf (*window).processor.get());
    if (processor == nullptr)
        return;

    setInputMuted (muted);

    auto& actions = processor->audioSetupActions;
    actions.showAudioSettings = [this]
    {
        if (window != nullptr)
            holderOf (*window).showAudioSettingsDialog();
    };
    actions.isInputMuted = [p = processor] { return p->inputMuted.load(); };
    actions.setInputMuted = [this] (bool m) { setInputMuted (m); };
}

void StrumvaleMacApp::setInputMuted (bool muted)
{
    if (processor == nullptr)
        return;

    processor->inputMuted.store (muted, std::memory_order_release);
    if (persistMute && userSettings != nullptr)
    {
        userSettings->setValue (processorMuteKey, muted);
        if (settingsSaver != nullptr)
            settingsSaver->saveIfNeeded();
    }
}

void StrumvaleMacApp::valueChanged (juce::Value& value)
{
    if (!(bool) value.getValue())
        return;

    setInputMuted (true);
    // Reset outside the value's own change notification.
    juce::MessageManager::callAsync ([reset = value]() mutable { reset = false; });
}

void StrumvaleMacApp::systemRequestedQuit()
{
    if (window != nullptr)
        holderOf (*window).savePluginState();
    if (headlessHolder != nullptr)
        headlessHolder->savePluginState();

    if (auto* modal = juce::ModalComponentManager::getInstance(); modal->cancelAllModalComponents())
        quitRetryCall.callAfter (quitRetryMs, [this] { systemRequestedQuit(); });
    else
        requestQuit();
}

void StrumvaleMacApp::requestQuit()
{
    quit();
}

void StrumvaleMacApp::shutdown()
{
    // A second quit signal (Ctrl-C again, `kill` twice, a hang-up after a session manager's
    // TERM) must not end the program before the last save below.
    if (quitSignals != nullptr)
        quitSignals->absorbUntilExit();
    selfCheckCall.stopTimer();
    quitRetryCall.stopTimer();
    strumvalePlatform::setMainMenu (nullptr, window.get(), nullptr);
    if (window != nullptr)
        holderOf (*window).getMuteInputValue().removeListener (this);
    processor = nullptr;
    headlessHolder.reset();
    // Closing the window still talks to the display; should it go away now, its handler saves
    // the settings before Xlib ends the process.
    window.reset();
    // The last settings (the state, the audio device) through the checked writer.
    settingsSaver.reset();
    strumvaleShell::stopSavingWhenTheDisplayIsLost();
    quitSignals.reset();
}

juce::StringArray StrumvaleMacApp::getMenuBarNames()
{
    return { "Options", "Window" };
}

juce::PopupMenu StrumvaleMacApp::getMenuForIndex (int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    if (menuIndex == 0)
    {
        menu.addItem (audioSettingsItem, "Audio Settings...");
        menu.addSeparator();
        menu.addItem (saveStateItem, "Save current state...");
        menu.addItem (loadStateItem, "Load saved state...");
        menu.addSeparator();
        menu.addItem (resetStateItem, "Reset to default state");
    }
    else if (menuIndex == 1)
    {
        menu.addItem (minimiseItem, "Minimise");
        menu.addItem (zoomItem, "Zoom");
    }
    return menu;
}

void StrumvaleMacApp::menuItemSelected (int itemId, int)
{
    if (window == nullptr)
        return;

    auto& holder = holderOf (*window);
    switch (itemId)
    {
        case audioSettingsItem:
            holder.showAudioSettingsDialog();
            break;
        case saveStateItem:
            chooseStateFile (true);
            break;
        case loadStateItem:
            chooseStateFile (false);
            break;
        case resetStateItem:
            resetToDefaultState();
            break;
        case minimiseItem:
            window->setMinimised (true);
            break;
        case zoomItem:
            window->setFullScreen (!window->isFullScreen());
            break;
        default:
            break;
    }
}

void StrumvaleMacApp::resetToDefaultState()
{
    // The new processor keeps the mute the user had; with no processor of ours, muted is safe.
    const bool muted = processor != nullptr ? processor->inputMuted.load() : true;
    processor = nullptr; // deleted by the reset
    window->resetToDefaultState();
    bindProcessor (muted);
}

juce::Result StrumvaleMacApp::saveStateFile (juce::AudioProcessor& processor, const juce::File& file)
{
    const auto failure = [&file] (const juce::String& reason)
    {
        return juce::Result::fail ("Could not save the state to " + file.getFullPathName() + ": " + reason
                                   + ". The file was left as it was.");
    };
    if (file.isDirectory())
        return failure ("it is a folder");
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // A zero-byte write would delete the target; a document the restore refuses would replace a
    // good one with one that restores nothing.
    juce::String error;
    toneLibrary::readStateDocument (state.getData(), state.getSize(), error);
    if (error.isNotEmpty())
        return failure ("the program's state could not be read back");

    const auto written = strumvalePlatform::writeFileChecked (file, state.getData(), state.getSize());
    return written.succeeded() ? juce::Result::ok() : failure (written.reason);
}

juce::Result StrumvaleMacApp::loadStateFile (juce::AudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock data;
    juce::String error;
    if (!fpAudio::readBoundedFile (file, toneLibrary::maxStateBytes, data, error))
        return juce::Result::fail (error);
    // The processor refuses what it cannot read and keeps its sound; say why here.
    toneLibrary::readStateDocument (data.getData(), data.getSize(), error);
    if (error.isNotEmpty())
        return juce::Result::fail ("The file \"" + file.getFileName() + "\" is not a saved state. " + error);
    processor.setStateInformation (data.getData(), (int) data.getSize());
    return juce::Result::ok();
}

void StrumvaleMacApp::chooseStateFile (bool saving)
{
    const auto flags =
        saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                     | juce::FileBrowserComponent::warnAboutOverwriting
               : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    stateChooser = std::make_unique<juce::FileChooser> (saving ? "Save current state" : "Load a saved state",
                                                        holderOf (*window).getLastFile(), "*");
    stateChooser->launchAsync (
        flags,
        [this, saving] (const juce::FileChooser& chooser)
        {
            if (chooser.getResult() == juce::File() || window == nullptr)
                return;
            auto& holder = holderOf (*window);
            holder.setLastFile (chooser); // "lastStateFile"
            if (holder.processor == nullptr)
                return;
            const auto result = saving ? saveStateFile (*holder.processor, chooser.getResult())
                                       : loadStateFile (*holder.processor, chooser.getResult());
            if (result.failed())
                juce::AlertWindow::showMessageBoxAsync (
                    juce::MessageBoxIconType::WarningIcon,
                    saving ? "Error whilst saving" : "Error whilst loading", result.getErrorMessage());
        });
}

bool StrumvaleMacApp::windowPassesSelfCheck() const
{
    if (window == nullptr || !window->isUsingNativeTitleBar())
        return false;
    auto* peer = window->getPeer();
    if (peer == nullptr)
        return false;

    constexpr int buttons = juce::ComponentPeer::windowHasMinimiseButton
                            | juce::ComponentPeer::windowHasMaximiseButton
                            | juce::ComponentPeer::windowHasCloseButton;
    const bool hasButtons = (peer->getStyleFlags() & buttons) == buttons;

    bool optionsHidden = true; // no such button counts as hidden; the last one found decides
    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == "Options")
                optionsHidden = !button->isVisible();

    const bool nativeMenu =
        strumvalePlatform::currentMainMenuModel() == static_cast<const juce::MenuBarModel*> (this);
    return hasButtons && optionsHidden && nativeMenu;
}

void StrumvaleMacApp::runSelfCheck()
{
    const bool pass = windowPassesSelfCheck();
    std::cout << (pass ? "PASS" : "FAIL") << checkDescription << "\n" << std::flush;
    setApplicationReturnValue (pass ? 0 : 1);
    requestQuit();
}
