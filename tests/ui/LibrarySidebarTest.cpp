#include "ui/library/LibrarySidebar.h"
#include "processor/Processor.h"
#include "tests/ui/LibraryTestKit.h"
#include "ui/LookProperties.h"
#include "ui/library/SongNames.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using libraryTest::songs;
using Sidebar = FretprintEditor::LibrarySidebar;

juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value == nullptr ? juce::String() : juce::String::fromUTF8 (value);
}

// A sidebar at its place's size on a real processor with its own favourites file.
struct SidebarFixture : ::testing::Test
{
    explicit SidebarFixture (const juce::File& favourites = {})
        : processor (favourites == juce::File() ? folder.favourites() : favourites)
    {
        sidebar.setSize (480, 975);
        sidebar.setVisible (true);
        sidebar.onSelectTone = [this] (int tone)
        {
            selected.add (tone);
            processor.loadTone (tone);
        };
    }

    // The point of a row's title or star, in the sidebar's coordinates.
    juce::Point<int> rowPoint (int row, bool star)
    {
        sidebar.list.scrollToEnsureRowIsOnscreen (row);
        const auto r = sidebar.list.getRowPosition (row, true);
        const int x = star ? r.getRight() - 20 : r.getX() + 120;
        return sidebar.list.getBounds().getTopLeft() + juce::Point<int> (x, r.getCentreY());
    }

    void clickRow (int row, bool star) { libraryTest::clickAt (sidebar, rowPoint (row, star)); }

    int rowOfSong (int song) const
    {
        const auto& rows = sidebar.visibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].first == song)
                return static_cast<int> (i);
        return -1;
    }

    libraryTest::Folder folder;
    FretprintProcessor processor;
    FretprintEditor::CardButtonLook look;
    Sidebar sidebar{ processor, songs(), look };
    juce::Array<int> selected;
};
} // namespace

// All-tones mode: one row per song, in title order, each standing for its song's first tone.
TEST_F (SidebarFixture, AllTonesListsEverySongInTitleOrder)
{
    sidebar.refresh (true);
    const auto& rows = sidebar.visibleRows();
    ASSERT_EQ (static_cast<int> (rows.size()), songs().size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ (rows[i].second, songs().tones[static_cast<size_t> (rows[i].first)].front());
        if (i > 0)
        {
            EXPECT_FALSE (
                toneLibrary::songLess (songs().labels[rows[i].first], songs().labels[rows[i - 1].first]))
                << songs().labels[rows[i - 1].first] << " before " << songs().labels[rows[i].first];
        }
    }
    // The current tone's song is selected.
    const int current = processor.currentTone.load();
    ASSERT_GE (sidebar.list.getSelectedRow(), 0);
    EXPECT_EQ (rows[static_cast<size_t> (sidebar.list.getSelectedRow())].first,
               songs().songIndexForTone (current));
    EXPECT_EQ (sidebar.allButton.getToggleState(), true);
    EXPECT_EQ (sidebar.favoritesButton.getToggleState(), false);
}

