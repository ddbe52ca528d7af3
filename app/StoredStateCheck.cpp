#include "app/StoredStateCheck.h"

#include "engine/core/BoundedFile.h"
#include "platform/CheckedFileWriter.h"
#include "platform/SettingsFile.h"
#include "platform/StoredState.h"
#include "processor/StateDocument.h"

#include <cerrno>

namespace strumvaleShell
{

juce::String problemWithStoredState (const juce::String& value)
{
    if (value.isEmpty())
        return {}; // no state, which the wrapper skips
    juce::MemoryBlock bytes;
    juce::String error;
    if (!strumvalePlatform::decodeStoredState (value, toneLibrary::maxStateBytes, bytes, error))
        return error;
    if (bytes.isEmpty())
        return {}; // "0.": no state, which the wrapper skips
    toneLibrary::readStateDocument (bytes.getData(), bytes.getSize(), error);
    return error;
}

StoredStateCheck setAsideUnrestorableState (juce::PropertiesFile& settings)
{
    StoredStateCheck check;
    auto problem = problemWithStoredState (settings.getValue (storedStateKey));
    if (problem.isEmpty())
        return check;
    problem = strumvalePlatform::asClause (problem);

    // The copy is of the file itself, byte for byte, so everything in it can be recovered.
    const auto file = settings.getFile();
    juce::MemoryBlock original;
    juce::String error;
    auto written = strumvalePlatform::FileWriteResult{ -1, {} };
    juce::File aside;
    if (fpAudio::readBoundedFile (file, strumvalePlatform::maxSettingsFileBytes, original, error))
    {
        // The copy only ever takes a free name. Another instance starting over the same file may
        // take the name found free a moment ago: the next free one is tried then.
        constexpr int attempts = 100;
        for (int i = 0; i < attempts; ++i)
        {
            aside = strumvalePlatform::freeAsideFile (file);
            written = strumvalePlatform::writeFileChecked (aside, original.getData(), original.getSize(),
                                                           strumvalePlatform::FileReplacement::keepExisting);
            if (written.errorNumber != EEXIST)
                break;
        }
    }
    else
        written.reason = error;

    if (written.succeeded())
    {
        // Emptied rather than removed: the framework's properties give a removed key's value
        // from their fallback set, when one is set.
        settings.setValue (storedStateKey, juce::String());
        check.keptAs = aside;
        check.notice.line = "The saved sound could not be used, so the default sound is playing (a copy "
                            "was kept beside the settings).";
        check.notice.detail = "The saved state could not be used (" + problem
                              + "), so Strumvale started with its default sound; it was kept in \""
                              + aside.getFullPathName() + "\".";
    }
    else
    {
        check.usable = false;
        check.notice.line = "The saved sound could not be used, so the default sound is playing "
                            "(settings not saved this time).";
        check.notice.detail = "The saved state could not be used (" + problem + ") nor kept aside ("
                              + written.reason
                              + "), so Strumvale started with its default sound and will not save "
                                "settings this time.";
    }
    return check;
}

} // namespace strumvaleShell
