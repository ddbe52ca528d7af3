/*
 * Gathers the parent folders of the settings file and of the other stores' default files, plus the
 * preset folder, and passes them to the platform layer's sweep.
 */
#include "app/LeftoverTemporaries.h"

#include "platform/WriterTemporaries.h"
#include "processor/Favorites.h"
#include "processor/Processor.h"
#include "ui/setup/SetupFile.h"

namespace strumvaleShell
{

juce::Array<juce::File> checkedWriterFolders (const juce::File& settingsFile)
{
    juce::Array<juce::File> folders;
    // Stores may share a folder, so a repeat is skipped and the sweep gets it once.
    for (const auto& folder :
         { settingsFile.getParentDirectory(), toneLibrary::Favorites::defaultFile().getParentDirectory(),
           setupGuide::defaultFile().getParentDirectory(), FretprintProcessor::customPresetFolder() })
        folders.addIfNotAlreadyThere (folder);
    return folders;
}

void removeLeftoverTemporaries (const juce::File& settingsFile)
{
    strumvalePlatform::removeStaleWriterTemporaries (checkedWriterFolders (settingsFile));
}

} // namespace strumvaleShell
