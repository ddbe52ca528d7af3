/*
 * Parses the embedded launch plan once and uses it to reduce a song text to its key. Suffixes go
 * first, then the fixed renames are tried, then the plan's release names; a text that matches
 * nothing comes back unchanged.
 */
#include "processor/LaunchPlan.h"

#include "engine/core/JsonText.h"
#include "processor/CatalogueSongs.h"

#include "BinaryData.h"

#include <cstring>

namespace launchPresentation
{

const juce::var& releasePlan()
{
    // The language runs this initialiser once even if several threads arrive together. Without the
    // resource the plan is void, and canonicalSong then finds no release names in it.
    static const juce::var plan = []
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource ("LaunchPlan_json", size);
        if (data == nullptr)
            return juce::var();
        juce::String error;
        return fpAudio::parseBoundedJson (juce::String::fromUTF8 (data, size), error);
    }();
    return plan;
}

juce::String canonicalSong (const juce::String& song, const juce::var& plan)
{
    // Each recursion drops one suffix: "X - DI - V2" becomes "X - DI", then "X".
    for (const char* suffix : { " - Tone Only", " - DI", " - V2" })
        if (song.endsWith (suffix))
            return canonicalSong (song.dropLastCharacters (static_cast<int> (std::strlen (suffix))), plan);

    for (const auto& r : toneLibrary::catalogueSongs::songKeyRenames)
        if (song == juce::String::fromUTF8 (r.from))
            return juce::String::fromUTF8 (r.to);

    if (auto* names = plan["releaseNames"].getDynamicObject())
        for (const auto& entry : names->getProperties())
            if (entry.value.isString() && entry.value.toString() == song)
                return entry.name.toString();

    return song;
}

juce::String canonicalSong (const juce::String& song)
{
    return canonicalSong (song, releasePlan());
}

} // namespace launchPresentation
