#include "ui/library/SongBrowser.h"
#include "processor/Processor.h"
#include "tests/ui/LibraryTestKit.h"
#include "tests/ui/PixelColours.h"
#include "ui/library/LibrarySidebar.h"
#include "ui/library/SongNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace
{
using libraryTest::songs;
using songBrowser::Browser;

struct BrowserFixture : ::testing::Test
{
    BrowserFixture() { owner.setSize (1660, 1040); }

    std::unique_ptr<Browser> open (juce::Component* editor = nullptr)
    {
        return std::make_unique<Browser> (Browser::Context{ processor, songs(), state,
                                                            editor == nullptr ? &owner : editor,
                                                            [this] (int tone) { load (tone); } });
    }

    void load (int tone)
    {
        loaded.add (tone);
        processor.loadTone (tone);
    }

    static int indexOf (const Browser& b, Browser::Row row)
    {
        const auto& rows = b.visibleRows();
        const auto found = std::find (rows.begin(), rows.end(), row);
        return found == rows.end() ? -1 : static_cast<int> (found - rows.begin());
    }

    static Browser::Row selectedPair (Browser& b)
    {
        const int i = b.list.getSelectedRow();
        return i < 0 ? Browser::Row{ -1, -1 } : b.visibleRows()[static_cast<size_t> (i)];
    }

    static int viewY (Browser& b) { return b.list.getViewport()->getViewPositionY(); }

    // The colour of a list's vertical scroll-bar thumb as `root` paints it: the commonest colour
    // over the bar other than the list's own background (the background when no thumb is drawn).
    static juce::Colour thumbColour (juce::Component& root, juce::ListBox& list)
    {
        auto& bar = list.getVerticalScrollBar();
        EXPECT_TRUE (bar.isVisible()) << list.getTitle();
        const auto image =
            root.createComponentSnapshot (root.getLocalArea (&bar, bar.getLocalBounds()), true, 1.0f);
        const auto background = list.findColour (juce::ListBox::backgroundColourId);
        return pixelColours::commonest (pixelColours::counts (image, image.getBounds()), background,
                                        background);
    }

    libraryTest::Folder folder;
    FretprintProcessor processor{ folder.favourites() };
    FretprintEditor::SongBrowserState state;
    juce::Component owner;
    juce::Array<int> loaded;
};
} // namespace

// Opening on a tone of a multi-tone song expands that song and centres the tone's row; on a
// single-tone song it selects the song's header and expands nothing.
TEST_F (BrowserFixture, OpensOnTheCurrentTone)
{
    const int song = libraryTest::songWithTones (3);
    const auto& group = songs().tones[static_cast<size_t> (song)];
    processor.loadTone (group[1]);
    auto browser = open();
    EXPECT_FALSE (browser->restoredView());
    EXPECT_EQ (browser->expanded(), std::vector<int>{ song });
    const int i = indexOf (*browser, { song, group[1] });
    ASSERT_GE (i, 0);
    EXPECT_EQ (browser->list.getSelectedRow(), i);
    const int viewHeight = browser->list.getViewport()->getViewHeight();
    const int maxY = Browser::rowHeight * static_cast<int> (browser->visibleRows().size()) - viewHeight;
    EXPECT_EQ (viewY (*browser),
               std::clamp (Browser::rowHeight * i - (viewHeight - Browser::rowHeight) / 2, 0, maxY));
    // Every song has its header, and only the expanded song shows its tones.
    int headers = 0;
    for (const auto& [s, t] : browser->visibleRows())
    {
        headers += t < 0 ? 1 : 0;
        if (t >= 0)
        {
            EXPECT_EQ (s, song);
        }
    }
    EXPECT_EQ (headers, songs().size());
    int listed = 0;
    for (int t = 0; t < FretprintProcessor::toneCount(); ++t)
        listed += FretprintProcessor::toneListed (t) ? 1 : 0;
    EXPECT_EQ (browser->footerText(),
               juce::String (songs().size()) + " songs / " + juce::String (listed) + " tones");

    const int single = libraryTest::songWithTones (1);
    ASSERT_GE (single, 0);
    processor.loadTone (songs().tones[static_cast<size_t> (single)].front());
    browser = open();
    EXPECT_TRUE (browser->expanded().empty());
    EXPECT_EQ (selectedPair (*browser), Browser::Row (single, -1));
}

