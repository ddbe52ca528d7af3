#include "engine/core/Engine.h"
#include "tests/engine/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engineTest;
using fpAudio::Engine;
using fpAudio::Settings;

namespace
{
// The gate gains the engine measures for a signal (both channels carry it).
std::vector<float> gateGains (Engine& e, const std::vector<float>& x, const Settings& s, int block = 256)
{
    Stereo in;
    in.left = in.right = x;
    const auto out =
        runBlocks (in, block,
                   [&] (juce::AudioBuffer<float>& b)
                   {
                       e.gateCapturedInput (b, s, false);
                       for (int c = 0; c < 2; ++c)
                           juce::FloatVectorOperations::fill (b.getWritePointer (c), 1.0f, b.getNumSamples());
                       e.applyCapturedGate (b);
                   });
    return out.left;
}
} // namespace

TEST (NoiseGate, OffGivesUnityGainsAndCleansNonFiniteSamples)
{
    Engine e;
    e.prepare (48000.0, 128);
    Settings s;
    s.gateOn = false;
    juce::AudioBuffer<float> b (2, 128);
    for (int i = 0; i < 128; ++i)
    {
        b.setSample (0, i, 1.0e-5f * static_cast<float> (i));
        b.setSample (1, i, i % 5 == 0 ? std::numeric_limits<float>::quiet_NaN() : -0.25f);
    }
    const juce::AudioBuffer<float> before (b);
    e.gateCapturedInput (b, s, false);
    e.applyCapturedGate (b);
    for (int i = 0; i < 128; ++i)
    {
        EXPECT_EQ (b.getSample (0, i), before.getSample (0, i));
        EXPECT_EQ (b.getSample (1, i), i % 5 == 0 ? 0.0f : -0.25f);
    }
}

// After the signal stops, the detector decays with its 45 ms constant until it falls below
// 0.72 x threshold; the gate then holds fully open for 40 ms and releases with a 120 ms time
// constant.
TEST (NoiseGate, HoldsFortyMillisecondsThenReleasesWithItsTimeConstant)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        Engine e;
        e.prepare (rate, 256);
        Settings s;
        s.gateOn = true;
        s.gate = -40.0f;
        const double threshold = std::pow (10.0, -40.0 / 20.0);
        const float level = 0.1f;
        const size_t stop = static_cast<size_t> (0.2 * rate);
        std::vector<float> x (static_cast<size_t> (1.2 * rate), 0.0f);
        std::fill (x.begin(), x.begin() + static_cast<long> (stop), level);
        const auto g = gateGains (e, x, s);

        // The detector's decay crosses 0.72 T this many samples after the stop ...
        const double d = std::exp (-1.0 / (0.045 * rate));
        const auto below =
            static_cast<size_t> (std::ceil (std::log (0.72 * threshold / level) / std::log (d))) - 1;
        // ... and the hold of 40 ms runs out after that.
        const size_t close = stop + below + static_cast<size_t> (std::floor (0.04 * rate));

        EXPECT_GT (g[close - 2], 0.999f) << rate;
        size_t firstDrop = stop;
        while (firstDrop < g.size() && g[firstDrop] >= g[firstDrop - 1])
            ++firstDrop;
        EXPECT_NEAR (static_cast<double> (firstDrop), static_cast<double> (close), 1.0) << rate;

        const double open = g[firstDrop - 1];
        for (double t : { 0.06, 0.12, 0.24 })
        {
            const auto i = firstDrop - 1 + static_cast<size_t> (std::round (t * rate));
            EXPECT_NEAR (g[i] / open, std::exp (-t / 0.12), 2e-3) << rate << " at " << t;
        }
    }
}

// The gate opens above the threshold and, once open, stays open down to 0.72 of it.
TEST (NoiseGate, OpensAtTheThresholdAndKeepsOpenDownToSeventyTwoPercent)
{
    constexpr double rate = 48000.0;
    Engine e;
    e.prepare (rate, 256);
    Settings s;
    s.gateOn = true;
    s.gate = -30.0f;
    const auto t = static_cast<float> (std::pow (10.0, -30.0 / 20.0));
    std::vector<float> x;
    x.insert (x.end(), 24000, 0.95f * t); // below the threshold: stays shut
    x.insert (x.end(), 4800, 1.2f * t);   // above: opens
    x.insert (x.end(), 48000, 0.8f * t);  // inside the hysteresis: stays open
    x.insert (x.end(), 48000, 0.6f * t);  // below 0.72 T: closes
    const auto g = gateGains (e, x, s);
    EXPECT_LT (*std::max_element (g.begin(), g.begin() + 24000), 1e-6f);
    EXPECT_GT (g[24000 + 4799], 0.99f);
    EXPECT_GT (*std::min_element (g.begin() + 28800, g.begin() + 76800), 0.99f);
    EXPECT_LT (g.back(), 0.05f);
}
