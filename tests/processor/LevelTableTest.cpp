/*
 * Builds small calibration documents as text, passes them to toneLibrary::buildLevelTable and
 * checks the per-tone levels that come out. The helpers pick tones from the real catalogue by
 * listing and reference id, so the tests hold no fixed tone numbers for the rows they expect to be
 * accepted. row() writes one tone's entry and trims() wraps such entries into a document, which a
 * test passes as the first argument, with companion doubles second and DI listening levels third.
 * Rejected input shows as fields left at zero and a target of -42 dB. The last test asks the
 * embedded table instead, through baseToneLevelTrimDb.
 */
#include "processor/LevelTable.h"
#include "processor/ToneRecord.h"

#include <gtest/gtest.h>

namespace
{
bool listed (int tone)
{
    const int l = toneLibrary::toneRecord (tone).listing;
    return l == 0 || l == 3;
}

juce::String referenceOf (int tone)
{
    const auto& r = toneLibrary::toneRecord (tone);
    return toneLibrary::referenceIdOf (r.profile, r.profileSize);
}

// The first listed tone whose reference id does (or does not) begin "DIFit_".
int listedTone (bool diFit, int after = -1)
{
    // Starting past `after` lets a caller pass an earlier result to get a second, different tone
    // of the same kind. "LibraryV2_" tones are skipped, so asking for a tone that is not DI-fit
    // gives neither family.
    for (int i = after + 1; i < toneLibrary::catalogueSize; ++i)
        if (listed (i) && referenceOf (i).startsWith ("DIFit_") == diFit
            && !referenceOf (i).startsWith ("LibraryV2_"))
            return i;
    // This failure doesn't stop the test, so a valid index is still returned for the caller to use
    // on the catalogue and the table.
    ADD_FAILURE() << "no such tone";
    return 0;
}

int unlistedTone()
{
    // Gives -1 when the whole catalogue is listed; the caller must check for it before building a
    // row.
    for (int i = 0; i < toneLibrary::catalogueSize; ++i)
        if (!listed (i))
            return i;
    return -1;
}

// One ToneLevelTrims row for `tone` with the catalogue's song and name and the given extra keys.
juce::String row (int tone, const juce::String& keys)
{
    const auto& r = toneLibrary::toneRecord (tone);
    // The juce::var made from this pointer below takes a counted reference, which frees the
    // object.
    auto* o = new juce::DynamicObject();
    o->setProperty ("index", tone);
    o->setProperty ("song", juce::String::fromUTF8 (r.song));
    o->setProperty ("name", juce::String::fromUTF8 (r.name));
    // Written on a single line, the object ends in "}". That brace is cut off, the extra keys are
    // appended as raw JSON, and the brace is put back. The keys can therefore hold wrong types,
    // such as a trim given as text, while song and name are still escaped properly.
    auto text = juce::JSON::toString (juce::var (o), true);
    return text.dropLastCharacters (1) + (keys.isEmpty() ? "" : ", " + keys) + "}";
}

juce::String trims (const juce::StringArray& rows, const juce::String& head = R"("targetDb": -40)")
{
    // The default target of -40 differs from the fallback of -42, so a test can tell a target that
    // was read from one that was not.
    return "{" + head + ", \"version\": 1, \"tones\": [" + rows.joinIntoString (", ") + "]}";
}
} // namespace

