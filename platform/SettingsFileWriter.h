#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>

// The program's settings file is saved through the checked writer, never by the framework's own
// save (which does not notice a short write and so can replace a good file with a cut one).
namespace strumvalePlatform
{

// Saves `file` as the framework would (the same XML document), through writeFileChecked. A
// document that the start-up check (parseCheckedSettings) would refuse is not written. On
// success the file no longer needs saving; on failure the file on disk is as it was and the
// result names the file and the reason.
juce::Result saveSettingsFile (juce::PropertiesFile& file);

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
    // `onFailure` receives each failed save's sentence (when set).
    SettingsFileSaver (juce::PropertiesFile& file, std::function<void (const juce::String&)> onFailure,
                       int delayMs = 3000);
    ~SettingsFileSaver() override;

    // Saves now if anything changed since the last successful save; ok when nothing was pending.
    juce::Result saveIfNeeded();

    std::function<void (const juce::String&)> onFailure;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    juce::PropertiesFile& file;
    int delayMs;
    bool unsaved = false; // the last save failed

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFileSaver)
};

} // namespace strumvalePlatform
