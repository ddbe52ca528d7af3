/*
 * Checks how the song library names, sorts, groups, searches and keys its songs, and how the part
 * box shows one song's tones. The first tests feed literal labels to free functions and compare
 * them with literal answers. The later ones walk the shared list from songs(), using tone numbers
 * as the common handle: the list gives the numbers, and the processor's static catalogue calls say
 * what each should be. The key tests also read the generated table from the source tree, so they
 * need that tree at run time.
 */
#include "ui/library/SongNames.h"
#include "processor/LaunchPlan.h"
#include "processor/Processor.h"
#include "tests/ui/LibraryTestKit.h"
#include "ui/library/SongKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

using libraryTest::songs;

// The artist is what stands before the first dash, and the rest is trimmed but otherwise kept, so
// "A - B - C" gives "B - C". Version suffixes stay part of the title.
TEST (SongNames, TitleOfALabel)
{
    const struct
    {
        const char* label;
        const char* title;
    } cases[] = {
        { "Artist - Title", "Title" },
        { "Title", "Title" },
        { "A - B - C", "B - C" },
        { "  Artist -   Spaced  ", "Spaced" },
        { "Artist - Song - DI", "Song - DI" },
        { "Artist - Song - Tone Only", "Song - Tone Only" },
        { "Artist - Song - V2", "Song - V2" },
        { "Song - V2", "Song - V2" }, // the suffix's dash is not the artist's
        { "Artist - Song - V2 - DI", "Song - V2 - DI" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (toneLibrary::songTitle (c.label), juce::String (c.title)) << c.label;
}

// Titles compare without regard to case, and digits compare as numbers: "Song 2" comes before
// "song 10", where plain text order would put the 1 first. Equal titles fall back to the whole
// label, which moves "Bo - Same" behind both spellings of Al.
TEST (SongNames, OrderByTitleThenLabel)
{
    std::vector<juce::String> labels{ "Zed - song 10", "Amy - Song 2", "Bo - Same",
                                      "Al - Same",     "al - Same",    "Cy - apple" };
    std::stable_sort (labels.begin(), labels.end(), toneLibrary::songLess);
    const std::vector<juce::String> expected{ "Cy - apple", "Al - Same",    "al - Same",
                                              "Bo - Same",  "Amy - Song 2", "Zed - song 10" };
    EXPECT_EQ (labels, expected);
    // A comparator must answer false for equal items. Answering true breaks the strict weak
    // ordering that the standard sorts require, and their behaviour is then undefined.
    EXPECT_FALSE (toneLibrary::songLess ("X - Same", "X - Same"));
}

// A name may hold several category words, so the rows also fix which one wins: "Acoustic Clean" is
// Acoustic, and "Clean Rhythm" is Clean. A name with no known word falls back to "Tone".
TEST (SongNames, CategoriesAndColours)
{
    const struct
    {
        const char* name;
        const char* category;
        juce::uint32 colour;
    } cases[] = {
        { "Crunch Lead", "Lead", 0xffff7a80 },
        { "Clean Rhythm", "Clean", 0xff8fd5ff },
        { "Acoustic Clean", "Acoustic", 0xff8fd5ff },
        { "Solo + sustain", "Lead", 0xffff7a80 },
        { "MELODY", "Lead", 0xffff7a80 },
        { "Drop Riff - 0:54", "Rhythm", 0xffffb15e },
        { "rhythm crunch", "Rhythm", 0xffffb15e },
        { "Verse", "Tone", 0xffa6b3a2 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (songBrowser::category (c.name), juce::String (c.category)) << c.name;
        // The colour is asked for the expected category, not the computed one, so a wrong category
        // does not also show up as a wrong colour.
        EXPECT_EQ (songBrowser::categoryColour (c.category).getARGB(), c.colour) << c.name;
    }
}

// The key is the start time in seconds, so 2:05.5 gives 2 * 60 + 5.5 = 125.5, and the range
// 1:30-1:51 counts from 90. The time must follow a dash and begin with its minutes. Everything
// else gets 1.0e9, which sorts untimed tones behind the timed ones.
TEST (SongList, TimeKeysOfToneNames)
{
    const struct
    {
        const char* name;
        double key;
    } cases[] = {
        { "Verse - 1:30", 90.0 },        { "Intro - 0:45", 45.0 },  { "Outro", 1.0e9 },
        { "Riff - :30", 1.0e9 },         { "Part - x1:20", 1.0e9 }, { "Solo - 2:05.5", 125.5 },
        { "Clean 1 - 1:30-1:51", 90.0 }, { "A - B - 0:10", 10.0 },  { "3:00 - Outro", 1.0e9 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (toneLibrary::toneTimeKey (c.name), c.key) << c.name;
}

// Every listed tone is in exactly one song, in time order; previous and next wrap in the song.
TEST (SongList, CatalogueGroupsAndNavigation)
{
    const auto& list = songs();
    ASSERT_GT (list.size(), 0);
    // Collects tones across all songs, so that a tone listed twice fails on insertion and a
    // forgotten one shows up in the count after the loop.
    std::set<int> seen;
    for (int s = 0; s < list.size(); ++s)
    {
        const auto& group = list.tones[static_cast<size_t> (s)];
        ASSERT_FALSE (group.empty());
        EXPECT_EQ (list.titles[s], toneLibrary::songTitle (launchPresentation::releaseName (list.labels[s])));
        for (size_t i = 0; i < group.size(); ++i)
        {
            const int tone = group[i];
            EXPECT_TRUE (FretprintProcessor::toneListed (tone));
            EXPECT_TRUE (seen.insert (tone).second) << "tone " << tone << " in two songs";
            EXPECT_EQ (launchPresentation::releaseName (FretprintProcessor::toneSong (tone)), list.labels[s]);
            EXPECT_EQ (list.songIndexForTone (tone), s);
            if (i > 0)
            {
                // Equal keys are allowed, because two untimed tones in one song both have 1.0e9.
                EXPECT_LE (toneLibrary::toneTimeKey (FretprintProcessor::toneName (group[i - 1])),
                           toneLibrary::toneTimeKey (FretprintProcessor::toneName (tone)));
            }
        }
    }
    // Works in both directions: a listed tone must have been seen in some song, and an unlisted
    // one must not have been.
    for (int i = 0; i < FretprintProcessor::toneCount(); ++i)
        EXPECT_EQ (seen.count (i) == 1, FretprintProcessor::toneListed (i)) << i;
    // A set drops duplicates, so equal sizes mean that no label heads two songs.
    EXPECT_EQ (list.labels.size(),
               static_cast<int> (std::set<juce::String> (list.labels.begin(), list.labels.end()).size()));

    const int song = libraryTest::songWithTones (3);
    // Must stop here on a negative index, since the cast below would turn it into a huge
    // subscript. Three tones keep the wrap from last to first distinct from a step between
    // neighbours.
    ASSERT_GE (song, 0);
    const auto& g = list.tones[static_cast<size_t> (song)];
    const int last = g.back();
    EXPECT_EQ (list.adjacentTone (last, 1), g.front());
    EXPECT_EQ (list.adjacentTone (g.front(), -1), last);
    EXPECT_EQ (list.adjacentTone (g[0], 1), g[1]);
    EXPECT_EQ (list.adjacentTone (g[1], -1), g[0]);

    const int single = libraryTest::songWithTones (1);
    // The catalogue need not have such a song. With nowhere else to go, the step answers -1
    // instead of the same tone.
    if (single >= 0)
    {
        EXPECT_EQ (list.adjacentTone (list.tones[static_cast<size_t> (single)].front(), 1), -1);
    }
    EXPECT_EQ (toneLibrary::SongList{}.adjacentTone (0, 1), -1);
}

// The library's search within one song: the song's label (artist and title) followed by a tone's
// name, the query trimmed and compared ignoring case, and the favourites filter on top.
TEST (SongList, MatchingTonesOfASong)
{
    const auto& list = songs();
    const int song = libraryTest::songWithTones (3);
    ASSERT_GE (song, 0);
    const auto& group = list.tones[static_cast<size_t> (song)];
    const auto& label = list.labels[song];
    const auto none = [] (int) { return false; };
    const auto contains = [] (const std::vector<int>& tones, int tone)
    { return std::find (tones.begin(), tones.end(), tone) != tones.end(); };

    // An empty query matches the whole song, and the result keeps the group's order.
    EXPECT_EQ (list.matchingTones (song, "", false, none), group);
    EXPECT_EQ (list.matchingTones (song, "  " + label.toUpperCase() + " ", false, none), group);
    EXPECT_TRUE (list.matchingTones (song, "no such text", false, none).empty());
    const auto name = FretprintProcessor::displayToneName (group[1]);
    EXPECT_TRUE (contains (list.matchingTones (song, name.toUpperCase(), false, none), group[1]));
    // The end of the label runs on into the tone's name.
    const auto tail = label.getLastCharacters (std::min (4, label.length()));
    // Searching label and name separately would miss this query, since it spans the two. It
    // matches only if they are joined by a single space.
    EXPECT_TRUE (contains (list.matchingTones (song, tail + " " + name, false, none), group[1]));
    EXPECT_EQ (list.searchText (song, group[1]).indexOf (label), 0);

    const auto onlySecond = [&group] (int tone) { return tone == group[1]; };
    EXPECT_EQ (list.matchingTones (song, "", true, onlySecond), std::vector<int>{ group[1] });
    // The favourites filter applies even when the query is empty, so a song without favourites
    // yields nothing.
    EXPECT_TRUE (list.matchingTones (song, "", true, none).empty());
}

namespace
{
struct KeyRow
{
    juce::String song, shortKey, longKey, note;
};

// The generated table as the generator wrote it.
std::vector<KeyRow> keyTable()
{
    std::vector<KeyRow> rows;
    const auto text =
        juce::File (SV_SOURCE_DIR "/ui/library/SongKeyTable.inc").loadFileAsString().toStdString();
    // Only the song field may contain escaped quotes; the other three end at the next quote. A row
    // that does not fit the pattern is skipped silently, so callers should compare the row count
    // with the table's size.
    const std::regex row (R"re(\{ "((?:[^"\\]|\\.)*)", "([^"]*)", "([^"]*)", "([^"]*)" \},)re");
    // The iterators refer to both text and row, so these must be named locals that outlive the
    // loop.
    for (std::sregex_iterator i (text.begin(), text.end(), row), end; i != end; ++i)
        rows.push_back ({ juce::String::fromUTF8 ((*i)[1].str().c_str()),
                          juce::String::fromUTF8 ((*i)[2].str().c_str()),
                          juce::String::fromUTF8 ((*i)[3].str().c_str()),
                          juce::String::fromUTF8 ((*i)[4].str().c_str()) });
    return rows;
}
} // namespace

TEST (SongKeys, LookupThroughSuffixesAndTheV2Row)
{
    const auto rows = keyTable();
    // Shows that the pattern missed no row. An unreadable file gives no text and therefore no
    // rows.
    ASSERT_EQ (static_cast<int> (rows.size()), songKeys::tableSize());
    const auto v2 =
        std::find_if (rows.begin(), rows.end(), [] (const KeyRow& r) { return r.song.endsWith (" - V2"); });
    // Also proves that the table is not empty, which rows.front() below relies on.
    ASSERT_NE (v2, rows.end());

    const auto& plain = rows.front();
    const auto check = [] (const juce::String& song, const KeyRow& row)
    {
        const auto key = songKeys::lookup (song);
        EXPECT_EQ (key.shortKey, row.shortKey) << song;
        EXPECT_EQ (key.longKey, row.longKey) << song;
        EXPECT_EQ (key.note, row.note) << song;
    };
    check (plain.song, plain);
    check (plain.song + " - DI", plain);
    check (plain.song + " - Tone Only", plain);
    // A V2 song without a row of its own takes the plain song's key, whereas a V2 row in the table
    // is found by its full name, as the last check shows.
    check (plain.song + " - V2", plain);
    check (v2->song, *v2);

    const auto unknown = songKeys::lookup ("Nobody - Unheard Song");
    // The bytes are UTF-8 and must go through fromUTF8, because the plain constructor from a char
    // pointer expects ASCII.
    EXPECT_EQ (unknown.shortKey, juce::String::fromUTF8 ("\xe2\x80\x94"));
    EXPECT_EQ (unknown.longKey, juce::String ("Not verified"));
    EXPECT_TRUE (unknown.note.isEmpty());
    EXPECT_EQ (songKeys::tooltip ("Nobody - Unheard Song"), juce::String ("Song key: Not verified"));

    const auto withNote =
        std::find_if (rows.begin(), rows.end(), [] (const KeyRow& r) { return r.note.isNotEmpty(); });
    ASSERT_NE (withNote, rows.end());
    EXPECT_EQ (songKeys::tooltip (withNote->song), "Song key: " + withNote->longKey + ". " + withNote->note);
    const auto without =
        std::find_if (rows.begin(), rows.end(), [] (const KeyRow& r) { return r.note.isEmpty(); });
    ASSERT_NE (without, rows.end());
    // The full stop belongs to the note, so a tooltip without a note ends right after the key.
    EXPECT_EQ (songKeys::tooltip (without->song), "Song key: " + without->longKey);
}

// Every song the library lists has a key of its own (the table follows the catalogue).
TEST (SongKeys, EveryLibrarySongHasAKey)
{
    // The label is turned into its canonical song name before the lookup. A missing row shows
    // itself through the fallback text.
    for (const auto& label : songs().labels)
        EXPECT_NE (songKeys::lookup (launchPresentation::canonicalSong (label)).longKey,
                   juce::String ("Not verified"))
            << label;
}

#include "ui/library/SongParts.h"

// The "Song part" box lists the current song's tones and refills only when the tone changes; a
// pick not yet delivered stays on show until its handler loads it or sets the box back.
TEST (SongParts, FollowsTheCurrentTone)
{
    const int song = libraryTest::songWithTones (3);
    const auto& group = songs().tones[static_cast<size_t> (song)];
    juce::ComboBox box;
    // No tone has the number -1, so the first fill sees a change and lists the parts. Later calls
    // compare against the tone stored here.
    int shown = -1;
    ASSERT_TRUE (songParts::fill (box, songs(), group[2], shown));
    EXPECT_EQ (shown, group[2]);
    ASSERT_EQ (box.getNumItems(), static_cast<int> (group.size()));
    for (int i = 0; i < box.getNumItems(); ++i)
    {
        // Item ids are the tone number plus one, because a ComboBox uses id 0 for no selection.
        // Tone 0 becomes item 1, and id 0 maps back to -1.
        EXPECT_EQ (box.getItemId (i), group[static_cast<size_t> (i)] + 1);
        EXPECT_EQ (box.getItemText (i), FretprintProcessor::displayToneName (group[static_cast<size_t> (i)]));
    }
    EXPECT_EQ (box.getSelectedId(), group[2] + 1);
    EXPECT_EQ (songParts::toneForItem (box.getSelectedId()), group[2]);
    EXPECT_EQ (songParts::toneForItem (0), -1);

    // Another part picked but not yet loaded: the same tone neither refills nor undoes the pick.
    box.setSelectedId (group[0] + 1, juce::dontSendNotification);
    // The tone still equals shown, so fill returns false before touching the list or the
    // selection.
    EXPECT_FALSE (songParts::fill (box, songs(), group[2], shown));
    EXPECT_EQ (box.getNumItems(), static_cast<int> (group.size()));
    EXPECT_EQ (box.getSelectedId(), group[0] + 1);
    // Refused, or not loaded: the box names the part that plays.
    songParts::showPlaying (box, group[2]);
    EXPECT_EQ (box.getSelectedId(), group[2] + 1);
    EXPECT_EQ (box.getText(), FretprintProcessor::displayToneName (group[2]));
}
