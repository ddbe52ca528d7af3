#include "engine/core/Engine.h"
#include "processor/LevelTable.h"
#include "processor/ToneRecord.h"
#include "tools/digen/ToneTake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

// Mean power (dB) of the rig render played through a fresh engine's post stage with this tone
// trim, both channels, from 0.5 s on.
double outputLevelDb (const juce::AudioBuffer<float>& render, fpAudio::Settings s, float trimDb)
{
    s.output = -48.0f;
    s.toneLevelTrim = trimDb;
    auto engine = std::make_unique<fpAudio::Engine>();
    engine->prepare (rate, block);
    juce::AudioBuffer<float> audio (render);
    const fpAudio::CorrectionCurves none{};
    double energy = 0.0, count = 0.0;
    const int start = (int) (rate * 0.5);
    for (int offset = 0; offset < audio.getNumSamples(); offset += block)
    {
        const int n = std::min (block, audio.getNumSamples() - offset);
        juce::AudioBuffer<float> part (audio.getArrayOfWritePointers(), 2, offset, n);
        engine->afterMatch (part, s, none, false);
        for (int i = std::max (0, start - offset); i < n; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const double v = part.getSample (ch, i);
                energy += v * v;
                count += 1.0;
            }
    }
    return 10.0 * std::log10 (energy / count);
}
} // namespace

// The committed raw trims, read through the level table, bring the output levels of tones whose
// trims the headroom does not hold back within 1 dB of each other, from a
// spread many times wider.
TEST (LevelCalibration, CommittedTrimsEvenOutTheTonesOutputLevels)
{
    const auto& table = toneLibrary::levelTable();
    std::vector<double> before, after;
    for (int tone = 0; tone < toneLibrary::catalogueSize; tone += 13)
    {
        const float trim = table.tones[(size_t) tone].rawTrimDb;
        if (trim == 0.0f || std::abs (trim) >= 17.9f)
            continue; // not calibrated, or held at the limit
        const auto s = digen::toneRigSettings (tone);
        const auto render =
            digen::renderToneRig (tone, digen::renderTake (digen::toneTakeSpec (tone)), s, rate, block);
        const double untrimmed = outputLevelDb (render, s, 0.0f);
        const double trimmed = outputLevelDb (render, s, trim);
        // A trim the headroom held back leaves the tone under the target: not part of the spread.
        if (trimmed < table.targetDb - 24.0 - 3.0)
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
