#include "ui/library/SongList.h"

#include "processor/Processor.h"
#include "ui/library/SongNames.h"

#include <algorithm>
#include <numeric>

namespace toneLibrary
{

double toneTimeKey (const juce::String& toneName)
{
    const int lastDash = toneName.lastIndexOf (" - ");
    const auto tail = lastDash < 0 ? toneName : toneName.substring (lastDash + 3);
    const int colon = tail.indexOfChar (':');
    if (colon < 1 || !tail.substring (0, colon).containsOnly ("0123456789"))
        return 1.0e9;
    return tail.substring (0, colon).getDoubleValue() * 60.0 + tail.substring (colon + 1).getDoubleValue();
}

SongList SongList::fromCatalogue()
{
    SongList list;
    for (int i = 0; i < FretprintProcessor::toneCount(); ++i)
    {
        if (!FretprintProcessor::toneListed (i))
            continue;
        const auto label = launchPresentation::releaseName (FretprintProcessor::toneSong (i));
        int song = list.labels.indexOf (label);
        if (song < 0)
        {
            song = list.labels.size();
            list.labels.add (label);
            list.titles.add (songTitle (launchPresentation::releaseName (label)));
            list.tones.emplace_back();
        }
        list.tones[static_cast<size_t> (song)].push_back (i);
    }
    for (auto& group : list.tones)
        std::stable_sort (group.begin(), group.end(),
                          [] (int a, int b) {
                              return toneTimeKey (FretprintProcessor::toneName (a))
                                     < toneTimeKey (FretprintProcessor::toneName (b));
                          });
    list.order.resize (static_cast<size_t> (list.size()));
    std::iota (list.order.begin(), list.order.end(), 0);
    std::stable_sort (list.order.begin(), list.order.end(),
                      [&list] (int a, int b) { return list.songIndexLess (a, b); });
    return list;
}

int SongList::songIndexForTone (int tone) const noexcept
{
    for (size_t s = 0; s < tones.size(); ++s)
        if (std::find (tones[s].begin(), tones[s].end(), tone) != tones[s].end())
            return static_cast<int> (s);
    return 0;
}

int SongList::adjacentTone (int current, int step) const noexcept
{
    if (tones.empty())
        return -1;
    const auto& group = tones[static_cast<size_t> (songIndexForTone (current))];
    const int n = static_cast<int> (group.size());
    if (n < 2)
        return -1;
    const auto found = std::find (group.begin(), group.end(), current);
    const int p = found == group.end() ? 0 : static_cast<int> (found - group.begin());
    return group[static_cast<size_t> (((p + step) % n + n) % n)];
}

bool SongList::songIndexLess (int songA, int songB) const
{
    return songLess (labels[songA], labels[songB]);
}

juce::String SongList::searchText (int song, int tone) const
{
    auto words = labels[song];
    if (!words.containsIgnoreCase (titles[song]))
        words << " " << titles[song];
    return words + " " + FretprintProcessor::displayToneName (tone);
}

std::vector<int> SongList::matchingTones (int song, const juce::String& query, bool favoritesOnly,
                                          const std::function<bool (int)>& isFavorite) const
{
    const auto q = query.trim();
    std::vector<int> result;
    for (const int tone : tones[static_cast<size_t> (song)])
    {
        if (favoritesOnly && !isFavorite (tone))
            continue;
        if (searchText (song, tone).containsIgnoreCase (q))
            result.push_back (tone);
    }
    return result;
}

} // namespace toneLibrary
