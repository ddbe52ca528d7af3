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

double gainDbAt (const std::vector<float>& h, double f)
{
    return db (dtftMagnitude (h, 0, h.size(), f, rate));
}

// One-section responses in dB, for the filters the stages are made of.
double highpassDb (double corner, double f)
{
    fpAudio::Biquad b;
    b.highpass (rate, corner, 0.707);
    return db (b.magnitude (f, rate));
}

double lowpassDb (double corner, double f)
{
    fpAudio::Biquad b;
    b.lowpass (rate, corner, 0.707);
    return db (b.magnitude (f, rate));
}
} // namespace

// With the amplifier off and a clean gain the rig is the 30 Hz input high-pass, the clean gain
// and the bandwidth low-pass (neutral tone controls and master); a bandwidth of 0 bypasses the
// low-pass, and one above the audio band is held at 0.45 x the rate.
TEST (CleanPreamp, IsTheCleanGainTimesTheBandwidth)
{
    struct Case
    {
        float gain, bandwidth;
        double corner; // 0: no low-pass
    };
    for (const auto& c :
         { Case{ 12.0f, 0.0f, 0.0 }, Case{ 6.0f, 2000.0f, 2000.0 }, Case{ 20.0f, 30000.0f, 0.45 * rate } })
    {
        Engine e;
        e.prepare (rate, 128);
        Settings s;
        s.ampOn = false;
        s.cabOn = false;
        s.pedalOn = false;
        s.cleanGain = c.gain;
        s.cleanLowpass = c.bandwidth;
        s.master = 0.5f;
        const auto h =
            runBlocks (
                [&]
                {
                    Stereo x (8000);
                    x.left[0] = x.right[0] = 1.0e-3f;
                    return x;
                }(),
                128,
                [&] (juce::AudioBuffer<float>& b) { fpAudio::cleanStage (e, nullptr, nullptr, b, s, 0); })
                .left;
        for (double f : { 100.0, 1000.0, 5000.0, 15000.0 })
        {
            const double expected =
                c.gain + highpassDb (30.0, f) + (c.corner > 0.0 ? lowpassDb (c.corner, f) : 0.0);
            EXPECT_NEAR (gainDbAt (h, f) - db (1.0e-3), expected, 0.01) << c.bandwidth << " at " << f;
        }
    }
}

// Each tone control lifts or cuts its shaping peak by 12 dB x (control - 0.5) at the peak's
// centre (the other peaks sit at 0 dB there), and the master adds 12 dB x (master - 0.5).
TEST (RigShaping, ToneControlsAndMasterSetTheirPeaks)
{
    struct Case
    {
        float Settings::*control;
        float value;
        double centre;
    };
    const Case cases[] = {
        { &Settings::resonance, 0.0f, 90.0 },  { &Settings::bass, 1.0f, 150.0 },
        { &Settings::middle, 0.2f, 700.0 },    { &Settings::treble, 0.9f, 2600.0 },
        { &Settings::presence, 1.0f, 5200.0 },
    };
    for (const auto& c : cases)
        for (float master : { 0.5f, 1.0f })
        {
            Engine e;
            e.prepare (rate, 128);
            Settings s;
            s.*(c.control) = c.value;
            s.master = master;
            const auto h = settledImpulseResponse (e, s, rate, &Engine::shapeCapturedRig);
            EXPECT_NEAR (gainDbAt (h, c.centre), 12.0 * (c.value - 0.5) + 12.0 * (master - 0.5), 0.02)
                << c.centre;
        }
}

// The heavy voicing: its tight high-pass has its -3 dB corner at 30 + 170 x tightness Hz, and
// its tube filters are the 120 Hz peak (+1.5 dB) for the 6L6 choice and the 900 Hz peak (+2 dB)
// for the EL34 choice, times 24 dB x (level - 0.5). Outside the heavy voicing both stages pass
// the signal unchanged.
TEST (HeavyVoicing, TightnessCornerTubeChoiceAndLevel)
{
    for (float tight : { 0.0f, 0.5f, 1.0f })
    {
        Engine e;
        e.prepare (rate, 128);
        Settings s;
        s.heavyVoice = true;
        s.ampTight = tight;
        const auto h = settledImpulseResponse (e, s, rate, &Engine::processAmpInput);
        EXPECT_NEAR (gainDbAt (h, 30.0 + 170.0 * tight), -3.01, 0.02) << tight;
    }

    struct Case
    {
        int tube;
        float level;
        double at, expected;
    };
    for (const auto& c : { Case{ 0, 0.5f, 120.0, 1.5 }, Case{ 1, 0.5f, 900.0, 2.0 },
                           Case{ 1, 1.0f, 900.0, 14.0 }, Case{ 0, 0.25f, 120.0, -4.5 } })
    {
        Engine e;
        e.prepare (rate, 128);
        Settings s;
        s.heavyVoice = true;
        s.ampTube = c.tube;
        s.ampLevel = c.level;
        const auto h = settledImpulseResponse (e, s, rate, &Engine::processAmpVoicing);
        EXPECT_NEAR (gainDbAt (h, c.at), c.expected, 0.15) << c.tube << " " << c.level;
    }

    Engine e;
    e.prepare (rate, 128);
    Settings s; // heavyVoice off
    for (auto stage : { &Engine::processAmpInput, &Engine::processAmpVoicing })
    {
        const auto h = settledImpulseResponse (e, s, rate, stage);
        EXPECT_EQ (h[0], 1.0f);
        EXPECT_EQ (*std::max_element (h.begin() + 1, h.end()), 0.0f);
        EXPECT_EQ (*std::min_element (h.begin() + 1, h.end()), 0.0f);
    }
}
