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
        folder.getFile().createDirectory();
        setenv ("HOME", folder.getFile().getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    ~TemporaryHome()
    {
        setenv ("HOME", savedHome.toRawUTF8(), 1);
        if (savedXdg.isNotEmpty())
            setenv ("XDG_CONFIG_HOME", savedXdg.toRawUTF8(), 1);
        folder.getFile().deleteRecursively();
    }

    juce::File directory() const { return folder.getFile(); }

private:
    const juce::String savedHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    const juce::String savedXdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    juce::TemporaryFile folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
} // namespace testHome
