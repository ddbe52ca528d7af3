#include "platform/SettingsFile.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/XmlText.h"

#include <sys/stat.h>

namespace strumvalePlatform
{
namespace
{
// Why the file cannot be used, or an empty string.
juce::String problemWith (const juce::File& file)
{
    juce::String text, error;
    if (!fpAudio::readBoundedTextFile (file, maxSettingsFileBytes, text, error))
        return error;
    const auto root = fpAudio::parseBoundedXml (text, error, maxSettingsFileBytes, maxSettingsFileDepth);
    if (root == nullptr)
        return error;
    if (!root->hasTagName ("PROPERTIES"))
        return "The file holds <" + root->getTagName() + "> instead of settings.";
    return {};
}
} // namespace

SettingsFileCheck setAsideUnreadableSettingsFile (const juce::File& file)
{
    SettingsFileCheck check;
    // lstat: a dangling link is something in the way too.
    struct stat info
    {
    };
    if (file == juce::File() || ::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return check;
    const auto problem = problemWith (file);
    if (problem.isEmpty())
        return check;

    auto aside = file.getSiblingFile (file.getFileName() + ".bad");
    if (aside.exists() || aside.isSymbolicLink())
        aside = aside.getNonexistentSibling (true);
    if (::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) == 0)
    {
        check.movedTo = aside;
        check.notice = "The settings file could not be read, so Strumvale started with default settings; "
                       "the old file was kept as \""
                       + aside.getFullPathName() + "\".";
    }
    else
    {
        check.usable = false;
        check.notice =
            "The settings file \"" + file.getFullPathName()
            + "\" could not be read or moved aside, so Strumvale started with default settings and "
              "will not save them this time.";
    }
    return check;
}

} // namespace strumvalePlatform
