#include "processor/Favorites.h"

#include "engine/core/BoundedFile.h"
#include "platform/ApplicationData.h"
#include "platform/CheckedFileWriter.h"
#include "platform/UserNotice.h"

namespace toneLibrary
{
namespace
{
constexpr int lockWaitMs = 1000;

// The file is tiny; anything far larger is not ours.
constexpr std::size_t maxFileBytes = 1u << 20;

const char* const unreadableMessage = "Could not read favorites; the existing file has not been changed.";
const char* const invalidEntryMessage = "Invalid favorite entry; the existing file has not been changed.";
const char* const lockedMessage = "Favorites are being saved by another Strumvale window. Try again.";
const char* const folderMessage = "Could not create the favorites folder.";

bool isNumber (const juce::var& v)
{
    return v.isInt() || v.isInt64() || v.isDouble();
}
} // namespace

Favorites::Favorites (const juce::File& favouritesFile)
    : file (favouritesFile == juce::File() ? defaultFile() : favouritesFile)
{
    refresh();
}

juce::File Favorites::defaultFile()
{
    return strumvalePlatform::applicationDataFolder()
        .getChildFile ("Strumvale")
        .getChildFile ("favorites.json");
}

juce::String Favorites::lockName (const juce::File& target)
{
    return "StrumvaleFavorites-" + juce::String::toHexString (target.getFullPathName().hashCode64());
}

juce::String Favorites::lastErrorAndFile() const
{
    return lastError + " The favorites file is \"" + file.getFullPathName() + "\".";
}

bool Favorites::refresh()
{
    juce::StringArray fresh;
    if (!read (fresh))
        return false;
    ids = fresh;
    lastError.clear();
    return true;
}

bool Favorites::read (juce::StringArray& into)
{
    into.clear();
    if (!file.exists())
        return true;

    // A folder, device or FIFO in the file's place, an oversized or deeply nested file: refused
    // before anything is parsed, and never overwritten.
    juce::String why;
    const auto root = fpAudio::readBoundedJsonFile (file, why, maxFileBytes);
    const auto version = root.getProperty ("version", {});
    const auto* tones = root.getProperty ("tones", {}).getArray();
    // Compared as a double: a cast of a huge or fractional value to int would be undefined or
    // would truncate 1.5 to 1.
    if (!root.isObject() || !isNumber (version) || static_cast<double> (version) != 1.0 || tones == nullptr)
    {
        lastError = unreadableMessage;
        return false;
    }

    for (const auto& entry : *tones)
    {
        if (!entry.isString() || entry.toString().isEmpty())
        {
            into.clear();
            lastError = invalidEntryMessage;
            return false;
        }
        into.addIfNotAlreadyThere (entry.toString());
    }
    return true;
}

bool Favorites::set (const juce::String& id, bool favourite)
{
    if (id.isEmpty())
        return false;

    juce::InterProcessLock lock (lockName (file));
    if (!lock.enter (lockWaitMs))
    {
        lastError = lockedMessage;
        return false;
    }
    // Released on every path below.
    struct Release
    {
        juce::InterProcessLock& held;
        ~Release() { held.exit(); }
    } release{ lock };

    juce::StringArray list;
    if (!read (list))
        return false;
    if (favourite)
        list.addIfNotAlreadyThere (id);
    else
        list.removeString (id);
    list.sort (false);

    juce::Array<juce::var> tones;
    for (const auto& t : list)
        tones.add (t);
    auto* object = new juce::DynamicObject();
    object->setProperty ("version", 1);
    object->setProperty ("tones", tones);
    const juce::var document (object);

    if (file.getParentDirectory().createDirectory().failed())
    {
        lastError = folderMessage;
        return false;
    }

    // Written beside the target, then moved over it, so a reader never sees half a file.
    const auto text = juce::JSON::toString (document, true, 15) + "\r\n";
    if (const auto written = strumvalePlatform::writeFileChecked (file, text); !written.succeeded())
    {
        // No path here: the sentence goes to the status line, which a long home folder would
        // overrun; lastErrorAndFile names the file.
        lastError = "Could not save favorites (" + strumvalePlatform::asClause (written.reason)
                    + "); the existing file has not been changed.";
        return false;
    }

    ids = list;
    lastError.clear();
    return true;
}

} // namespace toneLibrary
