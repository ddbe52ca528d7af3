/*
 * Checks the built-in tone table against the rules built on it: record fields, embedded profiles,
 * display names, tempos, song keys, favourites and what a processor takes from the current tone.
 * Many of the checks walk the table by index, reading a tone through the processor's static
 * accessors and, where needed, the raw record behind them. Several expectations are exact totals
 * or fixed positions, so adding, removing or moving a record means updating them together. Tests
 * that need a processor give it a favourites file in a Folder of their own, declared first so that
 * it outlives the processor.
 */
#include "processor/CatalogueSongs.h"
#include "processor/LaunchPlan.h"
#include "processor/Processor.h"
#include "processor/SongTempos.h"
#include "processor/ToneRecord.h"
#include "tests/processor/TestFolder.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
using P = FretprintProcessor;

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// juceaide's resource name for a file name.
juce::String resourceName (const juce::String& fileName)
{
    // Hyphens are dropped first; then replaceCharacters swaps by position, so a dot and a space
    // each turn into an underscore. "Tarn_96_MainRiff.json" becomes "Tarn_96_MainRiff_json".
    auto name = fileName.removeCharacters ("-").replaceCharacters (". ", "__");
    // A C++ identifier cannot begin with a digit, so "2 a.json" ends as "_2_a_json".
    return juce::CharacterFunctions::isDigit (name[0]) ? "_" + name : name;
}

using processorTest::Folder;
} // namespace

TEST (ToneCatalogue, IndicesClampExceptFavouriteIds)
{
    EXPECT_EQ (P::toneCount(), 231);
    // Each pair holds an index beyond the table and the edge it must read as: with 231 tones the
    // valid range is 0 to 230, so 231 reads tone 230.
    for (const auto& [outside, edge] : { std::pair{ -5, 0 }, { -1, 0 }, { 231, 230 }, { 999, 230 } })
    {
        SCOPED_TRACE (outside);
        EXPECT_EQ (P::toneName (outside), P::toneName (edge));
        EXPECT_EQ (P::toneSong (outside), P::toneSong (edge));
        EXPECT_EQ (P::toneListed (outside), P::toneListed (edge));
        EXPECT_EQ (P::toneReferenceId (outside), P::toneReferenceId (edge));
        EXPECT_EQ (P::displayToneName (outside), P::displayToneName (edge));
        EXPECT_EQ (P::toneTempo (outside), P::toneTempo (edge));
        EXPECT_EQ (toneLibrary::profileForTone (outside).linked, toneLibrary::profileForTone (edge).linked);
        // Favourite ids do not clamp: an index beyond the table gives an empty id, so a wrong
        // index cannot mark the first or last tone as a favourite.
        EXPECT_TRUE (P::toneFavoriteId (outside).isEmpty());
    }
    EXPECT_NE (P::toneName (0), P::toneName (230));
    // Three parts joined by "::" make the id that a favourites file stores, so a change of format
    // would leave saved favourites unmatched.
    EXPECT_EQ (P::toneFavoriteId (7),
               P::toneReferenceId (7) + "::" + P::toneSong (7) + "::" + P::toneName (7));
}

