/*
 * Turns song and tone names into the texts, sort order, style and colour the library shows. The
 * release name and the style each come from a launch plan map, looked up by the key that
 * canonicalSong returns, while titles, order and categories are worked out from the strings alone.
 */
#include "ui/library/SongNames.h"

#include "processor/LaunchPlan.h"

#include <cstring>

namespace toneLibrary
{

juce::String songTitle (const juce::String& song)
{
    // The suffix comes off before the search for the artist separator because it contains " - "
    // itself: "Artist - Title - DI" recurses on "Artist - Title" and returns "Title - DI". Without
    // this step the result would be "Title - DI" here too, but plain "Title - DI" would shrink to
    // "DI".
    for (const char* suffix : { " - Tone Only", " - DI", " - V2" })
        if (song.endsWith (suffix))
            return songTitle (song.dropLastCharacters (static_cast<int> (std::strlen (suffix)))) + suffix;

    // Only the first separator splits, so "A - B - C" gives "B - C".
    const int dash = song.indexOf (" - ");
    return (dash < 0 ? song : song.substring (dash + 3)).trim();
}

bool songLess (const juce::String& a, const juce::String& b)
{
    if (const int byTitle = songTitle (a).compareNatural (songTitle (b), false); byTitle != 0)
        return byTitle < 0;
    if (const int byLabel = a.compareNatural (b, false); byLabel != 0)
        return byLabel < 0;
    // This last comparison is case-sensitive, so labels that differ only in case still get a fixed
    // order.
    return a.compare (b) < 0;
}

} // namespace toneLibrary

namespace launchPresentation
{

namespace
{
// The plan entry of `mapName` for the song's key, or void.
juce::var planEntry (const char* mapName, const juce::String& key)
{
    if (auto* map = releasePlan()[mapName].getDynamicObject())
        return map->getProperty (juce::Identifier (key));
    return {};
}
} // namespace

juce::String releaseName (const juce::String& song)
{
    const auto key = canonicalSong (song);
    // A juce::Identifier must not be built from an empty string, so an empty key ends here, before
    // planEntry.
    if (key.isEmpty())
        return {};
    const auto name = planEntry ("releaseNames", key);
    return name.isString() && name.toString().isNotEmpty() ? name.toString() : key;
}

juce::String songStyle (const juce::String& song)
{
    const auto key = canonicalSong (song);
    if (key.isEmpty())
        return {};
    const auto style = planEntry ("releaseStyles", key);
    return style.isString() ? style.toString() : juce::String();
}

} // namespace launchPresentation

namespace songBrowser
{

juce::String category (const juce::String& toneName)
{
    const auto name = toneName.toLowerCase();
    const auto any = [&name] (std::initializer_list<const char*> words)
    {
        for (const char* word : words)
            if (name.contains (word))
                return true;
        return false;
    };
    // The order of the tests decides names with several keywords: "Clean Solo" is Clean and "Lead
    // Rhythm" is Lead.
    if (any ({ "acoustic" }))
        return "Acoustic";
    if (any ({ "clean" }))
        return "Clean";
    if (any ({ "lead", "solo", "melody" }))
        return "Lead";
    if (any ({ "rhythm", "crunch", "riff" }))
        return "Rhythm";
    return "Tone";
}

juce::Colour categoryColour (const juce::String& category)
{
    if (category == "Lead")
        return juce::Colour (0xffff7a80);
    if (category == "Rhythm")
        return juce::Colour (0xffffb15e);
    if (category == "Clean" || category == "Acoustic")
        return juce::Colour (0xff8fd5ff);
    return juce::Colour (0xffa6b3a2);
}

} // namespace songBrowser
