#include "engine/core/Engine.h"
#include "engine/input/CleanStage.h"
#include "tests/engine/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engineTest;
using fpAudio::Engine;
using fpAudio::Settings;

namespace
{
constexpr double rate = 48000.0;

Settings everyEffectOn()
{
    Settings s;
    s.chorusMix = 0.5f;
    s.doubler = 0.6f;
    s.delay = 0.4f;
    s.delayFeedback = 0.6f;
    s.reverb = 0.6f;
    s.reverbPreDelay = 40.0f;
    return s;
}

Stereo guitarish (size_t n)
{
    Stereo x;
    x.left = sine (n, 196.0, rate, 0.3f);
    x.right = sine (n, 293.7, rate, 0.25f);
    return x;
}

Stereo post (Engine& e, const Stereo& x, const Settings& s, int block = 256)
{
    return runBlocks (x, block,
                      [&] (juce::AudioBuffer<float>& b) { e.afterMatch (b, s, flatCurves(), false); });
}

bool allZero (const Stereo& x)
{
    for (int c = 0; c < 2; ++c)
        for (float v : x[c])
            if (v != 0.0f)
                return false;
    return true;
}
} // namespace

// A second prepare with the same sizes leaves no tail behind: delay, doubler, chorus,
// pre-delay, loop filter and reverb all start from silence again.
TEST (EngineFrame, SecondPrepareClearsEveryTail)
{
    Engine e;
    e.prepare (rate, 256);
    const auto s = everyEffectOn();
    post (e, guitarish (24000), s);
    ASSERT_FALSE (allZero (post (e, Stereo (4800), s))) << "the effects should ring on";

    post (e, guitarish (24000), s);
    e.prepare (rate, 256);
    EXPECT_TRUE (allZero (post (e, Stereo (96000), s)));

    // The same through the whole rig with the amplifier off (a linear path): the oversampler's
    // filters, the cabinet and the gate start from silence too.
    auto rig = s;
    rig.ampOn = false;
    rig.gateOn = true;
    const auto whole = [&] (const Stereo& x)
    {
        return runBlocks (x, 256,
                          [&] (juce::AudioBuffer<float>& b)
                          {
                              fpAudio::cleanStage (e, nullptr, nullptr, b, rig, 0);
                              e.afterMatch (b, rig, flatCurves(), false);
                          });
    };
    whole (guitarish (24000));
    e.prepare (rate, 256);
    EXPECT_TRUE (allZero (whole (Stereo (48000))));
}

// A change of DI-fit tone clears the tails and mutes for 50 ms, then fades in linearly over
// 70 ms; an unchanged one leaves the tails alone.
TEST (EngineFrame, DiToneChangeClearsTailsAndFadesIn)
{
    Engine e;
    e.prepare (rate, 128);
    auto s = everyEffectOn();
    e.beginRecordedDiTone (s);
    post (e, guitarish (24000), s, 128);
    e.beginRecordedDiTone (s);
    EXPECT_FALSE (allZero (post (e, Stereo (2400), s, 128))) << "same tone: the tails ring on";

    s.diFitTone = 7;
    e.beginRecordedDiTone (s);
    EXPECT_TRUE (allZero (post (e, Stereo (48000), s, 128)));

    // A steady level through a dry stage shows the fade's shape.
    auto dry = effectsOff();
    dry.output = -6.0f;
    dry.diFitTone = 8;
    e.beginRecordedDiTone (dry);
    Stereo level (9600, 0.1f);
    const auto out = post (e, level, dry, 128);
    const double full = 2.0 * 0.1 * std::pow (10.0, -6.0 / 20.0);
    const int silent = static_cast<int> (0.05 * rate), fade = static_cast<int> (0.07 * rate);
    for (int i = 0; i < silent; ++i)
        ASSERT_LT (std::abs (out.left[static_cast<size_t> (i)]), 1e-12f) << i;
    for (int i : { silent + fade / 4, silent + fade / 2, silent + 3 * fade / 4 })
        EXPECT_NEAR (out.left[static_cast<size_t> (i)], full * (i - silent + 1) / fade, 1e-3 * full) << i;
    EXPECT_NEAR (out.left[static_cast<size_t> (silent + fade + 10)], full, 1e-6);
}

// A fresh engine has played nothing to cut off: its first DI-fit tone plays from the first sample,
// and the engine reports no latency beyond the oversampler's; after a prepare the same holds again.
TEST (EngineFrame, FirstDiToneAfterPrepareStartsAtOnce)
{
    Engine e;
    e.prepare (rate, 128);
    auto dry = effectsOff();
    dry.output = -6.0f;
    dry.diFitTone = 8;
    const double full = 2.0 * 0.1 * std::pow (10.0, -6.0 / 20.0);
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (run);
        e.beginRecordedDiTone (dry);
        const auto out = post (e, Stereo (4800, 0.1f), dry, 128);
        for (int i : { 0, 1, 127, 2400, 4799 })
            EXPECT_NEAR (out.left[static_cast<size_t> (i)], full, 1e-6) << i;
        e.prepare (rate, 128);
    }
    EXPECT_LT (e.latencySamples(), static_cast<int> (0.005 * rate));
}