// The search matches the whole label (artists too) and the tone names, ignoring case; a row
// stands for the first tone of its song that matches.
TEST_F (SidebarFixture, SearchMatchesLabelsAndToneNames)
{
    const int song = libraryTest::songWithTones (3);
    ASSERT_GE (song, 0);
    const auto& group = songs().tones[static_cast<size_t> (song)];
    const auto& label = songs().labels[song];

    struct Case
    {
        juce::String query;
        int expectedTone; // the tone the song's row carries; -1: the song has no row
    };
    // A tone name of the song that its first tone's name does not contain.
    juce::String laterName;
    int laterTone = -1;
    for (size_t i = 1; i < group.size() && laterTone < 0; ++i)
        if (!FretprintProcessor::displayToneName (group[0]).containsIgnoreCase (
                FretprintProcessor::displayToneName (group[i]))
            && !label.containsIgnoreCase (FretprintProcessor::displayToneName (group[i])))
        {
            laterName = FretprintProcessor::displayToneName (group[i]);
            laterTone = group[i];
        }
    ASSERT_GE (laterTone, 0);

    const Case cases[] = {
        { label.toUpperCase(), group[0] },
        { "  " + label.toLowerCase() + "  ", group[0] },
        { laterName.toLowerCase(), laterTone },
        { "no such song or sound at all", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.query);
        sidebar.search.setText (c.query, true);
        libraryTest::pump();
        const int row = rowOfSong (song);
        if (c.expectedTone < 0)
        {
            EXPECT_EQ (row, -1);
            continue;
        }
        ASSERT_GE (row, 0);
        EXPECT_EQ (sidebar.visibleRows()[static_cast<size_t> (row)].second, c.expectedTone);
        // Every row shown holds the query in its label or one of its song's tone names.
        for (const auto& [s, t] : sidebar.visibleRows())
            EXPECT_TRUE ((songs().labels[s] + " " + FretprintProcessor::displayToneName (t))
                             .containsIgnoreCase (c.query.trim()));
    }
    sidebar.search.setText ("", true);
    libraryTest::pump();
    EXPECT_EQ (static_cast<int> (sidebar.visibleRows().size()), songs().size());

    // The artist part of a label finds its song in the sidebar.
    const auto artist = label.upToFirstOccurrenceOf (" - ", false, false);
    if (artist != label)
    {
        sidebar.search.setText (artist, true);
        libraryTest::pump();
        EXPECT_GE (rowOfSong (song), 0);
    }
}

// Rows, choices and stars through real clicks on the list: the playing song's row does nothing in
// song mode, another row selects its tone, the star toggles the favourite in the file.
TEST_F (SidebarFixture, ClicksChooseRowsAndToggleStars)
{
    const int song = libraryTest::songWithTones (2);
    ASSERT_GE (song, 0);
    const auto& group = songs().tones[static_cast<size_t> (song)];
    processor.loadTone (group[1]);
    sidebar.refresh (true);

    const int playingRow = rowOfSong (song);
    ASSERT_GE (playingRow, 0);
    EXPECT_EQ (sidebar.list.getSelectedRow(), playingRow);
    clickRow (playingRow, false);
    EXPECT_TRUE (selected.isEmpty());

    const int otherRow = playingRow == 0 ? 1 : 0;
    clickRow (otherRow, false);
    ASSERT_EQ (selected.size(), 1);
    EXPECT_EQ (selected[0], sidebar.visibleRows()[static_cast<size_t> (otherRow)].second);
    EXPECT_EQ (processor.currentTone.load(), selected[0]);
    processor.loadTone (group[1]);
    sidebar.refresh (false);

    // In custom amp mode the playing song's row returns to its first tone.
    ASSERT_TRUE (processor.setAmpMode (true));
    clickRow (playingRow, false);
    ASSERT_EQ (selected.size(), 2);
    EXPECT_EQ (selected[1], group[0]);
    ASSERT_TRUE (processor.setAmpMode (false));
    processor.loadTone (group[1]);
    sidebar.refresh (false);

    // The star of the playing song's row stands for the playing tone, not the row's first.
    clickRow (playingRow, true);
    EXPECT_TRUE (processor.toneIsFavorite (group[1]));
    EXPECT_FALSE (processor.toneIsFavorite (group[0]));
    EXPECT_EQ (selected.size(), 2);
    toneLibrary::Favorites onDisk (folder.favourites());
    EXPECT_TRUE (onDisk.ids.contains (FretprintProcessor::toneFavoriteId (group[1])));
    EXPECT_EQ (sidebar.favoritesButton.getProperties()[lookProperty::studioCaption].toString(),
               juce::String::charToString (0x2605) + " Favorites  1");

    // Favourites mode: one row per favourite tone.
    sidebar.favoritesButton.triggerClick();
    libraryTest::pump();
    ASSERT_TRUE (sidebar.showsFavoritesOnly());
    ASSERT_EQ (sidebar.visibleRows().size(), 1u);
    EXPECT_EQ (sidebar.visibleRows()[0], std::make_pair (song, group[1]));
    EXPECT_EQ (sidebar.getNameForRow (0),
               songs().labels[song] + " / " + FretprintProcessor::displayToneName (group[1]));

    // Its star removes it again; the list empties.
    clickRow (0, true);
    EXPECT_FALSE (processor.toneIsFavorite (group[1]));
    EXPECT_TRUE (sidebar.visibleRows().empty());

    // While a learn runs, rows, stars and the return key do nothing and the list is disabled.
    sidebar.allButton.triggerClick();
    libraryTest::pump();
    processor.learnState.store (FretprintProcessor::learnCapturing);
    sidebar.refresh (false);
    EXPECT_FALSE (sidebar.list.isEnabled());
    sidebar.choose (otherRow);
    sidebar.returnKeyPressed (otherRow);
    clickRow (otherRow, true);
    EXPECT_EQ (selected.size(), 2);
    EXPECT_FALSE (processor.toneIsFavorite (sidebar.visibleRows()[static_cast<size_t> (otherRow)].second));
    processor.learnState.store (FretprintProcessor::learnIdle);
}

