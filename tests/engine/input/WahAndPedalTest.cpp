#include "engine/core/Engine.h"
#include "tests/engine/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engineTest;
using fpAudio::Engine;
using fpAudio::Settings;

namespace
{
constexpr double rate = 48000.0;

} // namespace

// The wah is a +17 dB peak at 350 Hz with the pedal up and 2200 Hz with it down, spaced
// exponentially between; a wah pedal in the main slot engages it without the wah switch.
TEST (Wah, CentreFrequencyAtBothEndsAndBetween)
{
    struct Case
    {
        bool wahOn, pedalOn;
        int pedal;
        float position;
        double centre;
    };
    const Case cases[] = {
        { true, false, 0, 0.0f, 350.0 },
        { true, false, 0, 1.0f, 2200.0 },
        { true, false, 0, 0.5f, 350.0 * std::sqrt (44.0 / 7.0) },
        { false, true, 3, 1.0f, 2200.0 },
        { false, true, 3, -0.4f, 350.0 }, // positions are clamped to 0..1
    };
    for (const auto& c : cases)
    {
        Engine e;
        e.prepare (rate, 128);
        Settings s;
        s.wahOn = c.wahOn;
        s.pedalOn = c.pedalOn;
        s.pedal = c.pedal;
        s.wahPosition = c.position;
        const auto h = settledImpulseResponse (e, s, rate, &Engine::processWahOnly);

        double best = 0.0, bestF = 0.0;
        const auto scan = [&] (double from, double to, double step)
        {
            for (double f = from; f < to; f *= step)
            {
                const double m = dtftMagnitude (h, 0, h.size(), f, rate);
                if (m > best)
                    best = m, bestF = f;
            }
        };
        scan (200.0, 4000.0, 1.01);
        scan (bestF / 1.01, bestF * 1.01, 1.0002);
        EXPECT_NEAR (bestF, c.centre, 0.002 * c.centre) << c.position;
        EXPECT_NEAR (db (best), 17.0, 0.05) << c.position;
    }

    // Neither the switch nor a wah pedal that is on: the stage is flat.
    Engine e;
    e.prepare (rate, 128);
    Settings s;
    s.pedalOn = false;
    s.pedal = 3;
    const auto h = settledImpulseResponse (e, s, rate, &Engine::processWahOnly);
    for (double f : { 100.0, 350.0, 900.0, 2200.0, 8000.0 })
        EXPECT_NEAR (dtftMagnitude (h, 0, h.size(), f, rate), 1.0, 1e-6) << f;
}

// The main pedal's level laws, measured at 5 kHz where the tone peaks are neutral at the
// centre tone and the boost's tight high-pass is far below: the boost gives 18 dB x drive,
// the wah unity, and the other types 24 dB x (level - 0.5); no pedal (or a pedal switched
// off) leaves the signal alone.
TEST (PedalControls, LevelLawsOfTheMainPedal)
{
    struct Case
    {
        int pedal;
        bool on;
        float drive, level;
        double gainDb;
    };
    const Case cases[] = {
        { 2, true, 0.5f, 0.65f, 9.0 }, { 2, true, 1.0f, 0.2f, 18.0 },  { 3, true, 0.9f, 0.9f, 0.0 },
        { 1, true, 0.9f, 0.75f, 6.0 }, { 4, true, 0.1f, 0.25f, -6.0 }, { 5, true, 0.5f, 1.0f, 12.0 },
        { 0, true, 0.5f, 1.0f, 0.0 },  { 2, false, 1.0f, 1.0f, 0.0 },
    };
    for (const auto& c : cases)
    {
        Engine e;
        e.prepare (rate, 128);
        Settings s;
        s.pedal = c.pedal;
        s.pedalOn = c.on;
        s.pedalDrive = c.drive;
        s.pedalLevel = c.level;
        const auto h = settledImpulseResponse (e, s, rate, &Engine::processPedalControls);
        EXPECT_NEAR (db (dtftMagnitude (h, 0, h.size(), 5000.0, rate)), c.gainDb, 0.1) << "pedal " << c.pedal;
    }
}
