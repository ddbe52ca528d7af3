#pragma once

#include <juce_core/juce_core.h>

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
    bool usable = true;  // the framework may load (and later save) the file
    juce::String notice; // one sentence for the user, empty when the file was fine or absent
    juce::File movedTo;  // where an unreadable file was set aside, or none
};

// Whether `file` is absent or a readable settings document: a regular file of at most
// maxSettingsFileBytes of UTF-8 holding well-formed XML whose root is <PROPERTIES>, nesting at
// most maxSettingsFileDepth levels, with no document type or custom entities. Anything else is
// renamed to "<name>.bad" beside it (a free variant of that name when one is taken; never
// deleted), so the program starts with defaults; when it cannot be moved, it is not to be used
// at all this run.
SettingsFileCheck setAsideUnreadableSettingsFile (const juce::File& file);

} // namespace strumvalePlatform
