/*
 * Checks the recipe data compiled into the program against the tone catalogue and the real
 * parameter ranges. The effect rows come from C++ tables, while the bank, the decisions and the
 * rigs are embedded JSON parsed afresh in each test that reads them. Helpers look tones up by song
 * and name, push values through a TreeHost's parameters and rebuild the canonical text that recipe
 * hashes are taken over. The bank test ties entries to catalogue tones, and the decisions test
 * then joins choices to those entries by id. The tests share no state, so they can run in any
 * order.
 */
#include "processor/ToneEffects.h"
#include "processor/ToneRecord.h"
#include "tests/processor/TreeHost.h"

#include "BinaryData.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

namespace
{
// An unknown resource name and text that fails to parse both give a void var, so callers test for
// an object or array before relying on the content.
juce::var embeddedJson (const char* resource)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (resource, size);
    if (data == nullptr)
        return {};
    return juce::JSON::parse (juce::String::fromUTF8 (data, size));
}

// Scans the catalogue in order and gives the first index where both song and name match exactly,
// or -1 when none does. Song and name are needed together because the name alone is not treated as
// unique.
int toneNamed (const juce::String& song, const juce::String& name)
{
    for (int i = 0; i < toneLibrary::catalogueSize; ++i)
    {
        const auto& r = toneLibrary::toneRecord (i);
        if (juce::String::fromUTF8 (r.song) == song && juce::String::fromUTF8 (r.name) == name)
            return i;
    }
    return -1;
}

juce::String referenceOf (int tone)
{
    const auto& r = toneLibrary::toneRecord (tone);
    return toneLibrary::referenceIdOf (r.profile, r.profileSize);
}

// The value survives value -> normalised -> value on the tree's parameter within 0.001.
bool onRangeAndGrid (const juce::AudioProcessorValueTreeState& tree, const juce::String& id, double value)
{
    auto* p = tree.getParameter (id);
    if (p == nullptr || !std::isfinite (value))
        return false;
    const float v = (float) value;
    // Converting to 0..1 clamps to the parameter's range and converting back snaps to its step, so
    // a value that was out of range or off the grid returns changed. On a 0 to 100 range, 120
    // would come back as 100 and fail by 20.
    return std::abs (p->convertFrom0to1 (p->convertTo0to1 (v)) - v) <= 0.001f;
}

// The shortest decimal text that reads back as the same double, whole numbers without a fraction:
// the number form of canonical JSON for these recipes.
std::string canonicalNumber (double v)
{
    // Below 1e15 a whole double fits a long long exactly, so the cast loses nothing: 3.0 gives
    // "3", and negative zero gives "0".
    if (v == std::floor (v) && std::abs (v) < 1.0e15)
        return std::to_string ((long long) v);
    char text[40];
    // Seventeen significant digits are enough to restore any finite double, so the loop ends with
    // an exact text at the latest there. For 0.25, one digit gives "0.2", which reads back
    // differently, and two digits give "0.25".
    for (int precision = 1; precision <= 17; ++precision)
    {
        std::snprintf (text, sizeof text, "%.*g", precision, v);
        if (std::strtod (text, nullptr) == v)
            break;
    }
    return text;
}

// Canonical JSON of an object of id -> number: keys sorted, no whitespace.
std::string canonicalJson (const juce::var& object)
{
    // The map orders keys by their bytes, so the text, and any hash of it, does not depend on the
    // property order in the JSON file. The argument must hold an object, since its pointer is used
    // unchecked.
    std::map<std::string, double> sorted;
    for (const auto& p : object.getDynamicObject()->getProperties())
        sorted[p.name.toString().toStdString()] = (double) p.value;
    std::string out = "{";
    // Only the opening brace is present before the first pair, so a size above 1 means a comma is
    // due. Keys b = 0.5 and a = 1 give {"a":1,"b":0.5}, and an empty object gives {}.
    for (const auto& [key, value] : sorted)
        out += (out.size() > 1 ? "," : "") + ("\"" + key + "\":") + canonicalNumber (value);
    return out + "}";
}
} // namespace

// Every effect row names a catalogue tone, once, with values its parameters can hold.
TEST (ToneRecipeData, EffectRowsNameCatalogueTones)
{
    TreeHost host;
    std::set<std::pair<std::string, std::string>> keys;
    const auto& rows = toneLibrary::toneEffectRows;
    EXPECT_EQ (std::size (rows), 58u);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const int tone = toneNamed (juce::String::fromUTF8 (row.song), juce::String::fromUTF8 (row.name));
        EXPECT_GE (tone, 0) << row.song;
        // The insertion reports false for a pair already seen, which is how a second row for the
        // same tone is caught.
        EXPECT_TRUE (keys.insert ({ row.name, row.song }).second);
        const std::pair<const char*, double> values[] = {
            { "delayFeedback", row.delayFeedback }, { "delayTone", row.delayTone },
            { "delayMode", row.delayMode },         { "roomIr", row.roomIr },
            { "chorusMix", row.chorusMix },         { "chorusRate", row.chorusRate },
            { "chorusDepth", row.chorusDepth },
        };
        for (const auto& [id, value] : values)
            EXPECT_TRUE (onRangeAndGrid (host.tree, id, value)) << id << " " << value;
    }
}