// A tone loaded elsewhere moves the selection on the next refresh.
TEST_F (SidebarFixture, FollowsTheCurrentTone)
{
    sidebar.refresh (true);
    const int song = libraryTest::songWithTones (2);
    processor.loadTone (songs().tones[static_cast<size_t> (song)].back());
    sidebar.refresh (false);
    EXPECT_EQ (sidebar.list.getSelectedRow(), rowOfSong (song));
}

namespace
{
// Runs this test executable again as a second instance of the program for one step.
bool runSecondInstance (const juce::StringArray& settings)
{
    juce::StringArray command{ "/usr/bin/env" };
    command.addArray (settings);
    command.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    command.add ("--gtest_filter=LibrarySidebarChild.Step");
    juce::ChildProcess child;
    if (!child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return false;
    const auto output = child.readAllProcessOutput();
    const bool finished = child.waitForProcessToFinish (60000);
    if (!finished || child.getExitCode() != 0)
        ADD_FAILURE() << output;
    return finished && child.getExitCode() == 0;
}
} // namespace

// The second instance's part; does nothing in an ordinary run. It builds its own processor and
// sidebar on SV_LIBRARY_FILE and, in favourites mode, expects exactly SV_LIBRARY_TONES
// (comma-separated; empty: no rows), then stars SV_LIBRARY_STAR when set.
TEST (LibrarySidebarChild, Step)
{
    const auto file = environment ("SV_LIBRARY_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "run by the two-instance sidebar test only";
    FretprintProcessor processor{ juce::File (file) };
    FretprintEditor::CardButtonLook look;
    Sidebar sidebar (processor, songs(), look);
    sidebar.setSize (480, 975);
    sidebar.favoritesButton.triggerClick();
    libraryTest::pump();
    sidebar.refresh (false);

    juce::StringArray shown;
    for (const auto& row : sidebar.visibleRows())
        shown.add (juce::String (row.second));
    EXPECT_EQ (shown.joinIntoString (","), environment ("SV_LIBRARY_TONES"));
    if (const auto star = environment ("SV_LIBRARY_STAR"); star.isNotEmpty())
    {
        ASSERT_TRUE (processor.setToneFavorite (star.getIntValue(), true));
    }
}

// A star set in one instance shows in another running instance, both ways.
TEST_F (SidebarFixture, SecondInstanceSeesTheStars)
{
    const int a = songs().tones[0].front();
    const int b = songs().tones[1].front();
    sidebar.refresh (true);
    processor.setToneFavorite (a, true);

    const auto path = "SV_LIBRARY_FILE=" + folder.favourites().getFullPathName();
    ASSERT_TRUE (runSecondInstance (
        { path, "SV_LIBRARY_TONES=" + juce::String (a), "SV_LIBRARY_STAR=" + juce::String (b) }));

    // This instance learns of the other's star when the browser re-reads the file.
    EXPECT_FALSE (processor.toneIsFavorite (b));
    ASSERT_TRUE (processor.favorites.refresh());
    sidebar.refresh (false);
    sidebar.favoritesButton.triggerClick();
    libraryTest::pump();
    EXPECT_EQ (sidebar.visibleRows().size(), 2u);
    EXPECT_TRUE (processor.toneIsFavorite (b));
}
