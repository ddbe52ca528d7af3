#include "engine/pedals/OctaveBlend.h"
#include "tests/engine/EngineTestKit.h"
#include "tests/support/Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

std::vector<float> blend (const std::vector<float>& input, float up, float down, float dry, int block = 128)
{
    svTools::OctaveBlend octave;
    octave.prepare (rate, block);
    std::vector<float> out (input);
    float* p = out.data();
    for (int start = 0; start < static_cast<int> (out.size()); start += block)
    {
        const int n = std::min (block, static_cast<int> (out.size()) - start);
        juce::AudioBuffer<float> view (&p, 1, start, n);
        octave.process (view, up, down, dry);
    }
    return out;
}

std::vector<float> sine (double hz, int length)
{
    return engineTest::sine (static_cast<size_t> (length), hz, rate, 0.5f);
}
} // namespace

// Each voice alone lands where it should: an octave up doubles the frequency, an octave down
// halves it, and out-of-range levels count as their nearest end.
TEST (OctaveBlend, VoicesSitAnOctaveApart)
{
    const double f = 220.0;
    const auto input = sine (f, 72000);
    struct Case
    {
        float up, down, dry;
        double expected;
    };
    const Case cases[] = {
        { 1.0f, 0.0f, 0.0f, 2.0 * f },
        { 0.0f, 1.0f, 0.0f, 0.5 * f },
        { 0.0f, 0.0f, 1.0f, f },
        { 3.0f, -1.0f, -2.0f, 2.0 * f },
    };
    for (const auto& c : cases)
    {
        const auto out = blend (input, c.up, c.down, c.dry);
        const double found = testing_support::peakFrequency (out.data() + 9600, 62400, rate, 50.0, 2000.0);
        EXPECT_NEAR (found / c.expected, 1.0, 0.005) << c.up << " " << c.down << " " << c.dry;
    }
}

TEST (OctaveBlend, LevelsMixTheThreeVoices)
{
    const double f = 330.0;
    const auto out = blend (sine (f, 72000), 0.5f, 0.25f, 1.0f);
    const float* steady = out.data() + 9600;
    const double dry = testing_support::relativeLevelNear (steady, 62400, rate, f, 4.0);
    const double up = testing_support::relativeLevelNear (steady, 62400, rate, 2.0 * f, 4.0);
    const double down = testing_support::relativeLevelNear (steady, 62400, rate, 0.5 * f, 4.0);
    EXPECT_NEAR (dry, 1.0, 1e-9);
    EXPECT_NEAR (up / dry, 0.5, 0.1);
    EXPECT_NEAR (down / dry, 0.25, 0.05);
}

// From prepare the levels start at up 0, down 0, dry 1 and glide to their targets in 20 ms;
// after reset they start on their targets.
TEST (OctaveBlend, LevelsGlideFromPrepareAndJumpAfterReset)
{
    svTools::OctaveBlend octave;
    octave.prepare (rate, 2048);
    juce::AudioBuffer<float> ones (1, 2048);
    juce::FloatVectorOperations::fill (ones.getWritePointer (0), 1.0f, 2048);
    octave.process (ones, 0.0f, 0.0f,
                    0.25f); // dry glides from 1 to 0.25; the shifted copies are silent at first
    EXPECT_NEAR (ones.getSample (0, 0), 1.0f - 0.75f / 960.0f, 1e-5f);
    EXPECT_NEAR (ones.getSample (0, 479), 1.0f - 0.75f * 480.0f / 960.0f, 1e-4f);
    EXPECT_NEAR (ones.getSample (0, 959), 0.25f, 1e-5f);
    EXPECT_NEAR (ones.getSample (0, 2000), 0.25f, 1e-5f);

    octave.reset();
    juce::FloatVectorOperations::fill (ones.getWritePointer (0), 1.0f, 2048);
    octave.process (ones, 0.0f, 0.0f, 0.75f);
    EXPECT_NEAR (ones.getSample (0, 0), 0.75f, 1e-6f);
}
