#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// A fresh, empty HOME for the object's life, with XDG_CONFIG_HOME unset so that the settings
// file, presets and favourites the code under test writes are under it. Both variables are put
// back, and the folder deleted, when it goes.
namespace testHome
{
class TemporaryHome
{
public:
    TemporaryHome()
    {
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    ~TemporaryHome()
    {
        setenv ("HOME", savedHome.toRawUTF8(), 1);
        if (savedXdg.isNotEmpty())
            setenv ("XDG_CONFIG_HOME", savedXdg.toRawUTF8(), 1);
        folder.getFile().deleteRecursively();
    }

    // The HOME folder.
    juce::File directory() const { return home; }

    // Moves HOME to a new, empty folder inside this one whose path is exactly `characters` long,
    // for what a long home folder does to the sentences that name files under it. The new
    // folder's name is what the length asks beyond this one's path, at most 255 characters.
    void lengthenTo (int characters)
    {
        const auto base = folder.getFile().getFullPathName() + "/";
        jassert (characters > base.length() && characters - base.length() <= 255);
        home = juce::File (base + juce::String::repeatedString ("h", characters - base.length()));
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

private:
    const juce::String savedHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    const juce::String savedXdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    juce::TemporaryFile folder;
    juce::File home = folder.getFile();

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
} // namespace testHome
