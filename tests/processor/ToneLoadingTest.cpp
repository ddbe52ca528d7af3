/*
 * Loads tones into a processor and checks where the values of its controls come from. A load
 * starts from the tone's record and fixed tables of synth and effect settings, and the recipe
 * documents may then replace values: a family's rig, the tone's own rig, an approved recipe from
 * the bank or a reverb companion's mix. useToneRecipes has to come before loadTone; a test passes
 * it noRecipes() to see the record and tables alone, or a RecipeFixture whose documents it has
 * altered. Without that call the processor works from the embedded documents.
 */
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrites.h"
#include "processor/Processor.h"
#include "processor/ToneEffects.h"
#include "processor/ToneRecipes.h"
#include "processor/ToneRecord.h"
#include "tests/processor/TestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
using P = FretprintProcessor;

using processorTest::Folder;

float legal (const char* id, float v)
{
    // Expected values pass through the parameter's own limits and steps, because a load leaves a
    // value the parameter can hold, not the raw number of the table.
    return fpAudio::legalParameterValue (fpAudio::parameterIndex (id), v);
}

// The first tone for which `test` holds, or -1.
int findTone (const std::function<bool (int)>& test)
{
    for (int i = 0; i < P::toneCount(); ++i)
        if (test (i))
            return i;
    return -1;
}

// Covers Marlowe_ and Tarn_ besides the four own-rig families: a recipe document or a rig can
// overwrite their record values, so tests of the record avoid them all.
bool inRecipeFamily (int i)
{
    const auto ref = P::toneReferenceId (i);
    for (const char* prefix : { "ArcV2_", "YouthfireV2_", "LibraryV2_", "DIFit_", "Marlowe_", "Tarn_" })
        if (ref.startsWith (prefix))
            return true;
    return false;
}

// A plain tone: listed, of no recipe family.
int plainTone (int after = -1)
{
    // The comparison is strict, so plainTone (plainTone()) gives the second such tone.
    return findTone ([after] (int i) { return i > after && P::toneListed (i) && !inRecipeFamily (i); });
}

juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* o = new juce::DynamicObject();
    for (const auto& [key, value] : properties)
        o->setProperty (key, value);
    return juce::var (o);
}

juce::var array (std::initializer_list<juce::var> items)
{
    juce::Array<juce::var> a;
    for (const auto& item : items)
        a.add (item);
    return juce::var (a);
}

// A bank recipe: 94 unprotected ids at their defaults, with `bass` as given.
juce::var recipe (float bass, int size = 94)
{
    auto* o = new juce::DynamicObject();
    // The limit counts the keys already stored, so recipe (0.123f, 93) is the full recipe without
    // its last key. The controls protected from recipes are passed over and do not count.
    for (const auto& spec : fpAudio::parameterSpecs())
        if (o->getProperties().size() < size && !toneLibrary::protectedFromRecipes (spec.id, false))
            o->setProperty (spec.id, spec.id == "bass" ? (double) bass : (double) spec.defaultValue);
    return juce::var (o);
}

juce::String json (const juce::var& v)
{
    return juce::JSON::toString (v, false, 15);
}

// The recipe documents of one test, each changed by the case before they are parsed.
struct RecipeFixture
{
    juce::var bank, decisions, marlowe, tarn, companions;
    // Kept in the fixture because parse() returns a reference to it; the reference ends with the
    // fixture, and another parse() replaces what it shows.
    toneLibrary::ToneRecipes parsed;

