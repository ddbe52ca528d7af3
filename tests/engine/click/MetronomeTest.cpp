#include "engine/click/Metronome.h"
#include "tests/support/Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int clickLength = 1200; // 25 ms at 48 kHz

struct Controls
{
    bool on = true;
    double bpm = 120.0;
    int beats = 4;
    int unit = 4;
    bool accent = true;
    bool restart = false;
};

// Runs the metronome over silence (or a constant level) in blocks; `change` may alter the
// controls before each block, given the block's first sample.
std::vector<float> run (tempoTools::Metronome& metronome, int length, int block,
                        const std::function<void (int, Controls&)>& change = {}, float level = 0.0f)
{
    std::vector<float> out;
    Controls c;
    juce::AudioBuffer<float> buffer (2, block);
    for (int start = 0; start < length; start += block)
    {
        const int n = std::min (block, length - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, n);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (view.getWritePointer (ch), level, n);
        c.restart = false;
        if (change)
            change (start, c);
        metronome.process (view, c.on, c.bpm, c.beats, c.unit, c.accent, c.restart);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ (view.getSample (0, i), view.getSample (1, i));
            out.push_back (view.getSample (0, i));
        }
    }
    return out;
}

// A click starts where the signal leaves a silent stretch.
std::vector<int> onsets (const std::vector<float>& x)
{
    std::vector<int> found;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] != 0.0f && (i == 0 || x[i - 1] == 0.0f))
            found.push_back (static_cast<int> (i));
    return found;
}

double clickFrequency (const std::vector<float>& x, int onset)
{
    return testing_support::peakFrequency (x.data() + onset, clickLength, rate, 500.0, 4000.0);
}
} // namespace

// Onsets land on ceil(k · P), P = rate · 60 / bpm · 4 / unit, the fraction carried from beat to
// beat and bar to bar whatever the block size; the first beat of each bar is the high one.
TEST (Metronome, OnsetsLandOnTheExactSamples)
{
    struct Case
    {
        double bpm;
        int unit;
        int beats;
        int block;
        double expectedBpm; // after the 30..300 clamp
    };
    const Case cases[] = {
        { 137.0, 4, 4, 128, 137.0 }, { 137.0, 8, 3, 97, 137.0 }, { 93.7, 16, 7, 512, 93.7 },
        { 300.0, 2, 4, 1, 300.0 },   { 20.0, 4, 4, 256, 30.0 },  { 400.0, 4, 5, 333, 300.0 },
    };
    for (const auto& c : cases)
    {
        const double period = rate * 60.0 / c.expectedBpm * 4.0 / c.unit;
        const int beats = 14;
        tempoTools::Metronome metronome;
        metronome.setSampleRate (rate);
        const auto out = run (metronome, static_cast<int> (period * beats) + clickLength + 10, c.block,
                              [&] (int, Controls& k)
                              {
                                  k.bpm = c.bpm;
                                  k.unit = c.unit;
                                  k.beats = c.beats;
                              });
        const auto found = onsets (out);
        ASSERT_EQ (static_cast<int> (found.size()), beats + 1) << c.bpm << " BPM unit " << c.unit;
        for (int k = 0; k <= beats; ++k)
        {
            const double exact = k * period;
            if (period != std::floor (period)) // the fixture avoids near-ties
            {
                ASSERT_TRUE (k == 0 || std::abs (exact - std::round (exact)) > 1e-6);
            }
            EXPECT_EQ (found[static_cast<size_t> (k)], static_cast<int> (std::ceil (exact)))
                << c.bpm << " BPM unit " << c.unit << " beat " << k;
            const double hz = clickFrequency (out, found[static_cast<size_t> (k)]);
            const double tone = k % c.beats == 0 ? 1800.0 : 1400.0;
            EXPECT_NEAR (hz / tone, 1.0, 0.01) << "beat " << k;
        }
    }
}