// The view is saved when the browser closes and comes back while the same tone plays; after
// another tone was loaded the default view shows.
TEST_F (BrowserFixture, RestoresItsPlaceForTheSameTone)
{
    const int song = libraryTest::songWithTones (2);
    const auto& group = songs().tones[static_cast<size_t> (song)];
    processor.loadTone (group[0]);

    auto browser = open();
    // Open a second multi-tone song through its header, as a click would.
    int other = -1;
    for (int s = 0; s < songs().size() && other < 0; ++s)
        if (s != song && songs().tones[static_cast<size_t> (s)].size() > 1)
            other = s;
    ASSERT_GE (other, 0);
    const int header = indexOf (*browser, { other, -1 });
    browser->listBoxItemClicked (header, { juce::Desktop::getInstance().getMainMouseSource(),
                                           {},
                                           {},
                                           1.0f,
                                           0.0f,
                                           0.0f,
                                           0.0f,
                                           0.0f,
                                           &owner,
                                           &owner,
                                           juce::Time(),
                                           {},
                                           juce::Time(),
                                           1,
                                           false });
    EXPECT_EQ (browser->expanded(), (std::vector<int>{ song, other }));
    EXPECT_EQ (selectedPair (*browser), Browser::Row (other, -1));
    EXPECT_TRUE (loaded.isEmpty());
    const int tone = songs().tones[static_cast<size_t> (other)][1];
    browser->list.selectRow (indexOf (*browser, { other, tone }));
    browser->list.getViewport()->setViewPosition (0, 2 * Browser::rowHeight);
    const int savedY = viewY (*browser);
    browser.reset();

    ASSERT_TRUE (state.valid);
    EXPECT_EQ (state.tone, group[0]);
    EXPECT_EQ (state.selectedRow, std::make_pair (other, tone));

    browser = open();
    EXPECT_TRUE (browser->restoredView());
    EXPECT_EQ (browser->expanded(), (std::vector<int>{ song, other }));
    EXPECT_EQ (selectedPair (*browser), Browser::Row (other, tone));
    EXPECT_EQ (viewY (*browser), savedY);
    browser.reset();

    // A search text and favourites mode come back too.
    browser = open();
    browser->search.setText ("zz no such tone zz", false);
    browser->favoritesButton.triggerClick();
    libraryTest::pump();
    browser.reset();
    browser = open();
    EXPECT_EQ (browser->search.getText(), juce::String ("zz no such tone zz"));
    EXPECT_TRUE (browser->favoritesButton.getToggleState());
    EXPECT_EQ (browser->footerText(), juce::String ("No matching favorites"));
    browser.reset();

    processor.loadTone (group[1]);
    browser = open();
    EXPECT_FALSE (browser->restoredView());
    EXPECT_TRUE (browser->search.getText().isEmpty());
    EXPECT_EQ (browser->expanded(), std::vector<int>{ song });
    EXPECT_EQ (selectedPair (*browser), Browser::Row (song, group[1]));
}