    explicit RecipeFixture (int tone)
    {
        // As built, the entry, the choice and the catalogue agree on run, id, index, digest, song,
        // name and reference, so the recipe is approved. Bass is 0.123 on the old side and 0.876
        // on the new, which tells a test which side was loaded.
        auto entry = object ({ { "id", "001-primary-aa" },
                               { "index", tone },
                               { "kind", "primary" },
                               { "song", P::toneSong (tone) },
                               { "tone", P::toneName (tone) },
                               { "referenceId", P::toneReferenceId (tone) },
                               { "recipeSha256", juce::String::repeatedString ("ab", 32) },
                               { "old", recipe (0.123f) },
                               { "new", recipe (0.876f) } });
        // The entry names no analysisRun, so the withdrawn "run-w" does not touch it until a case
        // adds that name.
        bank = object ({ { "version", 1 },
                         { "run", "run-a" },
                         { "entries", array ({ entry }) },
                         { "withdrawnRuns", array ({ "run-w" }) } });
        decisions = object (
            { { "version", 1 },
              { "run", "run-a" },
              { "choices", array ({ object ({ { "id", "001-primary-aa" },
                                              { "recipeSha256", juce::String::repeatedString ("ab", 32) },
                                              { "index", tone },
                                              { "decision", "keep-old" } }) }) } });
        // These three documents start out with nothing that applies to a tone; a test fills in the
        // one it is about.
        marlowe = object ({ { "version", 1 }, { "tones", array ({}) } });
        tarn = object ({});
        companions = object ({ { "rows", array ({}) } });
    }

    // The var is a copy, but it shares the object inside the document, so setting a property
    // through it changes what parse() will read.
    juce::var entry() { return bank["entries"][0]; }
    juce::var choice() { return decisions["choices"][0]; }

    const toneLibrary::ToneRecipes& parse()
    {
        // The documents go through text, so a test takes the same road as embedded JSON, number
        // parsing included.
        parsed = toneLibrary::parseToneRecipes (json (bank), json (decisions), json (marlowe), json (tarn),
                                                json (companions));
        return parsed;
    }
};

// Recipe documents that refine nothing, so that a check sees the record and the fixed tables only.
const toneLibrary::ToneRecipes& noRecipes()
{
    static const toneLibrary::ToneRecipes none;
    return none;
}

std::vector<float> allValues (const P& p)
{
    std::vector<float> values;
    for (const auto& spec : fpAudio::parameterSpecs())
        values.push_back (p.value (spec.id.toRawUTF8()));
    return values;
}
} // namespace

// The recipe documents are found among the embedded resources by their file names.
TEST (ToneLoading, EmbeddedDocumentsAreFoundByFileName)
{
    EXPECT_TRUE (
        toneLibrary::embeddedText ("ReverbCompanions.json").contains ("strumvale-reference-doubles-v1"));
    EXPECT_TRUE (toneLibrary::embeddedText ("Tarn_96_MainRiff.json").contains ("Tarn_96_MainRiff"));
    EXPECT_TRUE (toneLibrary::embeddedText ("NoSuchDocument.json").isEmpty());
    EXPECT_TRUE (toneLibrary::embeddedToneRecipes().companions.isObject());
}

TEST (ToneLoading, HiddenDoubleKickLoadsTheBreakdownAfterIt)
{
    const int hidden = findTone ([] (int i) { return P::toneReferenceId (i) == "ArcV2_DoubleKick"; });
    const int breakdown = findTone ([] (int i) { return P::toneReferenceId (i) == "ArcV2_Breakdown"; });
    ASSERT_GE (hidden, 0);
    ASSERT_EQ (breakdown, hidden + 1);
    EXPECT_FALSE (P::toneListed (hidden));

    Folder folder;
    P p (folder.favourites());
    // The index, status and reference all have to show the breakdown; a mixture would mean the
    // swap came too late in the load.
    p.loadTone (hidden);
    EXPECT_EQ (p.currentTone.load(), breakdown);
    EXPECT_TRUE (p.status().startsWith (P::toneName (breakdown) + " selected."));
    EXPECT_EQ (p.reference.name, P::toneName (breakdown));
}

