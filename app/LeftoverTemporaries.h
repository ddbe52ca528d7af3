#pragma once

#include <juce_core/juce_core.h>

namespace strumvaleShell
{

// The folders the program writes through the checked writer: the settings file's (the settings
// and a damaged copy kept aside beside them), the program's own folder (favourites, the setup
// marker) and the custom presets' folder. A state file the user saves through the menu goes
// wherever the user chose, so its folder is not among them.
juce::Array<juce::File> checkedWriterFolders (const juce::File& settingsFile);

// Removes from those folders the temporaries that writes killed before their rename left behind
// (strumvalePlatform::removeStaleWriterTemporaries). Called at start; message thread.
void removeLeftoverTemporaries (const juce::File& settingsFile);

} // namespace strumvaleShell
