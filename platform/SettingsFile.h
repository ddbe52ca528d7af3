#pragma once

#include "platform/UserNotice.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The program's settings file is checked before the framework loads it: JUCE's XML parser
// recurses once per nested element and its loader reads whatever the path holds, so a damaged
// file could crash every start or hang it (a FIFO).
namespace strumvalePlatform
{

// Largest settings file read (the saved state inside it is a few hundred kilobytes at most).
constexpr std::size_t maxSettingsFileBytes = 16u << 20;
// Deepest element nesting accepted (the program's own file nests about five levels).
constexpr int maxSettingsFileDepth = 32;

// What the check found and did.
struct SettingsFileCheck
{
    bool usable = true; // the framework may load (and later save) the file
    UserNotice notice;  // what to tell the user, empty when the file was fine or absent
    juce::File movedTo; // where an unreadable file was set aside, or none
};

// The name beside `file` under which a copy of it that cannot be used is kept: "<name>.bad", or
// a free variant of it ("<name>(2).bad") when that is taken.
juce::File freeAsideFile (const juce::File& file);

// Whether `file` is absent or a readable settings document: a regular file of at most
// maxSettingsFileBytes of UTF-8 holding well-formed XML whose root is <PROPERTIES>, nesting at
// most maxSettingsFileDepth levels, with no document type or custom entities. Anything else is
// renamed to "<name>.bad" beside it (a free variant of that name when one is taken; never
// deleted), so the program starts with defaults; when it cannot be moved, it is not to be used
// at all this run.
SettingsFileCheck setAsideUnreadableSettingsFile (const juce::File& file);

// The settings document in `file` read through the check above: the root element, or null with
// `error` saying why the file is unusable (an absent file is unusable here too).
std::unique_ptr<juce::XmlElement> readCheckedSettingsDocument (const juce::File& file, juce::String& error);

// The same check of text already read: bounded XML whose root is <PROPERTIES>, holding no text
// mixed with elements (which the framework's loader cannot write out).
std::unique_ptr<juce::XmlElement> parseCheckedSettings (const juce::String& text, juce::String& error);

// The values of a checked settings document, read the way the framework's properties file reads
// them: each <VALUE> with a non-empty "name" gives its "val" attribute, or its first child
// element as one line of XML.
void readSettingsValues (const juce::XmlElement& document, juce::PropertySet& into);

// readCheckedSettingsDocument, then readSettingsValues. Never opens the file through the
// framework's loader, so anything in any mode may read settings this way. False (with `into`
// untouched) when the file is absent or unusable.
bool readCheckedSettings (const juce::File& file, juce::PropertySet& into, juce::String& error);

} // namespace strumvalePlatform