TEST (ToneLoading, RefusedSilentlyDuringALearnAndInAmpMode)
{
    Folder folder;
    // The second plain tone has an index of at least 1, so it differs from tone 0, on which a new
    // processor starts. Loading the current tone again could hide a change.
    const int other = plainTone (plainTone());
    for (const bool inAmpMode : { false, true })
    {
        SCOPED_TRACE (inAmpMode ? "amp mode" : "learning");
        P p (folder.favourites());
        if (inAmpMode)
            ASSERT_TRUE (p.setAmpMode (true));
        else
            p.learnState = P::learnStartRequested;
        // Taken after the mode or learn state is set, so that just the effect of the load is
        // compared.
        const auto before = allValues (p);
        const auto status = p.status();
        const int generation = p.generation.load(), tone = p.currentTone.load();

        p.loadTone (other);
        EXPECT_EQ (allValues (p), before);
        EXPECT_EQ (p.status(), status);
        EXPECT_EQ (p.generation.load(), generation);
        EXPECT_EQ (p.currentTone.load(), tone);
        p.learnState = P::learnIdle;
    }
}

// The record's starting point, the tempo, the pedal and the flags of a load.
TEST (ToneLoading, RecordTempoPedalAndFlags)
{
    Folder folder;
    P p (folder.favourites());
    p.useToneRecipes (noRecipes()); // only the record, the tables and the presets

    const int withTempo =
        findTone ([] (int i) { return P::toneListed (i) && P::toneTempo (i) > 0.0f && !inRecipeFamily (i); });
    const int noTempo = findTone (
        [] (int i) { return P::toneListed (i) && P::toneTempo (i) <= 0.0f && !inRecipeFamily (i); });
    const int withPedal =
        findTone ([] (int i) { return !inRecipeFamily (i) && toneLibrary::toneRecord (i).pedal != 0; });
    const int noPedal =
        findTone ([] (int i) { return !inRecipeFamily (i) && toneLibrary::toneRecord (i).pedal == 0; });
    ASSERT_TRUE (withTempo >= 0 && noTempo >= 0 && withPedal >= 0 && noPedal >= 0);

    // 77 is a tempo set by hand. A tone without a tempo has to leave it alone, and the next one,
    // which has its own, replaces it.
    toneLibrary::setPlainValue (p.parameters, "globalBpm", 77.0f);
    p.loadTone (noTempo);
    EXPECT_NEAR (p.value ("globalBpm"), 77.0f, 1e-4);
    p.loadTone (withTempo);
    EXPECT_NEAR (p.value ("globalBpm"), legal ("globalBpm", P::toneTempo (withTempo)), 1e-3);

    // Pedal type 0 means no pedal, so the switch follows from the type: a type above 0 turns it
    // on.
    p.loadTone (withPedal);
    EXPECT_NEAR (p.value ("pedalOn"), 1.0f, 1e-4);
    EXPECT_NEAR (p.value ("pedal"), (float) toneLibrary::toneRecord (withPedal).pedal, 1e-4);

    // A board slot and the post EQ set by hand go back to their defaults.
    toneLibrary::setPlainValue (p.parameters, "board3Type", 4.0f);
    toneLibrary::setPlainValue (p.parameters, "gEq1000", 6.0f);
    toneLibrary::setPlainValue (p.parameters, "doublerAdditive", 1.0f);
    // Both flags describe the state before the load, so they are raised by hand to show that the
    // load clears them.
    p.matched = true;
    p.levelTrimValid = true;
    const int generation = p.generation.load();

    p.loadTone (noPedal);
    const auto& r = toneLibrary::toneRecord (noPedal);
    EXPECT_EQ (p.currentTone.load(), noPedal);
    EXPECT_NEAR (p.value ("pedalOn"), 0.0f, 1e-4);
    EXPECT_NEAR (p.value ("pedal"), 0.0f, 1e-4);
    EXPECT_NEAR (p.value ("board3Type"), 0.0f, 1e-4);
    EXPECT_NEAR (p.value ("gEq1000"), 0.0f, 1e-4);
    EXPECT_NEAR (p.value ("doublerAdditive"), 0.0f, 1e-4);
    EXPECT_NEAR (p.value ("bass"), legal ("bass", r.bass), 1e-5);
    EXPECT_NEAR (p.value ("time"), legal ("time", r.time), 1e-3);
    EXPECT_NEAR (p.value ("amp"), legal ("amp", (float) r.amp), 1e-4);
    // Each effect's switch follows from its amount: on when the amount is above 0, off otherwise.
    EXPECT_NEAR (p.value ("delayOn"), p.value ("delay") > 0.0f ? 1.0f : 0.0f, 1e-4);
    EXPECT_NEAR (p.value ("reverbOn"), p.value ("reverb") > 0.0f ? 1.0f : 0.0f, 1e-4);
    EXPECT_FALSE (p.matched.load());
    EXPECT_FALSE (p.levelTrimValid.load());
    EXPECT_EQ (p.generation.load(), generation + 1);
    // Without a cached take there is nothing to re-apply, so the flag stays down and the status
    // asks the player to play once.
    EXPECT_FALSE (p.toneJustLoaded.load());
    EXPECT_TRUE (p.status().startsWith (P::toneName (noPedal)
                                        + " selected. Rig starting point loaded; play once to calibrate."));

    // With a cached take the load asks the road to re-apply it.
    p.cachedTake = true;
    p.loadTone (withPedal);
    EXPECT_TRUE (p.toneJustLoaded.load());
    EXPECT_TRUE (
        p.status().startsWith (P::toneName (withPedal) + " selected. Reusing this session's performance..."));
}

