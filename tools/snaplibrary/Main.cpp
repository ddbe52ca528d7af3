// svsnaplibrary OUT_DIR: writes PNG snapshots of the library sidebar, the song browser, the setup
// guide and the account card at design scale, for review by eye. Uses a throw-away favourites
// file, so the user's own files are never touched.
#include "processor/Processor.h"
#include "tools/snaplibrary/Snapshots.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: svsnaplibrary OUT_DIR\n");
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::File out =
        juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (!out.createDirectory())
    {
        std::fprintf (stderr, "svsnaplibrary: cannot create %s\n", out.getFullPathName().toRawUTF8());
        return 1;
    }
    juce::TemporaryFile favourites;
    FretprintProcessor processor (favourites.getFile());
    const int written = snapshots::writeAll (processor, out);
    std::printf ("%d snapshots in %s\n", written, out.getFullPathName().toRawUTF8());
    return written > 0 ? 0 : 1;
}