// Blocks longer than the prepared size run frame by frame, exactly as if the caller had split
// them into blocks of the prepared size.
TEST (EngineFrame, LongBlocksRunAsFramesOfThePreparedSize)
{
    const auto s = everyEffectOn();
    const auto x = guitarish (6000);
    const auto whole = [&] (Engine& e, juce::AudioBuffer<float>& b)
    {
        fpAudio::cleanStage (e, nullptr, nullptr, b, s, 0);
        e.afterMatch (b, s, flatCurves(), false);
    };
    Engine framed, blocked;
    framed.prepare (rate, 64);
    blocked.prepare (rate, 64);
    const auto a = runBlocks (x, 1000, [&] (juce::AudioBuffer<float>& b) { whole (framed, b); });
    const auto b = runBlocks (x, 64, [&] (juce::AudioBuffer<float>& b2) { whole (blocked, b2); });
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_EQ (a[c][i], b[c][i]) << c << " " << i;
}

// The reported latency is the delay that the analog path's oversampling adds: an impulse
// through the path with the amplifier off peaks that many samples later.
TEST (EngineFrame, ReportedLatencyIsTheAnalogPathsDelay)
{
    for (int block : { 32, 128, 480 })
    {
        Engine e;
        e.prepare (rate, block);
        auto s = effectsOff();
        s.ampOn = false;
        s.cabOn = false;
        Stereo x (4096);
        x.left[100] = x.right[100] = 1.0f;
        const auto y =
            runBlocks (x, block, [&] (juce::AudioBuffer<float>& b) { e.beforeMatch (b, s, false); });
        const auto peak = std::max_element (y.left.begin(), y.left.end(),
                                            [] (float p, float q) { return std::abs (p) < std::abs (q); });
        EXPECT_GT (e.latencySamples(), 0);
        EXPECT_EQ (static_cast<int> (peak - y.left.begin()) - 100, e.latencySamples()) << "block " << block;
    }
}

TEST (EngineFrame, UnpreparedEngineIsSilentAndSafe)
{
    Engine e;
    juce::AudioBuffer<float> b (2, 64);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            b.setSample (c, i, 0.5f);
    e.afterMatch (b, Settings{}, flatCurves(), true);
    EXPECT_EQ (b.getMagnitude (0, 64), 0.0f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            b.setSample (c, i, 0.5f);
    fpAudio::cleanStage (e, nullptr, nullptr, b, Settings{}, 0);
    EXPECT_EQ (b.getMagnitude (0, 64), 0.0f);
}

// The engine prepares for any rate and block size: the whole rig with every effect on plays a
// tone at each of them, finite, inside the clip and audible, and the effects-off gain law holds.
TEST (EngineFrame, PreparesForAnyRateAndBlockSize)
{
    struct Case
    {
        double rate;
        int block;
    };
    for (const auto& c : { Case{ 8000.0, 1 }, Case{ 22050.0, 17 }, Case{ 44100.0, 4096 },
                           Case{ 96000.0, 333 }, Case{ 192000.0, 64 } })
    {
        auto e = std::make_unique<Engine>();
        e->prepare (c.rate, c.block);
        auto s = everyEffectOn();
        s.gateOn = true;
        Stereo x;
        x.left = x.right = sine (static_cast<size_t> (c.rate / 4), 220.0, c.rate, 0.3f);
        const auto y = runBlocks (x, c.block,
                                  [&] (juce::AudioBuffer<float>& b)
                                  {
                                      fpAudio::cleanStage (*e, nullptr, nullptr, b, s, 0);
                                      e->afterMatch (b, s, flatCurves(), false);
                                  });
        for (int ch = 0; ch < 2; ++ch)
        {
            for (float v : y[ch])
                ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 0.98f) << c.rate << " " << c.block;
            EXPECT_GT (rms (y[ch], y.size() / 2, y.size() / 2), 1e-3) << c.rate << " " << c.block;
        }

        e->prepare (c.rate, c.block);
        const auto dry = effectsOff();
        const auto z = runBlocks (
            x, c.block, [&] (juce::AudioBuffer<float>& b) { e->afterMatch (b, dry, flatCurves(), false); });
        const double gain = 2.0 * std::pow (10.0, dry.output / 20.0);
        const size_t settled = static_cast<size_t> (0.05 * c.rate);
        for (size_t i = settled; i < x.size(); i += 7)
            ASSERT_NEAR (z.left[i], gain * x.left[i], 1e-6) << c.rate << " " << c.block << " at " << i;
    }
}