// Every tone with a built-in transpose says so with its real value, in words the editor's status
// mapping does not take for another state.
TEST (ToneLoading, BuiltInTransposeSentenceStatesTheValue)
{
    Folder folder;
    P p (folder.favourites());
    int seen = 0;
    for (int i = 0; i < P::toneCount(); ++i)
    {
        const int t = toneLibrary::toneRecord (i).presetTranspose;
        // Loading the hidden double-kick tone selects the one after it, so its own transpose would
        // not appear in the status.
        if (t == 0 || P::toneReferenceId (i) == "ArcV2_DoubleKick")
            continue;
        ++seen;
        p.loadTone (i);
        // A negative number brings its own minus sign; only a positive one needs the plus added,
        // so -12 reads "-12 st" and 3 would read "+3 st".
        const auto amount = t > 0 ? "+" + juce::String (t) : juce::String (t);
        const auto sentence = " Built-in " + amount + " st; global transpose adds to this.";
        EXPECT_TRUE (p.status().endsWith (sentence)) << p.status();
        // Just the new sentence is searched, because the status before it may well contain "play
        // once" as the normal request to calibrate.
        for (const char* phrase :
             { "restored", "cached performance", "play once", "Play and Learn", "learn your guitar" })
            EXPECT_FALSE (sentence.containsIgnoreCase (phrase));
    }
    EXPECT_GT (seen, 0);
}

TEST (ToneLoading, GuitarSynthPresetsByNameAndSong)
{
    Folder folder;
    P p (folder.favourites());
    p.useToneRecipes (noRecipes()); // only the record, the tables and the presets
    struct Case
    {
        const char* name;
        float square, poly, level;
    };
    for (const auto& c :
         { Case{ "Synth", 0.25f, 0.78f, 0.65f }, Case{ "Rhythm Synth", 0.287f, 0.101f, 1.64f },
           Case{ "Melody Synth", 0.743f, 0.379f, 0.62f } })
    {
        SCOPED_TRACE (c.name);
        // Name alone is not enough: listing 3 limits the search to the tones on amp 8, of which
        // the table has three, one for each case.
        const int tone = findTone (
            [&] (int i) { return P::toneName (i) == c.name && toneLibrary::toneRecord (i).listing == 3; });
        ASSERT_GE (tone, 0);
        p.loadTone (tone);
        EXPECT_NEAR (p.value ("synthSquare"), c.square, 1e-5);
        EXPECT_NEAR (p.value ("synthPoly"), c.poly, 1e-5);
        EXPECT_NEAR (p.value ("synthLevel"), c.level, 1e-5);
    }
    // A plain tone loaded afterwards returns to 0.8 and 1.0, so nothing of the last synth preset
    // stays behind.
    p.loadTone (plainTone());
    EXPECT_NEAR (p.value ("synthSquare"), 0.8f, 1e-5);
    EXPECT_NEAR (p.value ("synthLevel"), 1.0f, 1e-5);
}

