#include "platform/SettingsFile.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/XmlText.h"

#include <cerrno>
#include <sys/stat.h>

namespace strumvalePlatform
{
namespace
{
// Whether some element follows text inside its parent. The framework reads a value that holds
// XML by writing it out on one line, but it indents an element that follows text as if writing
// several lines, and breaking a long attribute list there reads a null pointer: its loader would
// crash at every start. The depth is bounded by the check, so the recursion is too.
bool mixesTextAndElements (const juce::XmlElement& element)
{
    bool textSeen = false;
    for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
            textSeen = true;
        else if (textSeen || mixesTextAndElements (*child))
            return true;
    }
    return false;
}

// Why the file cannot be used, or an empty string.
juce::String problemWith (const juce::File& file)
{
    juce::String error;
    readCheckedSettingsDocument (file, error);
    return error;
}
} // namespace

std::unique_ptr<juce::XmlElement> readCheckedSettingsDocument (const juce::File& file, juce::String& error)
{
    juce::String text;
    if (!fpAudio::readBoundedTextFile (file, maxSettingsFileBytes, text, error))
        return nullptr;
    return parseCheckedSettings (text, error);
}

std::unique_ptr<juce::XmlElement> parseCheckedSettings (const juce::String& text, juce::String& error)
{
    auto root = fpAudio::parseBoundedXml (text, error, maxSettingsFileBytes, maxSettingsFileDepth);
    if (root == nullptr)
        return nullptr;
    if (!root->hasTagName ("PROPERTIES"))
    {
        error = "The file holds <" + root->getTagName() + "> instead of settings.";
        return nullptr;
    }
    if (mixesTextAndElements (*root))
    {
        error = "The file holds text mixed with elements, which no settings file has.";
        return nullptr;
    }
    return root;
}

void readSettingsValues (const juce::XmlElement& document, juce::PropertySet& into)
{
    for (auto* e : document.getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = e->getStringAttribute ("name");
        if (name.isEmpty())
            continue;
        if (auto* child = e->getFirstChildElement())
            into.setValue (name,
                           child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            into.setValue (name, e->getStringAttribute ("val"));
    }
}

bool readCheckedSettings (const juce::File& file, juce::PropertySet& into, juce::String& error)
{
    const auto document = readCheckedSettingsDocument (file, error);
    if (document == nullptr)
        return false;
    readSettingsValues (*document, into);
    return true;
}

juce::File freeAsideFile (const juce::File& file)
{
    auto aside = file.getSiblingFile (file.getFileName() + ".bad");
    if (aside.exists() || aside.isSymbolicLink())
        aside = aside.getNonexistentSibling (true);
    return aside;
}

SettingsFileCheck setAsideUnreadableSettingsFile (const juce::File& file)
{
    SettingsFileCheck check;
    // lstat: a dangling link is something in the way too.
    struct stat info
    {
    };
    if (file == juce::File() || ::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return check;
    const auto problem = asClause (problemWith (file));
    if (problem.isEmpty())
        return check;

    const auto aside = freeAsideFile (file);
    const bool moved =
        ::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) == 0;
    const bool goneMeanwhile = !moved && errno == ENOENT
                               && ::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 && errno == ENOENT;
    if (moved)
    {
        check.movedTo = aside;
        check.notice.line = "The settings file could not be read, so default settings and the default "
                            "sound are in use (a copy was kept).";
        check.notice.detail = "The settings file could not be read (" + problem
                              + "), so Strumvale started with default settings and its default sound; "
                                "the old file was kept as \""
                              + aside.getFullPathName() + "\".";
    }
    else
    {
        check.usable = false;
        check.notice.line = "The settings file could not be read, so default settings and the default "
                            "sound are in use (not saved this time).";
        // Moved away between the check and the rename: another instance starting at the same
        // moment set it aside first (or it was removed), so nothing is left here to keep.
        const auto what = goneMeanwhile
                              ? ") and was moved away meanwhile (another Strumvale starting at the same "
                                "moment sets it aside as a \".bad\" copy)"
                              : ") or moved aside";
        check.notice.detail = "The settings file \"" + file.getFullPathName() + "\" could not be read ("
                              + problem + what
                              + ", so Strumvale started with default settings and its default sound and "
                                "will not save them this time.";
    }
    return check;
}

} // namespace strumvalePlatform
