#include "processor/CatalogueSongs.h"
#include "processor/Processor.h"
#include "processor/SongTempos.h"
#include "processor/ToneRecord.h"

#include "BinaryData.h"

#include <cstring>
#include <iterator>

namespace
{
// The catalogue, in tone-index order: the index is the key of saved state, favourites and level
// trims, so rows are only ever appended by the generator's seed, never reordered by hand.
const ToneRecord tones[] = {
#include "processor/ToneTable.inc"
};
static_assert (std::size (tones) == toneLibrary::catalogueSize);

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Renames of the whole base name (after time spans and numbered prefixes are cut).
struct NameRename
{
    const char* from;
    const char* to;
};
const NameRename baseRenames[] = {
    { "Guitar / track 8", "Rhythm Guitar" },
    { "Guitar \xe2\x80\x94 track 8", "Rhythm Guitar" },
    { "Solo + sustain", "Solo" },
};

// Names fixed by reference id.
const NameRename fixedNames[] = {
    { "ArcV2_Chorus", "Chorus" },
    { "ArcV2_Bridge", "Bridge" },
    { "ArcV2_Breakdown", "Breakdown" },
    { "YouthfireV2_Solo", "Solo" },
};

// The two section names of the "Marlowe_OpenWing_" song shown shorter.
const NameRename openWingNames[] = {
    { "Electric \xe2\x80\x94 pre-solo", "Electric Rhythm" },
    { "Electric Solo \xe2\x80\x94 5:01 onward", "Electric Solo" },
};

// Every word that begins with a lower-case letter gets an upper-case first letter; words are
// split at single spaces, so runs of spaces survive.
juce::String capitaliseWords (const juce::String& text)
{
    juce::StringArray words;
    words.addTokens (text, " ", "");
    for (auto& w : words)
        if (w.isNotEmpty() && juce::CharacterFunctions::isLowerCase (w[0]))
            w = juce::String::charToString (juce::CharacterFunctions::toUpperCase (w[0])) + w.substring (1);
    return words.joinIntoString (" ");
}
} // namespace

namespace toneLibrary
{

int clampTone (int index) noexcept
{
    return juce::jlimit (0, catalogueSize - 1, index);
}

const ToneRecord& toneRecord (int index) noexcept
{
    return tones[clampTone (index)];
}

fpAudio::Profile profileForTone (int index)
{
    const auto& r = toneRecord (index);
    auto profile = fpAudio::Profile::fromJsonText (juce::String::fromUTF8 (r.profile, r.profileSize));
    profile.name = utf8 (r.name);
    return profile;
}

juce::String referenceIdOf (const char* data, int size)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        int bytes = 0;
        const char* resource = BinaryData::getNamedResource (BinaryData::namedResourceList[i], bytes);
        if (resource == data && bytes == size)
            return utf8 (BinaryData::originalFilenames[i]).upToLastOccurrenceOf (".", false, false);
    }
    return {};
}

bool referenceIdBeginsWith (const ToneRecord& record, const char* prefix) noexcept
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        int bytes = 0;
        const char* resource = BinaryData::getNamedResource (BinaryData::namedResourceList[i], bytes);
        if (resource == record.profile && bytes == record.profileSize)
            return std::strncmp (BinaryData::originalFilenames[i], prefix, std::strlen (prefix)) == 0;
    }
    return false;
}

juce::String displayName (const juce::String& name, const juce::String& song, const juce::String& referenceId)
{
    for (const auto& f : fixedNames)
        if (referenceId == f.from)
            return f.to;

    if (song == utf8 (catalogueSongs::openWingSong))
        for (const auto& r : openWingNames)
            if (name == utf8 (r.from))
                return r.to;

    // A trailing time span (" - 2:10-2:33") is cut; a tail without a colon never is.
    auto base = name;
    const int dash = name.lastIndexOf (" - ");
    if (dash >= 0)
    {
        const auto tail = name.substring (dash + 3);
        if (tail.containsChar (':') && tail.containsOnly (utf8 ("0123456789:.-\xe2\x80\x93 ")))
            base = name.substring (0, dash);
    }

    // A numbered prefix ("2 / Rhythm") is dropped.
    const int slash = base.indexOf (" / ");
    if (slash >= 0 && base.substring (0, slash).containsOnly (utf8 ("0123456789\xe2\x80\x93-")))
        base = base.substring (slash + 3);

    for (const auto& r : baseRenames)
        if (base == utf8 (r.from))
            return r.to;
    for (const auto& s : catalogueSongs::playerSolos)
        if (song == utf8 (s.song) && base.equalsIgnoreCase (utf8 (s.name)))
            return s.display;

    return capitaliseWords (base);
}

int firstListedTone() noexcept
{
    for (int i = 0; i < catalogueSize; ++i)
        if (FretprintProcessor::toneListed (i))
            return i;
    return -1;
}

} // namespace toneLibrary

int FretprintProcessor::toneCount()
{
    return toneLibrary::catalogueSize;
}

juce::String FretprintProcessor::toneName (int index)
{
    return utf8 (toneLibrary::toneRecord (index).name);
}

juce::String FretprintProcessor::toneSong (int index)
{
    return utf8 (toneLibrary::toneRecord (index).song);
}

bool FretprintProcessor::toneListed (int index)
{
    const auto listing = toneLibrary::toneRecord (index).listing;
    return listing == 0 || listing == 3;
}

juce::String FretprintProcessor::toneReferenceId (int index)
{
    const auto& r = toneLibrary::toneRecord (index);
    return toneLibrary::referenceIdOf (r.profile, r.profileSize);
}

juce::String FretprintProcessor::displayToneName (int index)
{
    return toneLibrary::displayName (toneName (index), toneSong (index), toneReferenceId (index));
}

float FretprintProcessor::toneTempo (int index)
{
    return songTempos::lookup (toneSong (index), toneName (index));
}

juce::String FretprintProcessor::toneFavoriteId (int index)
{
    if (index < 0 || index >= toneLibrary::catalogueSize)
        return {};
    return toneReferenceId (index) + "::" + toneSong (index) + "::" + toneName (index);
}

bool FretprintProcessor::toneIsFavorite (int index) const
{
    if (index < 0 || index >= toneLibrary::catalogueSize || !toneListed (index))
        return false;
    return favorites.ids.contains (toneFavoriteId (index));
}

bool FretprintProcessor::setToneFavorite (int index, bool favourite)
{
    if (index < 0 || index >= toneLibrary::catalogueSize || !toneListed (index))
        return false;
    if (favorites.set (toneFavoriteId (index), favourite))
        return true;
    setStatus (favorites.lastError);
    return false;
}

void FretprintProcessor::loadFactory()
{
    const int first = toneLibrary::firstListedTone();
    if (first < 0)
        return;
    // Loading the tone (loadTone (first)) plugs in here once tone loading lands; until then this
    // finds the tone and does nothing with it.
    juce::ignoreUnused (first);
}