// Every tone outside the own-rig families ends with the delay, room and chorus of its last row in
// the effect table, or the defaults without one; rows match by tone name and song together.
TEST (ToneLoading, EffectTableByNameAndSong)
{
    Folder folder;
    P p (folder.favourites());
    p.useToneRecipes (noRecipes());
    int withRow = 0;
    for (int i = 0; i < P::toneCount(); ++i)
    {
        // These four families can bring effect values in their own profiles, so the table does not
        // settle their result. Marlowe_ and Tarn_ tones stay in, because noRecipes() takes away
        // the documents that would change them.
        const auto ref = P::toneReferenceId (i);
        if (ref.startsWith ("ArcV2_") || ref.startsWith ("YouthfireV2_") || ref.startsWith ("LibraryV2_")
            || ref.startsWith ("DIFit_"))
            continue;
        SCOPED_TRACE (i);
        toneLibrary::ToneEffects expected{ nullptr, nullptr, 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f };
        // There is no break, so a later row with the same name and song replaces an earlier one.
        for (const auto& row : toneLibrary::toneEffectRows)
            if (P::toneName (i) == juce::String::fromUTF8 (row.name)
                && P::toneSong (i) == juce::String::fromUTF8 (row.song))
                expected = row;
        withRow += expected.name != nullptr;
        p.loadTone (i);
        EXPECT_NEAR (p.value ("delayFeedback"), legal ("delayFeedback", expected.delayFeedback), 1e-5);
        EXPECT_NEAR (p.value ("delayTone"), legal ("delayTone", expected.delayTone), 1e-5);
        EXPECT_NEAR (p.value ("delayMode"), (float) expected.delayMode, 1e-5);
        EXPECT_NEAR (p.value ("roomIr"), (float) expected.roomIr, 1e-5);
        EXPECT_NEAR (p.value ("chorusMix"), legal ("chorusMix", expected.chorusMix), 1e-5);
        EXPECT_NEAR (p.value ("chorusRate"), legal ("chorusRate", expected.chorusRate), 1e-5);
        EXPECT_NEAR (p.value ("chorusDepth"), legal ("chorusDepth", expected.chorusDepth), 1e-5);
        EXPECT_EQ (p.value ("chorusOn"), expected.chorusMix > 0.0f ? 1.0f : 0.0f);
        EXPECT_EQ (p.value ("delaySync"), 0.0f);
    }
    EXPECT_GT (withRow, 0);
}

