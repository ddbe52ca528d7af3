#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace toneLibrary
{

// The catalogue grouped into songs as the library lists them: one label per song (the release
// name of its song text) in the order of the song's first listed tone, and per label its listed
// tones, ordered by the time in their names ("Verse - 1:30" after "Intro - 0:45"; untimed tones
// last, each group otherwise in catalogue order). Built once; read-only afterwards.
struct SongList
{
    juce::StringArray labels;
    juce::StringArray titles; // per label the title the library shows (songTitle of its release name)
    std::vector<std::vector<int>> tones; // one group per label

    // The grouping of the built-in catalogue.
    static SongList fromCatalogue();

    int size() const noexcept { return labels.size(); }

    // The first song whose group holds `tone`; 0 when none does.
    int songIndexForTone (int tone) const noexcept;

    // The tone `step` places from `current` within its song, wrapping at both ends; -1 when the
    // song has fewer than two tones or there are no songs. A tone in no group counts as the
    // first tone of song 0.
    int adjacentTone (int current, int step) const noexcept;

    // Song indices 0..n-1 in the library's order (songLess of the labels, ties by index), sorted
    // once when the list is built.
    const std::vector<int>& sortedSongs() const noexcept { return order; }

    // Whether songLess orders the labels of two songs.
    bool songIndexLess (int songA, int songB) const;

    // The words the library's search looks in for one tone of `song`: the song's label (artist and
    // title; the title the library shows is added when the label does not hold it) followed by
    // the tone's display name.
    juce::String searchText (int song, int tone) const;

    // The tones of `song`, in group order, that the library's search keeps (the sidebar's filter
    // and the song browser's search alike): `searchText` contains the trimmed `query`, ignoring
    // case (an empty query keeps every tone); with `favoritesOnly` only tones `isFavorite` accepts.
    std::vector<int> matchingTones (int song, const juce::String& query, bool favoritesOnly,
                                    const std::function<bool (int)>& isFavorite) const;

private:
    std::vector<int> order;
};

// The key by which tones of one song are ordered: for a name whose last " - " part starts with
// "M:SS" (digits, a colon, a number) the time in seconds; otherwise 1e9.
double toneTimeKey (const juce::String& toneName);

} // namespace toneLibrary