// The browser's search finds an artist's songs, and the same songs as the sidebar's filter for
// every artist of the catalogue: the headers of the songs whose label holds the artist (or one
// of whose tone names does), and nothing else.
TEST_F (BrowserFixture, ArtistSearchFindsTheSongsTheSidebarFinds)
{
    processor.loadTone (songs().tones[0].front());
    auto browser = open();
    FretprintEditor::CardButtonLook look;
    FretprintEditor::LibrarySidebar sidebar (processor, songs(), look);
    sidebar.setSize (480, 975);

    std::set<juce::String> artists;
    for (const auto& label : songs().labels)
        if (label.contains (" - "))
            artists.insert (label.upToFirstOccurrenceOf (" - ", false, false).trim());
    ASSERT_FALSE (artists.empty());

    bool someArtistOnlyInLabels = false;
    for (const auto& artist : artists)
    {
        SCOPED_TRACE (artist.toStdString());
        // Expected from the catalogue itself: every song whose artist or tone names hold the text.
        std::set<int> expected;
        bool inTitleOrTone = false;
        for (int s = 0; s < songs().size(); ++s)
        {
            const auto& label = songs().labels[s];
            const bool inTitle =
                toneLibrary::songTitle (launchPresentation::releaseName (label)).containsIgnoreCase (artist);
            bool found = label.containsIgnoreCase (artist) || inTitle;
            inTitleOrTone = inTitleOrTone || inTitle;
            for (const int t : songs().tones[static_cast<size_t> (s)])
            {
                const bool inTone = FretprintProcessor::displayToneName (t).containsIgnoreCase (artist);
                found = found || inTone;
                inTitleOrTone = inTitleOrTone || inTone;
            }
            if (found)
                expected.insert (s);
        }
        someArtistOnlyInLabels = someArtistOnlyInLabels || !inTitleOrTone;

        browser->search.setText (artist.toLowerCase(), true);
        sidebar.search.setText (artist.toUpperCase(), true);
        libraryTest::pump (5);
        std::set<int> inBrowser, inSidebar;
        for (const auto& [s, t] : browser->visibleRows())
            inBrowser.insert (s);
        for (const auto& [s, t] : sidebar.visibleRows())
            inSidebar.insert (s);
        EXPECT_FALSE (inBrowser.empty());
        EXPECT_EQ (inBrowser, expected);
        EXPECT_EQ (inSidebar, expected);
        EXPECT_TRUE (browser->loadButton.isEnabled());
    }
    // At least one artist is named by no title and no tone name, so only the artist part of the
    // labels can have found its songs.
    EXPECT_TRUE (someArtistOnlyInLabels);
}

// The browser searches titles and tone names too; unexpanded songs stand for their matching
// tones with their headers.
TEST_F (BrowserFixture, SearchesTitlesAndToneNames)
{
    processor.loadTone (songs().tones[0].front());
    auto browser = open();

    // Nothing matches: no rows, the empty footer, no load.
    browser->search.setText ("no such song or sound at all", true);
    libraryTest::pump();
    EXPECT_TRUE (browser->visibleRows().empty());
    EXPECT_EQ (browser->footerText(), juce::String ("No tones found"));
    EXPECT_FALSE (browser->loadButton.isEnabled());

    // A song's title, in other case: its header (and only matching songs' headers).
    const int song = libraryTest::songWithTones (3);
    const auto title = toneLibrary::songTitle (launchPresentation::releaseName (songs().labels[song]));
    browser->search.setText (title.toUpperCase(), true);
    libraryTest::pump();
    EXPECT_GE (indexOf (*browser, { song, -1 }), 0);
    int tones = 0;
    std::set<int> shownSongs;
    for (int s = 0; s < songs().size(); ++s)
        for (const int t : songs().tones[static_cast<size_t> (s)])
            if ((songs().labels[s] + " " + FretprintProcessor::displayToneName (t))
                    .containsIgnoreCase (title))
            {
                ++tones;
                shownSongs.insert (s);
            }
    EXPECT_EQ (browser->footerText(), juce::String (static_cast<int> (shownSongs.size())) + " songs / "
                                          + juce::String (tones) + " tones");
    for (const auto& [s, t] : browser->visibleRows())
        EXPECT_TRUE (shownSongs.count (s) == 1);
}

// Favourites mode lists favourite tones without headers; a star keeps the selection; the last
// favourite gone shows the empty-favourites line.
TEST_F (BrowserFixture, FavouritesAndStars)
{
    const int song = libraryTest::songWithTones (2);
    const auto& group = songs().tones[static_cast<size_t> (song)];
    processor.loadTone (group[0]);
    ASSERT_TRUE (processor.setToneFavorite (group[0], true));
    ASSERT_TRUE (processor.setToneFavorite (group[1], true));

    auto browser = open();
    browser->favoritesButton.triggerClick();
    libraryTest::pump();
    ASSERT_EQ (browser->visibleRows().size(), 2u);
    for (const auto& [s, t] : browser->visibleRows())
        EXPECT_EQ (s, song);
    EXPECT_TRUE (browser->getNameForRow (0).endsWith (
        " / " + toneLibrary::songTitle (launchPresentation::releaseName (songs().labels[song]))));

    browser->list.selectRow (1);
    auto* row = dynamic_cast<Browser::StarRow*> (browser->list.getComponentForRowNumber (0));
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->star.getButtonText(), juce::String::charToString (0x2605));
    EXPECT_TRUE (row->star.getTooltip().startsWith ("Remove "));
    const auto kept = selectedPair (*browser);
    row->star.triggerClick();
    libraryTest::pump();
    EXPECT_FALSE (processor.toneIsFavorite (group[0]));
    ASSERT_EQ (browser->visibleRows().size(), 1u);
    EXPECT_EQ (selectedPair (*browser), kept);

    row = dynamic_cast<Browser::StarRow*> (browser->list.getComponentForRowNumber (0));
    ASSERT_NE (row, nullptr);
    row->star.triggerClick();
    libraryTest::pump();
    EXPECT_TRUE (browser->visibleRows().empty());
    EXPECT_EQ (browser->footerText(), juce::String ("Star a tone to save it here"));
}