// The approved recipe reaches its tone only when the decision, the bank entry and the catalogue
// all agree.
TEST (ToneLoading, ApprovedRecipeOnlyWhenEverythingAgrees)
{
    const int tone = plainTone();
    // A refused recipe leaves the bass of the record, so this is the expected value wherever a
    // case breaks a condition.
    const float fromRecord = legal ("bass", toneLibrary::toneRecord (tone).bass);
    struct Case
    {
        const char* what;
        std::function<void (RecipeFixture&)> change;
        float bass;
    };
    // The first two cases pick a side; each later one breaks a single link and must fall back to
    // the record. The decision stays keep-old in the cases that spoil "new", which shows that a
    // bad value on either side refuses the whole entry. 1e20 does not fit an int, so such an index
    // has to be refused, not converted.
    const Case cases[] = {
        { "keep-old", [] (RecipeFixture&) {}, 0.123f },
        { "keep-new",
          [] (RecipeFixture& f) { f.choice().getDynamicObject()->setProperty ("decision", "keep-new"); },
          0.876f },
        { "other decision",
          [] (RecipeFixture& f) { f.choice().getDynamicObject()->setProperty ("decision", "maybe"); },
          fromRecord },
        { "decisions of another run",
          [] (RecipeFixture& f) { f.decisions.getDynamicObject()->setProperty ("run", "run-b"); },
          fromRecord },
        { "withdrawn run",
          [] (RecipeFixture& f) { f.entry().getDynamicObject()->setProperty ("analysisRun", "run-w"); },
          fromRecord },
        { "other song",
          [] (RecipeFixture& f) { f.entry().getDynamicObject()->setProperty ("song", "Another song"); },
          fromRecord },
        { "other reference",
          [] (RecipeFixture& f) { f.entry().getDynamicObject()->setProperty ("referenceId", "Nope"); },
          fromRecord },
        { "other digest",
          [] (RecipeFixture& f) { f.choice().getDynamicObject()->setProperty ("recipeSha256", "00"); },
          fromRecord },
        { "huge index", [] (RecipeFixture& f) { f.entry().getDynamicObject()->setProperty ("index", 1e20); },
          fromRecord },
        { "93 keys",
          [] (RecipeFixture& f) { f.entry().getDynamicObject()->setProperty ("old", recipe (0.123f, 93)); },
          fromRecord },
        { "off the grid",
          [] (RecipeFixture& f) { f.entry()["new"].getDynamicObject()->setProperty ("amp", 2.5); },
          fromRecord },
        { "out of range",
          [] (RecipeFixture& f) { f.entry()["new"].getDynamicObject()->setProperty ("time", 5000.0); },
          fromRecord },
        { "unknown id",
          [] (RecipeFixture& f)
          {
              // One key leaves as the unknown one enters, so the number of keys does not give the
              // case away and the name itself has to be checked.
              auto* o = f.entry()["old"].getDynamicObject();
              o->removeProperty ("drive");
              o->setProperty ("noSuchControl", 0.5);
          },
          fromRecord },
    };

    Folder folder;
    P p (folder.favourites());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new fixture for each case keeps one change from carrying into the next, while the
        // processor is reused, so a refused case after an approved one also proves that the
        // approved bass is gone.
        RecipeFixture fixture (tone);
        c.change (fixture);
        p.useToneRecipes (fixture.parse());
        p.loadTone (tone);
        EXPECT_NEAR (p.value ("bass"), c.bass, 1e-5);
        // Approval and bass have to agree: a recipe object is handed out exactly where the bass
        // does not come from the record. Another tone gets none.
        EXPECT_EQ (p.approvedToneRecipe (tone).isObject(), c.bass != fromRecord);
        EXPECT_FALSE (p.approvedToneRecipe (tone == 0 ? 1 : 0).isObject());
    }
}

// The Marlowe family file and the Tarn tone's own rig never touch the protected controls.
TEST (ToneLoading, FamilyRigsKeepTheProtectedControls)
{
    const int marlowe =
        findTone ([] (int i) { return P::toneListed (i) && P::toneReferenceId (i).startsWith ("Marlowe_"); });
    const int tarn = findTone ([] (int i) { return P::toneReferenceId (i) == "Tarn_96_MainRiff"; });
    ASSERT_TRUE (marlowe >= 0 && tarn >= 0);

    Folder folder;
    P p (folder.favourites());
    for (const bool matching : { true, false })
    {
        SCOPED_TRACE (matching ? "matching entry" : "entry of another name");
        RecipeFixture fixture (marlowe);
        fixture.decisions = object ({});
        // The entry mixes a protected control, a usable one and an unknown name; the load has to
        // take just the treble.
        fixture.marlowe.getDynamicObject()->setProperty (
            "tones", array ({ object (
                         { { "id", P::toneReferenceId (marlowe) },
                           { "song", P::toneSong (marlowe) },
                           { "name", matching ? P::toneName (marlowe) : juce::String ("Other") },
                           { "parameters",
                             object ({ { "input", 7.0 }, { "treble", 0.111 }, { "noSuch", 1.0 } }) } }) }));
        fixture.tarn =
            object ({ { "rig", object ({ { "parameters", object ({ { "output", -20.0 },
                                                                   { "middle", 0.222 },
                                                                   { "globalBpm", 77.0 } }) } }) } });
        p.useToneRecipes (fixture.parse());
        // The hand-set 1 and -3 differ from the 7 and -20 in the rigs, so a rig that reached a
        // protected control would show.
        toneLibrary::setPlainValue (p.parameters, "input", 1.0f);
        toneLibrary::setPlainValue (p.parameters, "output", -3.0f);

        p.loadTone (marlowe);
        // An entry whose name differs from the tone's is passed over, although its id and song
        // match.
        EXPECT_NEAR (p.value ("treble"),
                     matching ? 0.111f : legal ("treble", toneLibrary::toneRecord (marlowe).treble), 1e-5);
        EXPECT_NEAR (p.value ("input"), 1.0f, 1e-4);

        p.loadTone (tarn);
        EXPECT_NEAR (p.value ("middle"), 0.222f, 1e-5);
        EXPECT_NEAR (p.value ("globalBpm"), 77.0f, 1e-4); // the tempo is not protected from this rig
        EXPECT_NEAR (p.value ("output"), -3.0f, 1e-4);
    }
}

