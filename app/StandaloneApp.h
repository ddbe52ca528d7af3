#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "platform/SettingsFileWriter.h"
#include "platform/UserNotice.h"

#include <functional>
#include <memory>

class FretprintProcessor;

namespace strumvaleShell
{
class QuitSignals;
}

// The main window: the framework's standalone window (which owns the plug-in holder, the audio
// device and the processor, and shows the processor's editor) with the native title bar and its
// three buttons, and without the wrapper's own "Options" button (the menu bar replaces it).
class StrumvaleMacWindow : public juce::StandaloneFilterWindow
{
public:
    // `settings` may be null (no persistence); `channels` empty lets the processor's own bus
    // layout decide. `hideOptionsButton` is false only in the self-check's own failure test.
    StrumvaleMacWindow (const juce::String& title, juce::PropertySet* settings,
                        const juce::Array<PluginInOuts>& channels, bool hideOptionsButton = true);

    void closeButtonPressed() override;
};

// The application: start-up and shutdown, the settings file, the menus, the input mute (kept
// in the processor, not in the wrapper), the quit sequence and the window self-check. Message
// thread only.
class StrumvaleMacApp : public juce::JUCEApplication, public juce::MenuBarModel, public juce::Value::Listener
{
public:
    static constexpr const char* verifyFlag = "--verify-native-window";
    static constexpr const char* checkDescription =
        " native title bar, OS peer, traffic-light buttons, hidden custom Options, native menu";

    // `hideOptionsButton` is false only in the self-check's own failure test.
    explicit StrumvaleMacApp (bool hideOptionsButton = true);
    ~StrumvaleMacApp() override;

    const juce::String getApplicationName() override { return "Strumvale"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int menuIndex, const juce::String& menuName) override;
    void menuItemSelected (int itemId, int topLevelMenuIndex) override;

    // The wrapper's "shouldMuteInput": its "Mute audio input" toggle only ever mutes.
    void valueChanged (juce::Value& value) override;

    // Stores the mute in the processor and, when persisting, in the settings file at once.
    virtual void setInputMuted (bool muted);

    // Whether a command line asks for the window self-check: "--verify-native-window", with
    // surrounding white space allowed.
    static bool isVerifyCommandLine (const juce::String& commandLine);

    // What the shell is running (for the self-check and tests).
    FretprintProcessor* hostedProcessor() const noexcept { return processor; }
    StrumvaleMacWindow* mainWindow() const noexcept { return window.get(); }
    juce::ApplicationProperties& settings() noexcept { return properties; }
    // What the start-up checks told the user (the status line and standard error), if anything.
    const strumvalePlatform::UserNotice& startupNotice() const noexcept { return toldAtStart; }

    // The self-check's verdict on the current window (true = pass).
    bool windowPassesSelfCheck() const;

    // Writes the processor's state into `file` through a temporary file that then replaces it.
    // A state the restore would refuse (empty, not a whole JSON object) is never written; on
    // any failure the file is left as it was and the result says so.
    static juce::Result saveStateFile (juce::AudioProcessor& processor, const juce::File& file);

    // Restores the processor's state from `file`, read through the bounded reader (a regular
    // file of at most 4 MiB; links are followed) and holding a state document the processor can
    // read. On failure nothing is restored and the result says why.
    static juce::Result loadStateFile (juce::AudioProcessor& processor, const juce::File& file);

protected:
    // Ends the message loop (the framework's quit); tests observe it instead.
    virtual void requestQuit();

private:
    // A call made once after a delay, owned by the application so that quitting before it is
    // due cancels it (a self-deleting timer holding `this` would leak or call a dead object).
    class DelayedCall : private juce::Timer
    {
    public:
        ~DelayedCall() override { stopTimer(); }
        void callAfter (int milliseconds, std::function<void()> f)
        {
            call = std::move (f);
            startTimer (milliseconds);
        }
        using juce::Timer::stopTimer;

    private:
        std::function<void()> call;
        void timerCallback() override
        {
            stopTimer();
            auto f = std::move (call); // the call may schedule the next one
            if (f)
                f();
        }
    };

    // The checks of the settings' values before the wrapper reads them: numbers it would
    // misread are dropped (SettingsNumbers.h), then the stored state (StoredStateCheck.h). What
    // to tell the user, or nothing; clears `settings` when they are not to be used.
    static strumvalePlatform::UserNotice checkSettingsValues (juce::PropertiesFile*& settings);
    // A favourites file the processor could not read at its start (the library then shows no
    // stars; the file is left as it is), or nothing.
    static strumvalePlatform::UserNotice favouritesNotice (FretprintProcessor* hosted);
    // The start-up notices, said once: the short line in the processor's status line, the whole
    // account on standard error.
    void tellUser (FretprintProcessor* hosted, const strumvalePlatform::UserNotice& notice);
    // What can be saved once the display connection is lost, without touching the display.
    void saveForDisplayLoss();

    void bindProcessor (bool muted);
    // Has `file` saved by settingsSaver, a failed save's short line said in the status line (while
    // there is a processor) and its whole sentence on stderr.
    void saveSettingsThroughChecks (juce::PropertiesFile& file);
    void reportSettingsSaveFailure (const strumvalePlatform::UserNotice& failure);
    void resetToDefaultState();
    void runSelfCheck();
    // "Save current state..." (saving) and "Load saved state...": a file chooser that starts at
    // and remembers "lastStateFile" as the wrapper's does, then saveStateFile or loadStateFile,
    // with a warning when that fails.
    void chooseStateFile (bool saving);

    FretprintProcessor* processor = nullptr;
    bool persistMute = false;
    strumvalePlatform::UserNotice toldAtStart;
    juce::ApplicationProperties properties;
    // Saves the open settings file through the checked writer (the framework's own save is off).
    // Declared here so that it goes after the window and the headless holder, whose last settings
    // it saves, and before the properties that own the file.
    std::unique_ptr<strumvalePlatform::SettingsFileSaver> settingsSaver;
    juce::PropertiesFile* userSettings = nullptr; // null in self-check mode or when unusable
    std::unique_ptr<StrumvaleMacWindow> window;
    std::unique_ptr<juce::StandalonePluginHolder> headlessHolder;
    bool hideOptionsButton = true;
    DelayedCall selfCheckCall, quitRetryCall;
    std::unique_ptr<juce::FileChooser> stateChooser;
    std::unique_ptr<strumvaleShell::QuitSignals> quitSignals;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StrumvaleMacApp)
};
