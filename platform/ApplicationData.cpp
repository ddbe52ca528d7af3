#include "platform/ApplicationData.h"

namespace strumvalePlatform
{

juce::File applicationDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::PropertiesFile::Options settingsFileOptions (const juce::String& applicationName,
                                                   const juce::String& suffix)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = suffix;
    options.osxLibrarySubFolder = "Application Support";
    // On Linux an empty folder name would put the file in ~/.<name>/; name the folder itself.
    options.folderName = applicationDataFolder().getFullPathName();
    return options;
}

juce::PropertiesFile::Options programSettingsFileOptions()
{
    return settingsFileOptions ("Strumvale Release", ".settings");
}

} // namespace strumvalePlatform