// Rows are accepted only when they fit the catalogue and their trims lie in the tone family's
// range; the others leave the tone at zero.
TEST (LevelTable, RowsAreCheckedAgainstTheCatalogueAndTheRanges)
{
    const int plain = listedTone (false);
    const int di = listedTone (true);
    const struct
    {
        const char* what;
        int tone;
        juce::String keys;
        bool accepted;
    } cases[] = {
        { "plain row", plain, R"("rawTrimDb": -4.5, "matchedTrimDb": -2, "alwaysTrimDb": -1)", true },
        { "raw 20 dB on a plain tone", plain, R"("rawTrimDb": 20, "matchedTrimDb": -2)", false },
        { "raw 20 dB on a DI-fit tone", di, R"("rawTrimDb": 20, "matchedTrimDb": 60)", true },
        { "DI-fit over 72 dB", di, R"("rawTrimDb": 73, "matchedTrimDb": 60)", false },
        { "always trim above 0", plain, R"("rawTrimDb": 1, "matchedTrimDb": 1, "alwaysTrimDb": 0.5)", false },
        { "trim as text", plain, R"("rawTrimDb": "1", "matchedTrimDb": 1)", false },
        { "matched trim missing", plain, R"("rawTrimDb": 1)", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto table = toneLibrary::buildLevelTable (trims ({ row (c.tone, c.keys) }), {}, {});
        const auto& level = table.tones[(size_t) c.tone];
        // Each case gives a raw trim other than zero, so zero afterwards can only mean the row was
        // refused.
        EXPECT_EQ (level.rawTrimDb != 0.0f, c.accepted);
        // The DI-fit flag comes with an accepted row: the 73 dB case leaves it false although the
        // tone's reference id begins "DIFit_".
        EXPECT_EQ (level.diFit, c.accepted && c.tone == di);
        // A refused row doesn't cost the document its target.
        EXPECT_FLOAT_EQ (table.targetDb, -40.0f);
    }

    const auto table = toneLibrary::buildLevelTable (
        trims ({ row (
            plain,
            R"("rawTrimDb": -4.5, "matchedTrimDb": -2, "referenceEqGainDb": 1.5, "alwaysTrimDb": -1)") }),
        {}, {});
    const auto& level = table.tones[(size_t) plain];
    EXPECT_FLOAT_EQ (level.rawTrimDb, -4.5f);
    EXPECT_FLOAT_EQ (level.matchedTrimDb, -2.0f);
    EXPECT_TRUE (level.hasReferenceEqGain);
    EXPECT_FLOAT_EQ (level.referenceEqGainDb, 1.5f);
    EXPECT_FLOAT_EQ (level.alwaysTrimDb, -1.0f);
}

// A row whose song or name differs from the catalogue, or whose index is out of range, unlisted
// or not whole, is ignored.
TEST (LevelTable, RowsThatDoNotFitTheCatalogueAreIgnored)
{
    const int plain = listedTone (false);
    // The search goes on after `plain`, so the second row below carries another tone's song and
    // name under the index of `plain`.
    const int other = listedTone (false, plain);
    const juce::String keys = R"("rawTrimDb": -3, "matchedTrimDb": -3)";
    // The name is replaced in its quoted, escaped JSON form, as it stands in the row, so the same
    // words inside a longer song title are left alone.
    auto wrongName =
        row (plain, keys)
            .replace (juce::JSON::toString (juce::String::fromUTF8 (toneLibrary::toneRecord (plain).name)),
                      "\"Not this tone\"");
    juce::StringArray rows{
        wrongName,
        row (other, keys)
            .replace ("\"index\": " + juce::String (other), "\"index\": " + juce::String (plain)),
        R"({"index": 231, "song": "", "name": "", "rawTrimDb": -3, "matchedTrimDb": -3})",
        R"({"index": 2.5, "song": "", "name": "", "rawTrimDb": -3, "matchedTrimDb": -3})"
    };
    const int hidden = unlistedTone();
    if (hidden >= 0)
        rows.add (row (hidden, keys));
    const auto table = toneLibrary::buildLevelTable (trims (rows), {}, {});
    // The whole table is checked, since a bad row could also land on a tone other than the one it
    // was made from.
    for (int i = 0; i < toneLibrary::catalogueSize; ++i)
        EXPECT_EQ (table.tones[(size_t) i].rawTrimDb, 0.0f) << i;
}

// Texts that are not calibration documents leave every tone at zero and the target at -42 dB,
// and nothing throws or crashes.
TEST (LevelTable, MalformedDocumentsGiveAnEmptyTable)
{
    const int plain = listedTone (false);
    // Nesting this deep would exhaust the stack of a parser that recurses without a limit.
    juce::String deep;
    for (int i = 0; i < 10000; ++i)
        deep << "[";
    // The third text loses its closing "}]}" and so ends right after the last trim. Its target of
    // -40 was complete, yet -42 is expected: a document cut short gives nothing at all.
    const juce::String texts[] = {
        "",
        "not json",
        trims ({ row (plain, R"("rawTrimDb": -3, "matchedTrimDb": -3)") }).dropLastCharacters (3),
        "[1, 2, 3]",
        R"({"targetDb": -20, "tones": {"index": 0}})",
        R"({"targetDb": null, "tones": [1, "two", null, [], {}]})",
        deep
    };
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substring (0, 60));
        // The same text goes in as all three documents, and the loop below looks at one field from
        // each.
        const auto table = toneLibrary::buildLevelTable (text, text, text);
        EXPECT_FLOAT_EQ (table.targetDb, -42.0f);
        for (const auto& level : table.tones)
        {
            EXPECT_EQ (level.rawTrimDb, 0.0f);
            EXPECT_EQ (level.companionMix, 0.0f);
            EXPECT_EQ (level.outputLiftDb, 0.0f);
        }
    }
}