// Choosing a tone loads it (even when current) and closes the call-out; the browser does not
// open during a learn or in custom amp mode.
TEST_F (BrowserFixture, ShowChooseAndDismiss)
{
    owner.setVisible (true);
    const int song = libraryTest::songWithTones (2);
    const auto& group = songs().tones[static_cast<size_t> (song)];
    processor.loadTone (group[0]);

    processor.learnState.store (FretprintProcessor::learnCapturing);
    EXPECT_EQ (songBrowser::show ({ processor, songs(), state, &owner, {} }, owner, { 10, 10, 100, 30 }),
               nullptr);
    processor.learnState.store (FretprintProcessor::learnIdle);
    processor.ampMode.store (true);
    EXPECT_EQ (songBrowser::show ({ processor, songs(), state, &owner, {} }, owner, { 10, 10, 100, 30 }),
               nullptr);
    processor.ampMode.store (false);

    auto* browser = songBrowser::show ({ processor, songs(), state, &owner, [this] (int t) { load (t); } },
                                       owner, { 10, 10, 100, 30 });
    ASSERT_NE (browser, nullptr);
    juce::Component::SafePointer<juce::Component> safe (browser);
    EXPECT_EQ (selectedPair (*browser), Browser::Row (song, group[0]));
    browser->list.selectRow (indexOf (*browser, { song, group[1] }));
    browser->loadButton.triggerClick();
    libraryTest::pump (200);
    EXPECT_EQ (loaded, juce::Array<int>{ group[1] });
    EXPECT_EQ (processor.currentTone.load(), group[1]);
    EXPECT_EQ (safe.getComponent(), nullptr); // the box deleted itself and the browser
    ASSERT_TRUE (state.valid);
    EXPECT_EQ (state.tone, group[1]); // saved for the tone now playing
}

// Once the editor is gone the browser neither loads nor writes the editor's saved view.
TEST_F (BrowserFixture, DoesNothingOnceTheEditorIsGone)
{
    auto editor = std::make_unique<juce::Component>();
    auto browser = open (editor.get());
    ASSERT_GE (browser->list.getSelectedRow(), 0);
    editor.reset();
    browser->choose();
    browser->filter (false);
    browser.reset();
    EXPECT_TRUE (loaded.isEmpty());
    EXPECT_FALSE (state.valid);
}

// The browser's list scrolls with the thumb the sidebar's list has, in the library's colours and
// not the framework's own blue.
TEST_F (BrowserFixture, ScrollBarTakesTheSidebarsColours)
{
    auto browser = open();
    FretprintEditor::CardButtonLook look;
    FretprintEditor::LibrarySidebar sidebar (processor, songs(), look);
    sidebar.setSize (480, 975);
    sidebar.refresh (true); // the songs, as the editor's first tick fills them in

    const auto sidebarThumb = thumbColour (sidebar, sidebar.list);
    const auto browserThumb = thumbColour (*browser, browser->list);
    EXPECT_NE (sidebarThumb, sidebar.list.findColour (juce::ListBox::backgroundColourId)) << "no thumb drawn";
    EXPECT_EQ (browserThumb, sidebarThumb)
        << browserThumb.toDisplayString (false) << " against " << sidebarThumb.toDisplayString (false);
}
