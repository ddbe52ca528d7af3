#include "engine/core/Engine.h"
#include "processor/LevelMeasure.h"
#include "processor/LevelTable.h"
#include "processor/LevelTrimRules.h"
#include "processor/ToneRecord.h"
#include "tools/digen/LoadedTone.h"
#include "tools/digen/ToneTake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

struct Output
{
    double levelDb = 0.0; // mean power of both channels from 0.5 s on
    double peakDb = 0.0;  // highest sample of both channels
};

// The rig render played through a fresh engine's post stage with these settings.
Output play (const juce::AudioBuffer<float>& render, const fpAudio::Settings& s)
{
    auto engine = std::make_unique<fpAudio::Engine>();
    engine->prepare (rate, block);
    const fpAudio::CorrectionCurves none{};
    // A second of silence first, so that the take starts on settled ramps.
    juce::AudioBuffer<float> silence (2, block);
    for (int b = 0; b < (int) (rate / block); ++b)
    {
        silence.clear();
        engine->afterMatch (silence, s, none, false);
    }
    juce::AudioBuffer<float> audio (render);
    double energy = 0.0, count = 0.0, peak = 0.0;
    const int start = (int) (rate * 0.5);
    for (int offset = 0; offset < audio.getNumSamples(); offset += block)
    {
        const int n = std::min (block, audio.getNumSamples() - offset);
        juce::AudioBuffer<float> part (audio.getArrayOfWritePointers(), 2, offset, n);
        engine->afterMatch (part, s, none, false);
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const double v = part.getSample (ch, i);
                peak = std::max (peak, std::abs (v));
                if (offset + i < start)
                    continue;
                energy += v * v;
                count += 1.0;
            }
    }
    return { 10.0 * std::log10 (energy / count), 20.0 * std::log10 (peak) };
}

struct LoadedRender
{
    fpAudio::ParameterValues values;
    juce::AudioBuffer<float> render;
};

// A take through the rig loading the tone sets (before the post stage): the level take the trims
// are measured on, or the tone's own reference take.
LoadedRender renderTone (int tone, bool ownTake = false)
{
    LoadedRender r{ digen::loadedToneValues (tone), {} };
    const auto spec = ownTake ? digen::toneTakeSpec (tone) : digen::levelTakeSpec();
    r.render = digen::renderLoadedTone (tone, digen::renderTake (spec), r.values, rate, block);
    return r;
}

// At an output level in dB (set on the settings: the measurement's -48 dB lies below the
// control's range).
Output playAt (int tone, const LoadedRender& r, float outputDb, float trimDb)
{
    auto s = digen::loadedToneSettings (tone, r.values, trimDb);
    s.output = outputDb;
    return play (r.render, s);
}

juce::String referenceOf (int tone)
{
    const auto& r = toneLibrary::toneRecord (tone);
    return toneLibrary::referenceIdOf (r.profile, r.profileSize);
}

// The highest trim that keeps the render's peak under the tone's ceiling, as the trims measure it.
float headroomOf (int tone, const LoadedRender& r)
{
    fpAudio::LevelMeasureSetup setup;
    setup.sampleRate = rate;
    setup.blockSize = block;
    setup.referenceId = referenceOf (tone);
    float headroom = NAN;
    fpAudio::measureToneLevelTrim (r.render, digen::loadedToneSettings (tone, r.values, 0.0f),
                                   fpAudio::CorrectionCurves{}, false, setup, &headroom);
    return headroom;
}
} // namespace

// The committed raw trims, read through the level table, bring the output levels of tones whose
// trims the headroom does not hold back within 1 dB of each other, from a spread many times wider.
TEST (LevelCalibration, CommittedTrimsEvenOutTheTonesOutputLevels)
{
    const auto& table = toneLibrary::levelTable();
    std::vector<double> before, after;
    for (int tone = 0; tone < toneLibrary::catalogueSize; tone += 13)
    {
        const float trim = table.tones[(size_t) tone].rawTrimDb;
        if (trim == 0.0f || std::abs (trim) >= 17.9f)
            continue; // not calibrated, or held at the limit
        const auto r = renderTone (tone);
        const double untrimmed = playAt (tone, r, -48.0f, 0.0f).levelDb;
        const double trimmed = playAt (tone, r, -48.0f, trim).levelDb;
        // A trim the headroom held back (of the level take or of the tone's own take) leaves the
        // tone under the target: not part of the spread.
        if (trim >= headroomOf (tone, r) - 0.02f
            || trim >= headroomOf (tone, renderTone (tone, true)) - 0.02f)
            continue;
        before.push_back (untrimmed);
        after.push_back (trimmed);
    }
    ASSERT_GE (after.size(), 8u);
    const auto spread = [] (const std::vector<double>& v)
    { return *std::max_element (v.begin(), v.end()) - *std::min_element (v.begin(), v.end()); };
    EXPECT_GT (spread (before), 10.0);
    EXPECT_LE (spread (after), 1.0);
}

