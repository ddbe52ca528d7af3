#pragma once

#include "platform/UserNotice.h"

#include <juce_data_structures/juce_data_structures.h>

// The processor's state as the settings file holds it ("filterState"), checked before the
// framework's wrapper decodes and restores it: its decoder throws on a damaged size, and a state
// the processor refuses would otherwise be dropped without a word and overwritten at the next
// quit. Message thread.
namespace strumvaleShell
{

constexpr const char* storedStateKey = "filterState";

// Why the stored value cannot be restored, or an empty string when it can or is empty (no
// state): its encoded form, then the processor's own reading of the decoded bytes.
juce::String problemWithStoredState (const juce::String& value);

struct StoredStateCheck
{
    bool usable = true;                   // the settings may be used (and later saved) this run
    strumvalePlatform::UserNotice notice; // what to tell the user, empty when nothing was wrong
    juce::File keptAs; // the copy of the settings file that holds the refused state, or none
};

// When `settings` holds a state that cannot be restored: copies the settings file as it is on
// disk to "<name>.bad" beside it (a free variant of that name when one is taken; never
// overwritten or deleted) and empties the state in `settings`, so the program starts with its
// default sound. When no copy can be made, nothing is removed and the settings are not to be
// used (nor saved) this run, so the file on disk keeps the state.
StoredStateCheck setAsideUnrestorableState (juce::PropertiesFile& settings);

} // namespace strumvaleShell
