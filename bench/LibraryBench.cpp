#include "bench/Bench.h"
#include "processor/Processor.h"
#include "ui/library/LibrarySidebar.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace bench
{
// The library sidebar's rebuild after a typed word: every song's tones matched against the
// word, the rows ordered and the current tone's row found, over all 231 tones.
void groupLibrary()
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::TemporaryFile favourites;
    FretprintProcessor processor (favourites.getFile());
    const auto songs = toneLibrary::SongList::fromCatalogue();
    FretprintEditor::CardButtonLook look;
    FretprintEditor::LibrarySidebar sidebar (processor, songs, look);
    sidebar.setSize (480, 975);
    sidebar.refresh (true);

    const char* words[] = { "lead", "rhythm", "clean", "skyline", "zzz" };
    int next = 0;
    const double seconds = medianCpuSeconds (31,
                                             [&]
                                             {
                                                 sidebar.search.setText (words[next++ % 5], false);
                                                 sidebar.rebuild (false);
                                             });
    printMilliseconds ("sidebar-filter", seconds * 1000.0);
}
} // namespace bench