// Every DI-fit tone has a listening row; its peak at output 0 dB with the raw trim is what the
// tone really plays, so the lift the trim rules add at a lower output keeps the peak at or below
// -1 dBFS.
TEST (LevelCalibration, DiListeningRowsHoldTheTonesPeak)
{
    const auto& table = toneLibrary::levelTable();
    for (int tone = 196; tone < toneLibrary::catalogueSize; ++tone)
    {
        SCOPED_TRACE (tone);
        const auto& level = table.tones[(size_t) tone];
        ASSERT_TRUE (level.diFit);
        EXPECT_LT (level.songPeakAtOutputZeroDb, 0.0f);
        EXPECT_GE (level.outputLiftDb, 0.0f);
    }
    for (const int tone : { 196, 213, 230 })
    {
        SCOPED_TRACE (tone);
        const auto& level = table.tones[(size_t) tone];
        // The row's peak is the higher of the level take's and the tone's own take's.
        const auto r = renderTone (tone), own = renderTone (tone, true);
        const double peak = std::max (playAt (tone, r, 0.0f, level.rawTrimDb).peakDb,
                                      playAt (tone, own, 0.0f, level.rawTrimDb).peakDb);
        EXPECT_NEAR (peak, level.songPeakAtOutputZeroDb, 0.1);

        toneLibrary::LevelTrimInputs in;
        in.tone = tone;
        in.output = -12.0f;
        const float trim = toneLibrary::toneLevelTrimDb (table, in);
        EXPECT_LE (playAt (tone, r, in.output, trim).peakDb, -1.0 + 0.05);
        EXPECT_LE (playAt (tone, own, in.output, trim).peakDb, -1.0 + 0.05);
    }
}

// A companion's additive double at the row's mix, with the row's safety trim, plays as loud as the
// tone without it, where the double alone makes it louder.
TEST (LevelCalibration, CompanionRowsKeepTheDoubledToneLevel)
{
    const auto& table = toneLibrary::levelTable();
    int companions = 0;
    for (int tone = 0; tone < toneLibrary::catalogueSize; ++tone)
    {
        const auto& level = table.tones[(size_t) tone];
        if (level.companionMix <= 0.0f)
            continue;
        if (++companions > 3)
            continue; // three are enough to render
        SCOPED_TRACE (tone);
        const float trim = level.rawTrimDb;
        const auto r = renderTone (tone, true); // the width is the reference rendering's
        const double plain = playAt (tone, r, -24.0f, trim).levelDb;

        LoadedRender doubled{ r.values, r.render };
        fpAudio::setParameterValue (doubled.values, "doublerAdditive", 1.0f);
        fpAudio::setParameterValue (doubled.values, "doubler", level.companionMix);
        const double louder = playAt (tone, doubled, -24.0f, trim).levelDb;
        EXPECT_GT (louder - plain, 1.0);

        toneLibrary::LevelTrimInputs in;
        in.tone = tone;
        in.output = -24.0f;
        in.doublerAdditive = 1.0f;
        in.doubler = level.companionMix;
        const float compensated = toneLibrary::toneLevelTrimDb (table, in);
        EXPECT_NEAR (compensated, trim + level.outputSafetyDb, 1.0e-4f);
        EXPECT_NEAR (playAt (tone, doubled, -24.0f, compensated).levelDb, plain, 0.3);
    }
    EXPECT_GE (companions, 5);
}

// The re-analysed library tones carry measured boosts and ceilings: with its boost every one plays
// the level take at the target (the boost makes up what the headroom held the raw trim back), and
// a boosted tone's ceiling is that headroom.
TEST (LevelCalibration, LibraryRowsMeasureBoostAndCeiling)
{
    const auto& table = toneLibrary::levelTable();
    int library = 0, boosted = 0;
    for (int tone = 0; tone < toneLibrary::catalogueSize; ++tone)
    {
        if (!referenceOf (tone).startsWith ("LibraryV2_"))
            continue;
        ++library;
        SCOPED_TRACE (tone);
        const auto& level = table.tones[(size_t) tone];
        EXPECT_GE (level.unlearnedCeilingTrimDb, level.rawTrimDb - 0.011f);
        const auto r = renderTone (tone);
        const double played = playAt (tone, r, -24.0f, level.rawTrimDb + level.playbackBoostDb).levelDb;
        if (level.playbackBoostDb < 0.005f)
        {
            EXPECT_GE (played, table.targetDb - 0.3); // nothing to make up
            continue;
        }
        ++boosted;
        EXPECT_NEAR (played, table.targetDb, 0.3);
        EXPECT_LE (level.rawTrimDb, level.unlearnedCeilingTrimDb + 0.011f); // the headroom held it
    }
    EXPECT_EQ (library, 9);
    std::cout << boosted << " of " << library << " library tones boosted" << std::endl;
}