// The bank's entries: recipes of exactly 94 parameters on their ranges and grids, identified by
// the SHA-256 of their canonical JSON, matching the catalogue, except one entry of a withdrawn
// run and one whose song and name belong to another tone.
TEST (ToneRecipeData, BankEntriesAreValidRecipesOfCatalogueTones)
{
    TreeHost host;
    const auto bank = embeddedJson ("EQAuditions_json");
    ASSERT_TRUE (bank.isObject());
    EXPECT_EQ ((int) bank["version"], 1);
    EXPECT_TRUE (bank["run"].toString().isNotEmpty());
    const auto* entries = bank["entries"].getArray();
    ASSERT_NE (entries, nullptr);
    EXPECT_EQ (entries->size(), 24);
    const auto* withdrawnRuns = bank["withdrawnRuns"].getArray();
    ASSERT_NE (withdrawnRuns, nullptr);

    std::set<juce::String> ids, kinds;
    int withdrawn = 0, mismatched = 0;
    for (const auto& e : *entries)
    {
        SCOPED_TRACE (e["id"].toString());
        EXPECT_TRUE (ids.insert (e["id"].toString()).second);
        kinds.insert (e["kind"].toString());
        for (const char* side : { "old", "new" })
        {
            // Null when the side is missing or not an object. The assertion ends the test there,
            // which also protects the hashing of the "new" side below.
            auto* recipe = e[side].getDynamicObject();
            ASSERT_NE (recipe, nullptr);
            EXPECT_EQ (recipe->getProperties().size(), 94) << side;
            for (const auto& p : recipe->getProperties())
                EXPECT_TRUE (onRangeAndGrid (host.tree, p.name.toString(), (double) p.value))
                    << side << " " << p.name.toString() << " " << p.value.toString();
        }
        // The hash covers only the "new" recipe. Any change to its values, or to the number format
        // above, changes the digest and the id suffix checked next, which is the digest's first 16
        // hex digits.
        const auto digest = juce::SHA256 (canonicalJson (e["new"]).c_str(), canonicalJson (e["new"]).size());
        EXPECT_EQ (e["recipeSha256"].toString(), digest.toHexString());
        EXPECT_TRUE (e["id"].toString().endsWith (e["recipeSha256"].toString().substring (0, 16)));
        EXPECT_TRUE (std::isfinite ((double) e["oldSimilarity"])
                     && std::isfinite ((double) e["newSimilarity"]));

        // An entry without this property yields a void value, which does not equal a run name in
        // the list.
        if (withdrawnRuns->contains (e["analysisRun"]))
            ++withdrawn;
        const int index = (int) e["index"];
        // Must be fatal, because the index is used for the catalogue lookup on the next line.
        ASSERT_TRUE (index >= 0 && index < toneLibrary::catalogueSize);
        const auto& r = toneLibrary::toneRecord (index);
        // All three must agree, so a right song and name with another tone's reference still
        // counts as a mismatch.
        const bool matches = e["song"].toString() == juce::String::fromUTF8 (r.song)
                             && e["tone"].toString() == juce::String::fromUTF8 (r.name)
                             && e["referenceId"].toString() == referenceOf (index);
        if (!matches)
        {
            ++mismatched;
            // It names another real tone, as an entry filed under the wrong index would.
            const int named = toneNamed (e["song"].toString(), e["tone"].toString());
            EXPECT_GE (named, 0);
            EXPECT_EQ (e["referenceId"].toString(), referenceOf (named));
        }
    }
    EXPECT_EQ (withdrawn, 1);
    EXPECT_EQ (mismatched, 1);
    EXPECT_EQ (kinds, (std::set<juce::String>{ "alternative", "primary" }));
}

// The decisions belong to the bank's run, select entries by id and hash, and follow the measured
// similarities: keep-new exactly when the candidate measured closer to the reference.
TEST (ToneRecipeData, DecisionsFollowTheMeasuredSimilarities)
{
    const auto bank = embeddedJson ("EQAuditions_json");
    const auto winners = embeddedJson ("ApprovedToneWinners_json");
    ASSERT_TRUE (winners.isObject());
    EXPECT_EQ ((int) winners["version"], 1);
    EXPECT_EQ (winners["run"].toString(), bank["run"].toString());
    const auto* choices = winners["choices"].getArray();
    ASSERT_NE (choices, nullptr);
    EXPECT_EQ (choices->size(), 20);

    std::map<juce::String, juce::var> byId;
    for (const auto& e : *bank["entries"].getArray())
        byId[e["id"].toString()] = e;
    std::map<juce::String, int> decisions;
    bool refusedEntryChosen = false;
    for (const auto& c : *choices)
    {
        SCOPED_TRACE (c["id"].toString());
        // Stops the test before the map's subscript could insert an empty entry for an unknown id.
        ASSERT_EQ (byId.count (c["id"].toString()), 1u);
        const auto& e = byId[c["id"].toString()];
        EXPECT_EQ (c["recipeSha256"].toString(), e["recipeSha256"].toString());
        EXPECT_EQ ((int) c["index"], (int) e["index"]);
        // Strictly greater, so a tie keeps the old recipe: 0.91 against 0.88 is keep-new, 0.88
        // against 0.88 is keep-old.
        const bool closer = (double) e["newSimilarity"] > (double) e["oldSimilarity"];
        EXPECT_EQ (c["decision"].toString(), closer ? "keep-new" : "keep-old");
        ++decisions[c["decision"].toString()];
        // Stays true once any chosen entry carries the property, whatever its value.
        refusedEntryChosen |= e.hasProperty ("analysisRun");
    }
    // A decision that never occurred reads as 0 here, so both outcomes must appear among the
    // choices.
    EXPECT_GT (decisions["keep-new"], 0);
    EXPECT_GT (decisions["keep-old"], 0);
    EXPECT_TRUE (refusedEntryChosen);

    const auto marlowe = embeddedJson ("MarloweToneRigs_json");
    EXPECT_EQ ((int) marlowe["version"], 1);
    // Separates a missing list, which fails here, from the present but empty list expected below.
    ASSERT_NE (marlowe["tones"].getArray(), nullptr);
    EXPECT_TRUE (marlowe["tones"].getArray()->isEmpty());
}
