/*
 * Reads and writes the small JSON marker that decides whether the setup guide opens by itself. A
 * missing or unusable marker reads as version 0, so trouble with the file leads to the guide
 * opening, not to an error, and a failed write comes back as a reason text for the status line.
 */
#include "ui/setup/SetupFile.h"

#include "engine/core/BoundedFile.h"
#include "platform/ApplicationData.h"
#include "platform/CheckedFileWriter.h"

#include <cmath>
#include <limits>

namespace setupGuide
{

juce::File defaultFile()
{
    return strumvalePlatform::applicationDataFolder().getChildFile ("Strumvale").getChildFile ("setup.json");
}

int guideVersionOf (const juce::var& document)
{
    const auto version = document.getProperty ("guideVersion", {});
    if (!(version.isInt() || version.isInt64() || version.isDouble()))
        return 0;
    // Held within int's range before the cast (a double outside it would make the cast
    // undefined); a fraction is cut toward zero.
    const auto v = static_cast<double> (version);
    // NaN would pass through jlimit unchanged, because its comparisons are all false, and so reach
    // the cast.
    if (!std::isfinite (v))
        return 0;
    // For example, 1.9 gives 1 and 1e12 gives 2147483647.
    return static_cast<int> (
        juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), v));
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
    return guideVersionOf (parsed);
}

juce::String FinishRecord::statusWithLearn (const juce::String& instruction) const
{
    if (!failed())
        return instruction;
    const auto note = "The finished setup guide could not be recorded (" + reason
                      + "), so it opens again at the next start.";
    return instruction.isEmpty() ? note : instruction + " " + note;
}

FinishRecord writeFinished (const juce::File& file)
{
    FinishRecord record;
    if (const auto folder = file.getParentDirectory().createDirectory(); folder.failed())
        record.reason = folder.getErrorMessage();
    else
    {
        // sizeof counts the literal's terminating zero as well, 19 in all; taking one off keeps
        // that zero out of the file.
        static const char marker[] = "{\"guideVersion\":1}";
        record.reason = strumvalePlatform::writeFileChecked (file, marker, sizeof (marker) - 1).reason;
    }
    return record;
}

} // namespace setupGuide

namespace setupGuide
{
bool FirstRunCheck::shouldOpenGuide (bool showing, bool standalone, const juce::File& marker)
{
    if (checked || !showing || !standalone)
        return false;
    // Set before the marker is read, so the file is looked at once per object, whatever it holds.
    // Calls made while hidden or hosted return above and leave the check open.
    checked = true;
    return readGuideVersion (marker) <= 0;
}
} // namespace setupGuide
