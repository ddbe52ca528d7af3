#include "ui/setup/SetupFile.h"

#include "platform/ApplicationData.h"
#include "engine/core/BoundedFile.h"

namespace setupGuide
{

juce::File defaultFile()
{
    return strumvalePlatform::applicationDataFolder().getChildFile ("Strumvale").getChildFile ("setup.json");
}

int readGuideVersion (const juce::File& file)
{
    if (!file.existsAsFile())
        return 0;
    juce::String error;
    // The marker is 18 bytes; anything much larger is not ours.
    const auto parsed = fpAudio::readBoundedJsonFile (file, error, 4096, 8);
    if (!parsed.isObject())
        return 0;
    const auto version = parsed.getProperty ("guideVersion", {});
    if (!(version.isInt() || version.isInt64() || version.isDouble()))
        return 0;
    return static_cast<int> (version);
}

bool writeFinished (const juce::File& file)
{
    if (!file.getParentDirectory().createDirectory().wasOk())
        return false;
    juce::TemporaryFile temporary (file);
    static const char marker[] = "{\"guideVersion\":1}";
    return temporary.getFile().replaceWithData (marker, sizeof (marker) - 1)
           && temporary.overwriteTargetFileWithTemporary();
}

} // namespace setupGuide

namespace setupGuide
{
bool FirstRunCheck::shouldOpenGuide (bool showing, bool standalone, const juce::File& marker)
{
    if (checked || !showing || !standalone)
        return false;
    checked = true;
    return readGuideVersion (marker) <= 0;
}
} // namespace setupGuide