TEST (ToneLoading, ReverbCompanionMixIsClamped)
{
    const int tone = plainTone();
    struct Case
    {
        juce::var mix;
        bool additive;
        float doubler;
    };
    const float recordDoubler = legal ("doubler", toneLibrary::toneRecord (tone).doubler);
    Folder folder;
    P p (folder.favourites());
    // Numbers are clamped to 0 to 1: 1.4 gives 1, -0.2 gives 0 and 0.35 stays. A text or no row at
    // all leaves the record's doubler with the additive switch off.
    for (const auto& c : { Case{ 1.4, true, 1.0f }, Case{ -0.2, true, 0.0f }, Case{ 0.35, true, 0.35f },
                           Case{ "half", false, recordDoubler }, Case{ juce::var(), false, recordDoubler } })
    {
        SCOPED_TRACE (c.mix.toString());
        RecipeFixture fixture (tone);
        fixture.decisions = object ({});
        // Two rows name the same reference and the first one counts. The 0.5 of the second is not
        // expected in any case, not even when the first holds the text "half".
        if (!c.mix.isVoid())
            fixture.companions.getDynamicObject()->setProperty (
                "rows", array ({ object ({ { "reference", P::toneReferenceId (tone) }, { "mix", c.mix } }),
                                 object ({ { "reference", P::toneReferenceId (tone) }, { "mix", 0.5 } }) }));
        p.useToneRecipes (fixture.parse());
        // Switched on by hand, so the cases without a usable mix show that a load turns it off.
        toneLibrary::setPlainValue (p.parameters, "doublerAdditive", 1.0f);
        p.loadTone (tone);
        EXPECT_NEAR (p.value ("doublerAdditive"), c.additive ? 1.0f : 0.0f, 1e-4);
        EXPECT_NEAR (p.value ("doubler"), c.doubler, 1e-5);
    }
}

TEST (ToneLoading, OwnRigOnlyFromAProfileOfTheSameTone)
{
    const auto rig = object ({ { "rig", object ({ { "parameters", object ({ { "bass", 0.3 } }) } }) },
                               { "song", "Song" },
                               { "name", "Lead" } });
    // Song and name must both match. Otherwise the result is void, which also stands for a profile
    // with no rig.
    EXPECT_TRUE (toneLibrary::ownRigParameters (rig, "Song", "Lead").hasProperty ("bass"));
    EXPECT_TRUE (toneLibrary::ownRigParameters (rig, "Other song", "Lead").isVoid());
    EXPECT_TRUE (toneLibrary::ownRigParameters (rig, "Song", "Rhythm").isVoid());
    EXPECT_TRUE (
        toneLibrary::ownRigParameters (object ({ { "song", "Song" }, { "name", "Lead" } }), "Song", "Lead")
            .isVoid());

    // Every family tone of the catalogue ends with its own rig (over the defaults of the reverb
    // and delay switches), except for the controls a rig may not change.
    Folder folder;
    P p (folder.favourites());
    int families = 0;
    for (int i = 0; i < P::toneCount(); ++i)
    {
        const auto ref = P::toneReferenceId (i);
        if (!(ref.startsWith ("ArcV2_") || ref.startsWith ("YouthfireV2_") || ref.startsWith ("LibraryV2_")
              || ref.startsWith ("DIFit_"))
            || ref == "ArcV2_DoubleKick")
            continue;
        const auto& r = toneLibrary::toneRecord (i);
        juce::String error;
        const auto own = toneLibrary::ownRigParameters (
            juce::JSON::parse (juce::String::fromUTF8 (r.profile, r.profileSize)), P::toneSong (i),
            P::toneName (i));
        if (!own.isObject())
            continue;
        ++families;
        p.loadTone (i);
        for (const auto& property : own.getDynamicObject()->getProperties())
        {
            const auto id = property.name.toString();
            // Doubler controls are passed over because a reverb companion can set them too, so the
            // rig need not have the last word there.
            if (toneLibrary::protectedFromRecipes (id, true) || id.startsWith ("doubler"))
                continue;
            EXPECT_NEAR (p.value (id.toRawUTF8()), legal (id.toRawUTF8(), (float) property.value), 1e-3)
                << ref << " " << id;
        }
    }
    EXPECT_GT (families, 0);
}

