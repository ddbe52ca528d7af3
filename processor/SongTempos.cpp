/*
 * Finds a tempo by reducing the song text step by step. An alias or suffix is replaced or cut and
 * lookup calls itself on the result, so stacked suffixes come off one at a time; a few songs
 * answer from the tone name, and the rest are looked for in the table.
 */
#include "processor/SongTempos.h"

#include "processor/CatalogueSongs.h"

namespace songTempos
{
namespace
{
struct Entry
{
    const char* song; // a whole song text without suffix
    float bpm;
};

bool endsWith (const juce::String& song, const char* suffix)
{
    return song.endsWith (suffix);
}

juce::String cut (const juce::String& song, int characters)
{
    return song.dropLastCharacters (characters);
}
} // namespace

float lookup (const juce::String& song, const juce::String& toneName)
{
    static const Entry entries[] = {
#include "processor/SongTempoTable.inc"
    };
    using namespace toneLibrary::catalogueSongs;

    if (song == juce::String::fromUTF8 (tempoAlias.from))
        return lookup (juce::String::fromUTF8 (tempoAlias.to), toneName);
    // The count is the suffix length: three characters of " - " and nine of "Tone Only".
    if (endsWith (song, " - Tone Only"))
        return lookup (cut (song, 12), toneName);
    if (endsWith (song, " - DI"))
        return lookup (cut (song, 5), toneName);
    if (song == juce::String::fromUTF8 (youthfireSong))
        return 0.0f;
    if (song == juce::String::fromUTF8 (arcSong))
    {
        // Tested before the spans, so a name with both "Solo" and "110-114" gives 0, not 107.
        if (toneName.startsWith ("Clean") || toneName.startsWith ("Acoustic") || toneName.contains ("Solo"))
            return 0.0f;
        if (toneName.contains ("110-114"))
            return 107.0f;
        if (toneName.contains ("115-122"))
            return 110.0f;
        return 111.0f;
    }
    if (endsWith (song, " - V2"))
        return lookup (cut (song, 5), toneName);
    if (song == juce::String::fromUTF8 (openWingSong))
        return toneName.containsIgnoreCase ("solo") ? 145.0f : 75.0f;

    // Whole texts are compared, case included, and the first match wins.
    for (const auto& e : entries)
        if (song == juce::String::fromUTF8 (e.song))
            return e.bpm;
    return 0.0f;
}

} // namespace songTempos
