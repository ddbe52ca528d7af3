#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Where the program keeps its own files: the user's application-data folder (on macOS
// Library/Application Support, on Linux ~/.config or $XDG_CONFIG_HOME). The settings file,
// custom presets, favourites and the first-run marker all live under it.
namespace strumvalePlatform
{

juce::File applicationDataFolder();

// Options for a properties file that lies directly in the application-data folder, named
// after `applicationName` with `suffix`; the framework's defaults otherwise (XML, delayed save).
juce::PropertiesFile::Options settingsFileOptions (const juce::String& applicationName,
                                                   const juce::String& suffix);

// The program's own settings file: "Strumvale Release" with the suffix ".settings".
juce::PropertiesFile::Options programSettingsFileOptions();

} // namespace strumvalePlatform
