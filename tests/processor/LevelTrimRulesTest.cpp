#include "processor/LevelTrimRules.h"
#include "processor/Processor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
bool listed (int tone)
{
    const int l = toneLibrary::toneRecord (tone).listing;
    return l == 0 || l == 3;
}

// The first listed tone whose reference id begins with `prefix` (or, for an empty prefix, with
// none of the families that have rules of their own).
int listedTone (const juce::String& prefix)
{
    for (int i = 0; i < toneLibrary::catalogueSize; ++i)
    {
        const auto id = FretprintProcessor::toneReferenceId (i);
        const bool plain =
            !id.startsWith ("DIFit_") && !id.startsWith ("YouthfireV2_") && !id.startsWith ("LibraryV2_");
        if (listed (i) && (prefix.isEmpty() ? plain : id.startsWith (prefix)))
            return i;
    }
    ADD_FAILURE() << "no listed tone for " << prefix;
    return 0;
}

toneLibrary::LevelTrimInputs matchedInputs (int tone)
{
    toneLibrary::LevelTrimInputs in;
    in.tone = tone;
    in.matched = true;
    in.levelTrimValid = true;
    in.measuredRawTrimDb = -4.0f;
    in.measuredMatchedTrimDb = -6.0f;
    in.rawHeadroomDb = 3.0f;
    in.matchedHeadroomDb = 2.0f;
    return in;
}
} // namespace

// The trim rules across the tone families, the match state and the player's switches.
TEST (LevelTrimRules, TrimFollowsTheRulesOfEachFamily)
{
    const int plain = listedTone ({});
    const int di = listedTone ("DIFit_");
    const int youth = listedTone ("YouthfireV2_");

    toneLibrary::LevelTable table;
    auto& p = table.tones[(size_t) plain];
    p.rawTrimDb = 2.0f;
    p.matchedTrimDb = 5.0f;
    p.alwaysTrimDb = -1.5f;
    auto& d = table.tones[(size_t) di];
    d.diFit = true;
    d.rawTrimDb = 30.0f;
    d.matchedTrimDb = 40.0f;
    table.tones[(size_t) youth].alwaysTrimDb = 1.0f;

    using In = toneLibrary::LevelTrimInputs;
    auto with = [] (In in, auto change)
    {
        change (in);
        return in;
    };
    const auto m = matchedInputs (plain);
    const struct
    {
        const char* what;
        In in;
        float trim;
    } cases[] = {
        { "amp mode", with (m, [] (In& i) { i.ampMode = true; }), 0.0f },
        { "not matched: raw, under the safety trim", with (m, [] (In& i) { i.matched = false; }), -1.5f },
        { "matched without a measurement: the table's matched trim, under the safety trim",
          with (m, [] (In& i) { i.levelTrimValid = false; }), -1.5f },
        { "matched and measured, half amount, no safety trim",
          with (m,
                [&] (In& i)
                {
                    i.amount = 0.5f;
                    i.tone = youth;
                }),
          std::min (-5.0f, 2.0f) },
        { "level matching off: the safety trim only", with (m, [] (In& i) { i.levelMatching = false; }),
          -1.5f },
        { "level matching off, capped family, measured: never above the headroom or 0",
          with (m,
                [&] (In& i)
                {
                    i.levelMatching = false;
                    i.tone = youth;
                }),
          0.0f },
        { "DI-fit unmatched: raw",
          with (m,
                [&] (In& i)
                {
                    i.tone = di;
                    i.matched = false;
                }),
          30.0f },
        { "DI-fit matched: under both headrooms", with (m, [&] (In& i) { i.tone = di; }), 2.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FLOAT_EQ (toneLibrary::toneLevelTrimDb (table, c.in), c.trim);
    }

    // Without the safety trim, a measured match moves from the measured raw trim to the measured
    // matched one with the amount.
    p.alwaysTrimDb = 0.0f;
    EXPECT_FLOAT_EQ (toneLibrary::toneLevelTrimDb (table, with (m, [] (In& i) { i.amount = 0.25f; })), -4.5f);
    EXPECT_FLOAT_EQ (toneLibrary::toneLevelTrimDb (table, with (m, [] (In& i) { i.matched = false; })), 2.0f);
}

// With the doubler preserving the direct level at full doubling and a companion mix of 1, a tone
// with an output safety of -3 dB gets exactly 3 dB less; the DI listening lift adds up to its
// limit while the song's peak leaves room.
TEST (LevelTrimRules, CompanionDoubleAndListeningLift)
{
    const int plain = listedTone ({});
    const int di = listedTone ("DIFit_");
    toneLibrary::LevelTable table;
    table.tones[(size_t) plain].rawTrimDb = 1.0f;
    table.tones[(size_t) plain].companionMix = 1.0f;
    table.tones[(size_t) plain].outputSafetyDb = -3.0f;
    auto& d = table.tones[(size_t) di];
    d.diFit = true;
    d.rawTrimDb = 20.0f;
    d.outputLiftDb = 4.0f;
    d.songPeakAtOutputZeroDb = -9.0f;

    toneLibrary::LevelTrimInputs in;
    in.tone = plain;
    EXPECT_FLOAT_EQ (toneLibrary::toneLevelTrimDb (table, in), 1.0f);
    in.doublerAdditive = 1.0f;
    in.doubler = 1.0f;
    EXPECT_FLOAT_EQ (toneLibrary::toneLevelTrimDb (table, in), -2.0f);
    in.doubler = 0.0f;
    EXPECT_FLOAT_EQ (toneLibrary::toneLevelTrimDb (table, in), 1.0f);

    toneLibrary::LevelTrimInputs lift;
    lift.tone = di;
    lift.output = -9.0f; // room of -1 + 9 + 9 = 17 dB: the full 4 dB lift
    EXPECT_FLOAT_EQ (toneLibrary::toneLevelTrimDb (table, lift), 24.0f);
    lift.output = 6.0f; // room of -1 + 9 - 6 = 2 dB
    EXPECT_FLOAT_EQ (toneLibrary::toneLevelTrimDb (table, lift), 22.0f);
    lift.input = 5.0f; // no room left
    EXPECT_FLOAT_EQ (toneLibrary::toneLevelTrimDb (table, lift), 20.0f);
}

// The live snapshot carries the trim: after a measured match, a plain tone's output trim is the
// match's measured matched trim (the embedded table has no row for it, or its row's values).
TEST (LevelTrimRules, SnapshotCarriesTheTrim)
{
    FretprintProcessor p;
    const int plain = listedTone ({});
    p.currentTone = plain;
    const auto& row = toneLibrary::levelTable().tones[(size_t) plain];
    EXPECT_FLOAT_EQ (p.settings().toneLevelTrim,
                     row.alwaysTrimDb < 0.0f ? std::min (row.rawTrimDb, row.alwaysTrimDb) : row.rawTrimDb);

    p.matchLevels[0] = -4.0f;
    p.matchLevels[1] = -6.0f;
    p.matchLevels[2] = 3.0f;
    p.matchLevels[3] = 2.0f;
    p.levelTrimValid = true;
    p.matched = true;
    const auto in = matchedInputs (plain);
    EXPECT_FLOAT_EQ (p.settings().toneLevelTrim,
                     toneLibrary::toneLevelTrimDb (toneLibrary::levelTable(), in));
    if (!row.hasReferenceEqGain && row.alwaysTrimDb >= 0.0f)
    {
        EXPECT_FLOAT_EQ (p.settings().toneLevelTrim, -6.0f);
    }
    p.ampMode = true;
    EXPECT_FLOAT_EQ (p.settings().toneLevelTrim, 0.0f);
}