TEST (Metronome, ClickShapeToneAndPeak)
{
    for (bool accent : { true, false })
    {
        tempoTools::Metronome metronome;
        metronome.setSampleRate (rate);
        // One beat per bar: with the accent every click is the high one.
        const auto out = run (metronome, 48000, 128,
                              [&] (int, Controls& k)
                              {
                                  k.beats = 1;
                                  k.accent = accent;
                              });
        const auto found = onsets (out);
        ASSERT_EQ (found.size(), 2u);
        for (int onset : found)
        {
            EXPECT_NEAR (clickFrequency (out, onset) / (accent ? 1800.0 : 1400.0), 1.0, 0.01);
            float peak = 0.0f;
            for (int i = onset; i < onset + clickLength; ++i)
                peak = std::max (peak, std::abs (out[static_cast<size_t> (i)]));
            // 0.075 under the envelope, whose top is (1 - 1 ms / 25 ms)² = 0.92.
            EXPECT_GT (peak, 0.066f);
            EXPECT_LE (peak, 0.075f * 0.93f);
            // The click lasts 25 ms and then the line is silent until the next beat.
            EXPECT_NE (out[static_cast<size_t> (onset + clickLength - 1)], 0.0f);
            EXPECT_EQ (out[static_cast<size_t> (onset + clickLength)], 0.0f);
            // A 1 ms rise: the first sample is a 48th of the level.
            EXPECT_NEAR (out[static_cast<size_t> (onset)], 0.075f / 48.0f, 1e-6f);
        }
    }
}

// A tempo change keeps the position within the beat: 10000 samples into a 24000-sample beat,
// halving the tempo leaves 28000 samples (58.3 % of 48000) to the next beat.
TEST (Metronome, TempoChangeMidBeatKeepsThePosition)
{
    tempoTools::Metronome metronome;
    metronome.setSampleRate (rate);
    const auto out = run (metronome, 24000 * 2 + 10000 + 48000 * 2 + 100, 2000,
                          [] (int start, Controls& k) { k.bpm = start < 24000 * 2 + 10000 ? 120.0 : 60.0; });
    const auto found = onsets (out);
    ASSERT_GE (found.size(), 5u);
    EXPECT_EQ (found[0], 0);
    EXPECT_EQ (found[1], 24000);
    EXPECT_EQ (found[2], 48000);
    EXPECT_EQ (found[3], 48000 + 10000 + 28000);
    EXPECT_EQ (found[4], 48000 + 10000 + 28000 + 48000);
    // The bar's count runs on through the change: beat 4 and then beat 1 again.
    EXPECT_NEAR (clickFrequency (out, found[3]) / 1400.0, 1.0, 0.01);
    EXPECT_NEAR (clickFrequency (out, found[4]) / 1800.0, 1.0, 0.01);
}

// Restart, switching on again, and a new bar shape each start over on the accented first beat
// at the next sample. The very first block of a new metronome clicks at once (its countdown
// has no earlier period to be rescaled from).
TEST (Metronome, RestartsOnTheFirstBeat)
{
    struct Case
    {
        const char* what;
        std::function<void (int, Controls&)> change;
    };
    const int at = 30000; // mid-beat: beat 2 started at 24000
    const Case cases[] = {
        { "restart", [=] (int start, Controls& k) { k.restart = start == at; } },
        { "off and on", [=] (int start, Controls& k) { k.on = start != at - 1000; } },
        { "bar shape", [=] (int start, Controls& k) { k.beats = start < at ? 4 : 3; } },
        { "note unit", [=] (int start, Controls& k) { k.unit = start < at ? 4 : 8; } },
    };
    for (const auto& c : cases)
    {
        tempoTools::Metronome metronome;
        metronome.setSampleRate (rate);
        const auto out = run (metronome, at + 10000, 1000, c.change);
        const auto found = onsets (out);
        ASSERT_EQ (found.size(), 3u) << c.what << ": " << ::testing::PrintToString (found);
        EXPECT_EQ (found[0], 0) << c.what;
        EXPECT_EQ (found[1], 24000) << c.what;
        EXPECT_EQ (found[2], at) << c.what;
        EXPECT_NEAR (clickFrequency (out, found[2]) / 1800.0, 1.0, 0.01) << c.what;
    }
}

TEST (Metronome, OffLeavesAudioAloneAndOnNeverExceedsTheCeiling)
{
    tempoTools::Metronome metronome;
    metronome.setSampleRate (rate);
    const auto off = run (
        metronome, 30000, 256, [] (int, Controls& k) { k.on = false; }, 0.5f);
    for (float x : off)
        ASSERT_EQ (x, 0.5f);

    for (float level : { 0.97f, -0.97f })
    {
        const auto loud = run (metronome, 30000, 256, {}, level);
        float highest = 0.0f, lowest = 0.0f;
        for (float x : loud)
        {
            highest = std::max (highest, x);
            lowest = std::min (lowest, x);
        }
        EXPECT_EQ (level > 0 ? highest : -lowest, 0.98f);
    }
}
