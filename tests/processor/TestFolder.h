#pragma once

#include <juce_core/juce_core.h>

// A temporary folder for one test's files (favourites, presets), removed with everything in it
// when the test ends.
namespace processorTest
{
struct Folder
{
    juce::TemporaryFile folder;
    Folder() { folder.getFile().createDirectory(); }
    ~Folder() { folder.getFile().deleteRecursively(); }
    juce::File root() const { return folder.getFile(); }
    juce::File favourites() const { return root().getChildFile ("favorites.json"); }
    juce::File presets() const { return root().getChildFile ("Presets"); }
};
} // namespace processorTest