// The companion doubles and the DI listening levels attach to tones by reference id; the
// listening lift only to DI-fit tones that have an accepted row, within its ranges.
TEST (LevelTable, CompanionsAndListeningLevelsAttachByReference)
{
    const int plain = listedTone (false);
    const int di = listedTone (true);
    const int otherDi = listedTone (true, di);
    const auto trimText = trims ({ row (plain, R"("rawTrimDb": -3, "matchedTrimDb": -3)"),
                                   row (di, R"("rawTrimDb": 30, "matchedTrimDb": 30)"),
                                   row (otherDi, R"("rawTrimDb": 30, "matchedTrimDb": 30)") });
    const auto companions = R"({"schema": "strumvale-reference-doubles-v1", "rows": [{"reference": ")"
                            + referenceOf (plain) + R"(", "mix": 1.5, "outputSafetyDb": -20}]})";
    const auto listening = "{\"schema\": \"strumvale-di-listening-levels-v1\", \"tones\": ["
                           "{\"index\": "
                           + juce::String (di) + ", \"reference\": \"" + referenceOf (di)
                           + "\", \"outputLiftDb\": 4, \"songPeakAtOutputZeroDb\": -9},"
                             "{\"index\": "
                           + juce::String (otherDi) + ", \"reference\": \"" + referenceOf (otherDi)
                           + "\", \"outputLiftDb\": 7, \"songPeakAtOutputZeroDb\": -9},"
                             "{\"index\": "
                           + juce::String (plain) + ", \"reference\": \"" + referenceOf (plain)
                           + "\", \"outputLiftDb\": 4, \"songPeakAtOutputZeroDb\": -9}]}";
    const auto table = toneLibrary::buildLevelTable (trimText, companions, listening);
    // Companion values outside their range are clamped, not refused: a mix of 1.5 becomes 1 and a
    // safety trim of -20 dB becomes -12 dB.
    EXPECT_FLOAT_EQ (table.tones[(size_t) plain].companionMix, 1.0f);
    EXPECT_FLOAT_EQ (table.tones[(size_t) plain].outputSafetyDb, -12.0f);
    // The plain tone has a listening entry with a valid lift of 4 dB, but it is not DI-fit, so the
    // lift stays at zero.
    EXPECT_FLOAT_EQ (table.tones[(size_t) plain].outputLiftDb, 0.0f);
    EXPECT_FLOAT_EQ (table.tones[(size_t) di].outputLiftDb, 4.0f);
    EXPECT_FLOAT_EQ (table.tones[(size_t) di].songPeakAtOutputZeroDb, -9.0f);
    // Unlike the companion values, a lift out of range is dropped, not clamped.
    EXPECT_FLOAT_EQ (table.tones[(size_t) otherDi].outputLiftDb, 0.0f); // 7 dB is out of range
}

// The embedded table answers outside the catalogue with 0.
TEST (LevelTable, BaseTrimOutsideTheCatalogueIsZero)
{
    // The two indices lie just outside either end of the catalogue.
    EXPECT_EQ (toneLibrary::baseToneLevelTrimDb (-1, false), 0.0f);
    EXPECT_EQ (toneLibrary::baseToneLevelTrimDb (toneLibrary::catalogueSize, true), 0.0f);
}