// The structure the rest of the program relies on, counted from the table itself.
TEST (ToneCatalogue, TableKeepsItsSizeRules)
{
    std::set<juce::String> songs, profiles;
    std::map<int, int> listings;
    std::multiset<int> transposes;
    int pedalFree = 0, withTempo = 0, amp11 = 0, sharedPairs = 0;
    for (int i = 0; i < P::toneCount(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& r = toneLibrary::toneRecord (i);
        const auto id = P::toneReferenceId (i);
        songs.insert (utf8 (r.song));
        profiles.insert (id);
        ++listings[r.listing];
        pedalFree += r.pedal == 0;
        withTempo += P::toneTempo (i) > 0.0f;
        if (r.presetTranspose != 0)
            transposes.insert (r.presetTranspose);
        // The DIFit_ tones are exactly those from index 196 to the end, and they alone have
        // levelCeiling set. The tempo test starts its loop at 196 on the strength of this.
        EXPECT_EQ (r.levelCeiling, id.startsWith ("DIFit_"));
        EXPECT_EQ (id.startsWith ("DIFit_"), i >= 196);
        // Listing 3 and amp 8 imply each other. Listings 0 and 3 are the ones shown as listed,
        // which by the totals below makes 174 + 3 = 177 tones.
        EXPECT_EQ (r.listing == 3, r.amp == 8);
        EXPECT_EQ (P::toneListed (i), r.listing == 0 || r.listing == 3);
        if (r.amp == 11)
        {
            ++amp11;
            EXPECT_TRUE (id.startsWith ("ArcV2_"));
        }
        else
            EXPECT_TRUE (r.amp >= 0 && r.amp <= 8);
        EXPECT_TRUE (r.cab >= 0 && r.cab <= 4);
        EXPECT_TRUE (r.pedal >= 0 && r.pedal <= 6);
        EXPECT_TRUE (r.drive >= 0.075f && r.drive <= 0.97f);
        EXPECT_TRUE (r.time >= 77.0f && r.time <= 583.0f);
        EXPECT_TRUE (r.delay >= 0.0f && r.delay <= 0.4f && r.reverb >= 0.0f && r.reverb <= 0.4f);
        EXPECT_TRUE (r.doubler >= 0.0f && r.doubler <= 0.6f);
        // Comparing with earlier records only visits each pair once. Song and name together must
        // be unique, since the effect table finds its rows by that pair.
        for (int j = 0; j < i; ++j)
        {
            const auto& o = toneLibrary::toneRecord (j);
            EXPECT_FALSE (utf8 (o.song) == utf8 (r.song) && utf8 (o.name) == utf8 (r.name))
                << "name repeats " << j;
            // This compares addresses, not text: it holds when both records point at the same
            // embedded bytes.
            if (o.profile == r.profile)
            {
                ++sharedPairs;
                // Two records of one song share a profile and differ only in name and delay.
                EXPECT_EQ (utf8 (o.song), utf8 (r.song));
                EXPECT_TRUE (o.amp == r.amp && o.cab == r.cab && o.pedal == r.pedal && o.drive == r.drive
                             && o.master == r.master && o.reverb == r.reverb && o.doubler == r.doubler
                             && o.listing == r.listing);
                // With the fields above equal, the delay amount or its time has to differ, or
                // nothing compared here but the name would set the two records apart.
                EXPECT_TRUE (o.delay != r.delay || o.time != r.time);
            }
        }
    }
    // The totals support each other: 231 tones with one shared pair leave 230 distinct profiles,
    // and the listing counts 174 + 49 + 4 + 3 + 1 add up to 231.
    EXPECT_EQ (songs.size(), 86u);
    EXPECT_EQ (profiles.size(), 230u);
    EXPECT_EQ (sharedPairs, 1);
    EXPECT_EQ (listings, (std::map<int, int>{ { 0, 174 }, { 1, 49 }, { 2, 4 }, { 3, 3 }, { 4, 1 } }));
    EXPECT_EQ (pedalFree, 150);
    EXPECT_EQ (amp11, 1);
    EXPECT_EQ (withTempo, 146);
    EXPECT_EQ (transposes, (std::multiset<int>{ -12, -1, -1, -1 }));

    const auto& first = toneLibrary::toneRecord (0);
    EXPECT_EQ (first.amp, 7);
    EXPECT_TRUE (P::toneListed (0));
    EXPECT_EQ (toneLibrary::firstListedTone(), 0);

    // The records other rules name by index: the hidden double-kick section at 185 and the
    // breakdown that replaces it, the two clean-channel sections on the metal amplifier whose
    // sound sets get repaired, and tone 6 on pedal type 1 (its own capture).
    int doubleKicks = 0;
    // Counting over the whole table proves that index 185 is the only place with this id, not just
    // one of them.
    for (int i = 0; i < P::toneCount(); ++i)
        doubleKicks += P::toneReferenceId (i) == "ArcV2_DoubleKick";
    EXPECT_EQ (doubleKicks, 1);
    EXPECT_EQ (P::toneReferenceId (185), "ArcV2_DoubleKick");
    // Listing 4 occurs once in the table, on this record. The breakdown has to stay directly after
    // it, because loading the hidden tone gives the tone that follows.
    EXPECT_EQ (toneLibrary::toneRecord (185).listing, 4);
    EXPECT_EQ (P::toneReferenceId (186), "ArcV2_Breakdown");
    EXPECT_TRUE (P::toneListed (186));
    for (const int tone : { 187, 189 })
    {
        SCOPED_TRACE (tone);
        EXPECT_TRUE (P::toneReferenceId (tone).startsWith ("ArcV2_"));
        EXPECT_TRUE (P::toneListed (tone));
        EXPECT_EQ (toneLibrary::toneRecord (tone).amp, 2);
        // Their own rig plays the metal amplifier's clean channel: the state the repair rules
        // of those two tones restore (amplifier off, clean preamp gain, on 189 a band limit).
        const auto& r = toneLibrary::toneRecord (tone);
        const auto rig =
            juce::JSON::parse (juce::String::fromUTF8 (r.profile, r.profileSize))["rig"]["parameters"];
        EXPECT_EQ (static_cast<int> (rig["amp"]), 2);
        EXPECT_EQ (static_cast<int> (rig["ampOn"]), 0);
        EXPECT_GT (static_cast<double> (rig["cleanGain"]), 0.0);
        if (tone == 189)
        {
            EXPECT_GT (static_cast<double> (rig["cleanLowpass"]), 0.0);
        }
    }
    EXPECT_EQ (toneLibrary::toneRecord (6).pedal, 1);
}

// Each record's bytes are the resource its reference id names, that resource is the committed
// file of that name, and it reads as a valid profile.
TEST (ToneCatalogue, EveryProfileIsItsNamedResourceAndValid)
{
    const auto toneFolder = juce::File (SV_SOURCE_DIR).getChildFile ("resources/tones");
    Folder folder;
    FretprintProcessor processor (folder.favourites());
    // A set, because the two records that share a profile name the same file: 231 tones give 230
    // entries.
    std::set<juce::String> referenced;
    std::set<juce::String> rigFiles;
    int libraryTones = 0;
    for (int i = 0; i < P::toneCount(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& r = toneLibrary::toneRecord (i);
        const auto id = P::toneReferenceId (i);
        ASSERT_TRUE (id.isNotEmpty());
        referenced.insert (id + ".json");

        int size = 0;
        const char* data = BinaryData::getNamedResource (resourceName (id + ".json").toRawUTF8(), size);
        // For char pointers EXPECT_EQ compares addresses, so equal bytes at another place would
        // not pass.
        EXPECT_EQ (data, r.profile);
        EXPECT_EQ (size, r.profileSize);

        juce::MemoryBlock onDisk;
        ASSERT_TRUE (toneFolder.getChildFile (id + ".json").loadFileAsData (onDisk));
        EXPECT_EQ (onDisk, juce::MemoryBlock (r.profile, static_cast<size_t> (r.profileSize)));

        const auto profile = toneLibrary::profileForTone (i);
        EXPECT_TRUE (profile.valid);
        // The name comes from the table, not from the JSON: a reference measurement holds its id
        // there, and two tones with one profile still have names of their own.
        EXPECT_EQ (profile.name, P::toneName (i));
        EXPECT_EQ (profile.linked.size(), 128u);
        // Tones of the recipe families carry their own rig recipe for exactly this tone; the
        // others are reference measurements named by their id.
        const auto json = juce::JSON::parse (juce::String::fromUTF8 (r.profile, r.profileSize));
        // Marlowe_ tones are not in this list because their rig values come from a separate
        // document, and the Tarn tone is matched by its full id.
        const bool ownRig = id.startsWith ("ArcV2_") || id.startsWith ("YouthfireV2_")
                            || id.startsWith ("LibraryV2_") || id.startsWith ("DIFit_")
                            || id == "Tarn_96_MainRiff";
        libraryTones += id.startsWith ("LibraryV2_");
        if (!ownRig)
        {
            EXPECT_EQ (json["name"].toString(), id);
            EXPECT_EQ (json["schema"].toString(), "guitar-reference-experimental-v0.2");
            EXPECT_FALSE (json.hasProperty ("rig"));
            continue;
        }
        rigFiles.insert (id);
        EXPECT_EQ (json["schema"].toString(), "fretprint-profile-v1");
        // Name and song must equal the table's, because a rig is taken over only when both match
        // the tone being loaded.
        EXPECT_EQ (json["name"].toString(), P::toneName (i));
        EXPECT_EQ (json["song"].toString(), P::toneSong (i));
        auto* recipe = json["rig"]["parameters"].getDynamicObject();
        ASSERT_NE (recipe, nullptr);
        // The record with amp 11 stores 0 in its rig; for the others the two numbers are the same.
        EXPECT_EQ (static_cast<int> (json["rig"]["parameters"]["amp"]), r.amp == 11 ? 0 : r.amp);
        for (const auto& property : recipe->getProperties())
        {
            auto* parameter = processor.parameters.getParameter (property.name);
            ASSERT_NE (parameter, nullptr) << property.name.toString();
            const float value = static_cast<float> (property.value);
            // Converting to the 0 to 1 range and back clamps and snaps a value. One that lies
            // outside the parameter's range or between its steps comes back changed and fails.
            EXPECT_NEAR (parameter->convertFrom0to1 (parameter->convertTo0to1 (value)), value, 0.001f)
                << property.name.toString();
        }
    }
    // The files that carry a rig recipe: the four recipe families and the Tarn tone.
    EXPECT_EQ (rigFiles.size(), 55u);
    EXPECT_EQ (libraryTones, 9);
    // Nothing in the folder that no tone uses.
    EXPECT_EQ (toneFolder.getNumberOfChildFiles (juce::File::findFiles, "*.json"),
               static_cast<int> (referenced.size()));
}

// The id is found by identity of the embedded bytes: the same text elsewhere names nothing.
TEST (ToneCatalogue, ReferenceIdIsByIdentityOfBytes)
{
    const auto& r = toneLibrary::toneRecord (3);
    const juce::MemoryBlock copy (r.profile, static_cast<size_t> (r.profileSize));
    EXPECT_TRUE (
        toneLibrary::referenceIdOf (static_cast<const char*> (copy.getData()), r.profileSize).isEmpty());
    EXPECT_TRUE (toneLibrary::referenceIdOf (r.profile, r.profileSize - 1).isEmpty());
    EXPECT_EQ (toneLibrary::referenceIdOf (r.profile, r.profileSize), P::toneReferenceId (3));
}

TEST (ToneCatalogue, DisplayNameRules)
{
    using namespace toneLibrary::catalogueSongs;
    // The cases for playerSolos entries 0 and 1 both pass the song of entry 0, so the two entries
    // have to be solos of one song.
    const juce::String soloSong = utf8 (playerSolos[0].song);
    struct Case
    {
        juce::String name, song, id, shown;
    };
    // A closing time span goes, as in "Lead - 2:10-2:33", but bar numbers such as "110-114" stay.
    // A numeric prefix like "1-2 /" goes, while "A2 /" stays. Some ids, such as ArcV2_Bridge,
    // decide the result whatever the name says. The rule for openWingSong is also tried with
    // another song, to show that it does not leak. Words get a capital, yet "Pre-solo" keeps its
    // small s and double spaces survive.
    const Case cases[] = {
        { "Lead - 2:10-2:33", "A - B", "X", "Lead" },
        { "Clean 1 - 0:10-0:28.5", "A - B", "X", "Clean 1" },
        { "Clean reverb - 3:37-3:55", "A - B", "X", "Clean Reverb" },
        { utf8 ("Solo - 1:02\xe2\x80\x93"
                "1:20"),
          "A - B", "X", "Solo" }, // en dash in the span
        { "Guitar / track 8 - 1:26-1:47", "A - B", "X", "Rhythm Guitar" },
        { utf8 ("Guitar \xe2\x80\x94 track 8"), "A - B", "X", "Rhythm Guitar" },
        { "Solo + sustain", "A - B", "X", "Solo" },
        { "2 / rhythm crunch", "A - B", "X", "Rhythm Crunch" },
        { "1-2 / Lead", "A - B", "X", "Lead" },
        { "A2 / Lead", "A - B", "X", "A2 / Lead" },
        { "Rhythm - Chorus 110-114", "A - B", "X", "Rhythm - Chorus 110-114" },
        { "Rhythm - Chorus 110-114", "A - B", "ArcV2_Chorus", "Chorus" },
        { "Anything", "A - B", "ArcV2_Bridge", "Bridge" },
        { "Anything", "A - B", "ArcV2_Breakdown", "Breakdown" },
        { "Lead Solo - 2:41-3:05", "A - B", "YouthfireV2_Solo", "Solo" },
        { "A - B - Rhythm - Tone group 1", "A - B", "X", "A - B - Rhythm - Tone Group 1" },
        { "Lead - intro", "A - B", "X", "Lead - Intro" },
        { utf8 ("Electric \xe2\x80\x94 pre-solo"), utf8 (openWingSong), "X", "Electric Rhythm" },
        { utf8 ("Electric Solo \xe2\x80\x94 5:01 onward"), utf8 (openWingSong), "X", "Electric Solo" },
        { utf8 ("Electric \xe2\x80\x94 pre-solo"), "A - B", "X", utf8 ("Electric \xe2\x80\x94 Pre-solo") },
        { "Acoustic Intro", utf8 (openWingSong), "X", "Acoustic Intro" },
        { utf8 (playerSolos[0].name).toUpperCase(), soloSong, "X", utf8 (playerSolos[0].display) },
        { utf8 (playerSolos[1].name), soloSong, "X", "Second Solo" },
        { "Corwen solo", "A - B", "X", "Corwen Solo" },
        { "lead  metal", "A - B", "X", "Lead  Metal" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (toneLibrary::displayName (c.name, c.song, c.id), c.shown) << c.name << " | " << c.id;

    // The player-named solos are the song's first and second in playing order.
    int first = -1, second = -1;
    for (int i = 0; i < P::toneCount(); ++i)
    {
        if (P::displayToneName (i) == "First Solo")
            first = i;
        if (P::displayToneName (i) == "Second Solo")
            second = i;
    }
    // Once first is known to be 0 or more, second > first also proves that a second solo was
    // found.
    ASSERT_GE (first, 0);
    EXPECT_GT (second, first);
}

TEST (ToneCatalogue, TempoLookups)
{
    using namespace toneLibrary::catalogueSongs;
    using songTempos::lookup;
    // A song of the table with a tempo, and its suffixed forms.
    juce::String known;
    // Takes the first song with a tempo that has no " - " in it, so that the suffixes added below
    // are its only ones. The alias target is passed over because it has its own checks further
    // down.
    for (int i = 0; i < P::toneCount() && known.isEmpty(); ++i)
        if (P::toneTempo (i) > 0.0f && !P::toneSong (i).contains (" - ")
            && P::toneSong (i) != utf8 (tempoAlias.to))
            known = P::toneSong (i);
    ASSERT_TRUE (known.isNotEmpty());
    const float bpm = lookup (known, "Lead");
    EXPECT_TRUE (bpm >= 89.0f && bpm <= 240.0f);
    // These endings are ignored by the lookup, even two in a row.
    for (const auto& suffixed : { known + " - DI", known + " - V2", known + " - Tone Only",
                                  known + " - V2 - DI", known + " - Tone Only - DI" })
        EXPECT_EQ (lookup (suffixed, "Lead"), bpm) << suffixed;
    EXPECT_EQ (lookup ("Nobody - No Such Song", "Lead"), 0.0f);
    // Only endings are cut: with " - X" last, the " - DI" before it stays, and the song is not
    // found.
    EXPECT_EQ (lookup (known + " - DI - X", "Lead"), 0.0f);

    // Every DI-fit tone shares its song's tempo.
    for (int i = 196; i < P::toneCount(); ++i)
        EXPECT_EQ (P::toneTempo (i), lookup (P::toneSong (i).dropLastCharacters (5), P::toneName (i)));

    // Checking for a real tempo first keeps the next line from passing with 0 on both sides.
    EXPECT_GT (lookup (utf8 (tempoAlias.to), "x"), 0.0f);
    EXPECT_EQ (lookup (utf8 (tempoAlias.from), "x"), lookup (utf8 (tempoAlias.to), "x"));
    EXPECT_EQ (lookup (utf8 (youthfireSong), "Rhythm"), 0.0f);
    const auto arc = utf8 (arcSong);
    // In this song the tempo depends on the tone's name: the clean, acoustic and solo parts have
    // none, the chorus has 107, the bridge 110 and the breakdown 111.
    const std::pair<const char*, float> arcCases[] = { { "Clean Intro", 0 },
                                                       { "Acoustic Guitar", 0 },
                                                       { "Guitar Solo", 0 },
                                                       { "Rhythm - Chorus 110-114", 107 },
                                                       { "Rhythm - Bridge 115-122", 110 },
                                                       { "Breakdown", 111 } };
    for (const auto& [name, expected] : arcCases)
        EXPECT_EQ (lookup (arc, name), expected) << name;
    EXPECT_EQ (lookup (utf8 (openWingSong), "Electric Solo"), 145.0f);
    // The capitals show that the search for "solo" ignores case; the song's acoustic intro has 75
    // instead of 145.
    EXPECT_EQ (lookup (utf8 (openWingSong), "Twin SOLO"), 145.0f);
    EXPECT_EQ (lookup (utf8 (openWingSong), "Acoustic Intro"), 75.0f);
}

TEST (ToneCatalogue, LaunchPlanAndSongKeys)
{
    using launchPresentation::canonicalSong;
    const auto& plan = launchPresentation::releasePlan();
    EXPECT_EQ (plan["schema"].toString(), "strumvale-launch-plan-v1");
    auto* names = plan["releaseNames"].getDynamicObject();
    auto* styles = plan["releaseStyles"].getDynamicObject();
    ASSERT_NE (names, nullptr);
    ASSERT_NE (styles, nullptr);
    EXPECT_EQ (names->getProperties().size(), 15);
    EXPECT_EQ (styles->getProperties().size(), 15);
    for (const auto& entry : names->getProperties())
    {
        // Both lists have 15 entries, so finding each name's key among the styles proves that the
        // two key sets are equal.
        EXPECT_TRUE (styles->hasProperty (entry.name));
        EXPECT_EQ (canonicalSong (entry.value.toString()), entry.name.toString());
        EXPECT_EQ (canonicalSong (entry.name.toString() + " - V2 - DI"), entry.name.toString());
    }

    for (const auto& r : toneLibrary::catalogueSongs::songKeyRenames)
    {
        EXPECT_EQ (canonicalSong (utf8 (r.from)), utf8 (r.to));
        EXPECT_EQ (canonicalSong (utf8 (r.from) + " - DI - Tone Only"), utf8 (r.to));
        // A rename has to end at a key of the plan, or the renamed song would have no release name
        // there.
        EXPECT_TRUE (names->hasProperty (utf8 (r.to))) << r.to;
    }
    EXPECT_EQ (canonicalSong (utf8 (toneLibrary::catalogueSongs::arcSong)),
               utf8 (toneLibrary::catalogueSongs::songKeyRenames[0].to));
    EXPECT_EQ (canonicalSong ("Nobody - Unknown Song - V2"), "Nobody - Unknown Song");
    EXPECT_EQ (canonicalSong ("Nobody - Unknown - DI - x"), "Nobody - Unknown - DI - x");

    // A plan that is not an object: only suffixes and renames apply.
    const juce::var broken ("not a plan");
    // Copies: getName returns an Identifier by value, and a reference to its text would dangle.
    const juce::String someValue = names->getProperties().getValueAt (5).toString();
    const juce::String someKey = names->getProperties().getName (5).toString();
    // If the release name equals its key, the lookup changes nothing and the two results could not
    // be told apart.
    if (someValue != someKey)
    {
        EXPECT_EQ (canonicalSong (someValue, broken), someValue);
        EXPECT_EQ (canonicalSong (someValue, plan), someKey);
    }
    EXPECT_EQ (canonicalSong (utf8 (toneLibrary::catalogueSongs::songKeyRenames[1].from) + " - DI", broken),
               utf8 (toneLibrary::catalogueSongs::songKeyRenames[1].to));
}

TEST (ToneCatalogue, FavouritesOfListedAndHiddenTones)
{
    Folder folder;
    int hidden = -1;
    for (int i = 0; i < P::toneCount() && hidden < 0; ++i)
        if (!P::toneListed (i))
            hidden = i;
    ASSERT_GE (hidden, 0);

    {
        // The scope ends this processor before the file is rewritten, so the reader below starts
        // from the file alone.
        FretprintProcessor p (folder.favourites());
        EXPECT_FALSE (p.setToneFavorite (hidden, true));
        EXPECT_FALSE (folder.favourites().exists());
        EXPECT_FALSE (p.setToneFavorite (-1, true));
        EXPECT_FALSE (p.setToneFavorite (231, true));
        EXPECT_FALSE (p.toneIsFavorite (231));

        ASSERT_TRUE (p.setToneFavorite (0, true));
        EXPECT_TRUE (p.toneIsFavorite (0));
        EXPECT_FALSE (p.toneIsFavorite (1));
    }

    // The hidden tone's id written into the file by hand is still not a favourite.
    juce::Array<juce::var> ids{ P::toneFavoriteId (0), P::toneFavoriteId (hidden),
                                P::toneFavoriteId (1).toUpperCase() };
    auto* object = new juce::DynamicObject();
    object->setProperty ("version", 1);
    object->setProperty ("tones", ids);
    ASSERT_TRUE (folder.favourites().replaceWithText (juce::JSON::toString (juce::var (object))));
    FretprintProcessor reader (folder.favourites());
    EXPECT_TRUE (reader.toneIsFavorite (0));
    EXPECT_FALSE (reader.toneIsFavorite (hidden));
    EXPECT_FALSE (reader.toneIsFavorite (1)); // case-sensitive
    const auto before = folder.favourites().loadFileAsString();
    EXPECT_FALSE (reader.setToneFavorite (hidden, false));
    EXPECT_EQ (folder.favourites().loadFileAsString(), before);

    // A failed change shows the store's sentence as the status.
    ASSERT_TRUE (folder.favourites().replaceWithText ("{\"version\": 3}"));
    // Version 3 is not accepted, so the change fails and tone 0 stays a favourite in memory.
    EXPECT_FALSE (reader.setToneFavorite (0, false));
    EXPECT_EQ (reader.status(), "Could not read favorites; the existing file has not been changed.");
    EXPECT_TRUE (reader.toneIsFavorite (0));
}

// What the processor takes from the catalogue: the first tone's profile and name at start-up,
// each tone's built-in transpose in song mode, and the DI-fit flag of the block's snapshot.
TEST (ToneCatalogue, ProcessorReadsTheCurrentTone)
{
    Folder folder;
    FretprintProcessor p (folder.favourites());
    EXPECT_TRUE (p.reference.valid);
    EXPECT_EQ (p.reference.name, P::toneName (0));
    EXPECT_EQ (p.reference.linked, toneLibrary::profileForTone (0).linked);
    EXPECT_TRUE (p.status().startsWith (P::toneName (0) + " selected."));

    auto* transpose = p.parameters.getParameter ("transpose");
    transpose->setValueNotifyingHost (transpose->convertTo0to1 (2.0f));
    int transposed = 0;
    for (int i = 0; i < P::toneCount(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& r = toneLibrary::toneRecord (i);
        // Setting the index directly avoids a full tone load, which would change other parameters
        // on the way.
        p.currentTone = i;
        p.ampMode = false;
        // Song mode adds the record's transpose to the 2 set by hand: a record of -12 gives -10
        // and one of -1 gives 1.
        EXPECT_EQ (p.effectiveTranspose(), juce::jlimit (-12, 12, 2 + r.presetTranspose));
        // The number is one more than the index, which leaves 0 to mean none: tone 196 gives 197.
        EXPECT_EQ (p.settings().diFitTone, P::toneReferenceId (i).startsWith ("DIFit_") ? i + 1 : 0);
        // Amp mode ignores the tone: just the hand-set 2 remains and the DI-fit number is 0.
        p.ampMode = true;
        EXPECT_EQ (p.effectiveTranspose(), 2);
        EXPECT_EQ (p.settings().diFitTone, 0);
        transposed += r.presetTranspose != 0;
    }
    EXPECT_EQ (transposed, 4);
}
