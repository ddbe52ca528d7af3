#pragma once

#include "platform/UserNotice.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>

// The program's settings file is saved through the checked writer, never by the framework's own
// save (which does not notice a short write and so can replace a good file with a cut one).
namespace strumvalePlatform
{

// What one save did: nothing to tell when the file was written, or why it was not. The failure's
// `line` says what happened and why without the file's path, short enough for the editor's status
// line whatever the home folder; its `detail` is the whole sentence, the path included.
struct SettingsSaveResult
{
    UserNotice failure;

    bool wasOk() const noexcept { return failure.isEmpty(); }
    bool failed() const noexcept { return !wasOk(); }
};

// Saves `file` as the framework would (the same XML document), through writeFileChecked. A
// document that the start-up check (parseCheckedSettings) would refuse is not written. On
// success the file no longer needs saving; on failure the file on disk is as it was and the
// result gives the reason (and, in its detail, the file).
SettingsSaveResult saveSettingsFile (juce::PropertiesFile& file);

// Takes over the saving of one open settings file: a change is saved `delayMs` later (as the
// framework's own delayed save did), and whatever is pending when the saver is destroyed is saved
// then. The framework is never left anything to save: its own delayed save must be off
// (Options::millisecondsBeforeSaving below zero), and after each attempt the framework's flag is
// cleared, so a failed save is reported and the old file kept, never written by the framework;
// the saver itself tries again at the next change and at its end.
// Message thread only; the file must outlive the saver.
class SettingsFileSaver : private juce::ChangeListener, private juce::Timer
{
public:
    // `onFailure` receives each failed save's notice (when set).
    SettingsFileSaver (juce::PropertiesFile& file, std::function<void (const UserNotice&)> onFailure,
                       int delayMs = 3000);
    ~SettingsFileSaver() override;

    // Saves now if anything changed since the last successful save; ok when nothing was pending.
    SettingsSaveResult saveIfNeeded();

    std::function<void (const UserNotice&)> onFailure;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    juce::PropertiesFile& file;
    int delayMs;
    bool unsaved = false; // the last save failed

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFileSaver)
};

} // namespace strumvalePlatform