// The embedded bank and decisions: an entry is refused exactly when its run is withdrawn or it
// does not match its catalogue tone, and each decided tone receives the side its first usable
// choice names.
TEST (ToneLoading, EmbeddedDecisionsReachTheirTones)
{
    Folder folder;
    P p (folder.favourites());
    const auto& recipes = p.bank();
    const auto* entries = recipes.bank["entries"].getArray();
    const auto* choices = recipes.decisions["choices"].getArray();
    ASSERT_TRUE (entries != nullptr && choices != nullptr);

    int refused = 0;
    for (int k = 0; k < entries->size(); ++k)
    {
        const auto& e = entries->getReference (k);
        SCOPED_TRACE (e["id"].toString());
        // toneName and its like clamp, so an index beyond the table reads an edge tone, and the
        // comparison of name, song and reference has to tell them apart.
        const int n = (int) e["index"];
        const bool withdrawn = recipes.bank["withdrawnRuns"].getArray()->contains (e["analysisRun"]);
        const bool matches = P::toneName (n) == e["tone"].toString()
                             && P::toneSong (n) == e["song"].toString()
                             && P::toneReferenceId (n) == e["referenceId"].toString();
        EXPECT_EQ (p.auditionAvailable (k), !withdrawn && matches);
        refused += !p.auditionAvailable (k);
    }
    // An exact total for the embedded bank, to be looked at again when the bank or the catalogue
    // changes.
    EXPECT_EQ (refused, 2);
    // Positions outside the list give a void entry instead of clamping, unlike tone indices.
    EXPECT_TRUE (p.auditionEntry (entries->size()).isVoid());
    EXPECT_TRUE (p.auditionEntry (-1).isVoid());

    std::set<int> decided;
    for (const auto& c : *choices)
    {
        const int n = (int) c["index"];
        // The first usable choice for a tone wins and later ones are passed over. A choice whose
        // entry is refused does not mark the tone as decided, so a later choice can still settle
        // it.
        if (decided.count (n) != 0)
            continue;
        for (int k = 0; k < entries->size(); ++k)
            if (entries->getReference (k)["id"] == c["id"] && p.auditionAvailable (k))
            {
                decided.insert (n);
                const auto side = c["decision"].toString() == "keep-new" ? "new" : "old";
                // Compared as text, because two vars holding separate objects are not equal even
                // with the same contents.
                EXPECT_EQ (juce::JSON::toString (p.approvedToneRecipe (n)),
                           juce::JSON::toString (entries->getReference (k)[side]))
                    << n;
            }
    }
    EXPECT_GT (decided.size(), 0u);
    // The rest of the table must have no approved recipe, so a decision cannot reach a tone it
    // does not name.
    for (int i = 0; i < P::toneCount(); ++i)
        if (decided.count (i) == 0)
        {
            EXPECT_TRUE (p.approvedToneRecipe (i).isVoid()) << i;
        }
}
