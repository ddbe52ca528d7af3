#include "tools/snaplibrary/Snapshots.h"

#include "processor/Processor.h"
#include "ui/library/LibrarySidebar.h"
#include "ui/library/SongBrowser.h"

namespace snapshots
{

bool write (juce::Component& component, const juce::File& folder, const juce::String& name)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
    }
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

namespace
{
void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

int sidebarSnapshots (FretprintProcessor& processor, const toneLibrary::SongList& songs,
                      const juce::File& folder)
{
    int written = 0;
    FretprintEditor::CardButtonLook look;
    FretprintEditor::LibrarySidebar sidebar (processor, songs, look);
    sidebar.setSize (480, 975);
    sidebar.setVisible (true);
    sidebar.refresh (true);
    written += write (sidebar, folder, "sidebar-all") ? 1 : 0;

    sidebar.search.setText ("lead", false);
    sidebar.rebuild (true);
    written += write (sidebar, folder, "sidebar-filtered-lead") ? 1 : 0;

    sidebar.search.setText ("", false);
    sidebar.favoritesButton.triggerClick();
    pump();
    sidebar.refresh (true);
    written += write (sidebar, folder, "sidebar-favorites") ? 1 : 0;

    sidebar.search.setText ("no such song", false);
    sidebar.allButton.triggerClick();
    pump();
    written += write (sidebar, folder, "sidebar-no-match") ? 1 : 0;
    return written;
}

int browserSnapshots (FretprintProcessor& processor, const toneLibrary::SongList& songs,
                      const juce::File& folder)
{
    int written = 0;
    FretprintEditor::SongBrowserState state;
    juce::Component owner;
    const songBrowser::Browser::Context context{ processor, songs, state, &owner, {} };
    {
        songBrowser::Browser browser (context);
        written += write (browser, folder, "browser-current-song") ? 1 : 0;
    }
    {
        songBrowser::Browser browser (context);
        browser.search.setText ("lead", false);
        browser.filter (false);
        written += write (browser, folder, "browser-search-lead") ? 1 : 0;
    }
    {
        songBrowser::Browser browser (context);
        browser.search.setText ("", false);
        browser.favoritesButton.triggerClick();
        pump();
        written += write (browser, folder, "browser-favorites") ? 1 : 0;
    }
    return written;
}
} // namespace

int writeAll (FretprintProcessor& processor, const juce::File& folder)
{
    const auto songs = toneLibrary::SongList::fromCatalogue();
    // A few favourites and a current tone in a song with several parts.
    int multi = 0;
    for (int s = 0; s < songs.size(); ++s)
        if (songs.tones[static_cast<size_t> (s)].size() >= 3)
        {
            multi = s;
            break;
        }
    const auto& group = songs.tones[static_cast<size_t> (multi)];
    processor.currentTone.store (group[1]);
    processor.setToneFavorite (group[0], true);
    processor.setToneFavorite (group[1], true);
    processor.setToneFavorite (songs.tones.back().front(), true);

    int written = sidebarSnapshots (processor, songs, folder);
    written += browserSnapshots (processor, songs, folder);
    return written;
}

} // namespace snapshots
