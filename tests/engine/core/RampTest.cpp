#include "engine/core/Ramp.h"

#include <gtest/gtest.h>

#include <cmath>

using fpAudio::Ramp;

// A new target is reached in exactly `length` equal steps, then the ramp rests.
TEST (Ramp, GlidesLinearlyToItsTargetInItsLength)
{
    Ramp r;
    r.setLength (100);
    r.setCurrentAndTarget (1.0f);
    r.setTarget (3.0f);
    for (int i = 1; i < 100; ++i)
        ASSERT_NEAR (r.next(), 1.0f + 2.0f * i / 100.0f, 1e-5f) << i;
    EXPECT_EQ (r.next(), 3.0f);
    EXPECT_FALSE (r.isMoving());
    EXPECT_EQ (r.next(), 3.0f);
}

// A target within rounding of the current one is ignored: the glide under way goes on as it
// was instead of restarting (the framework's exact comparison would restart it).
TEST (Ramp, NearlyEqualTargetDoesNotRestartTheGlide)
{
    Ramp a, b;
    for (auto* r : { &a, &b })
    {
        r->setLength (50);
        r->setCurrentAndTarget (0.0f);
        r->setTarget (0.7f);
        for (int i = 0; i < 20; ++i)
            r->next();
    }
    b.setTarget (std::nextafter (0.7f, 1.0f));
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ (a.next(), b.next()) << i;

    // A real change restarts from where the ramp is.
    a.setCurrentAndTarget (0.0f);
    a.setTarget (1.0f);
    for (int i = 0; i < 10; ++i)
        a.next();
    const float from = a.current();
    a.setTarget (0.5f);
    EXPECT_NEAR (a.next(), from + (0.5f - from) / 50.0f, 1e-6f);
}

TEST (Ramp, ZeroLengthJumpsAndNewLengthRestsOnTheTarget)
{
    Ramp r;
    r.setLength (0);
    r.setTarget (2.5f);
    EXPECT_EQ (r.current(), 2.5f);
    EXPECT_FALSE (r.isMoving());

    r.setLength (10);
    r.setTarget (5.0f);
    r.next();
    r.setLength (20);
    EXPECT_EQ (r.current(), 5.0f);
    EXPECT_FALSE (r.isMoving());
}

TEST (Ramp, DecibelsBecomeGainsAndMinusOneHundredIsSilence)
{
    EXPECT_NEAR (fpAudio::dbToGain (-9.0f), 0.354813f, 1e-6f);
    EXPECT_NEAR (fpAudio::dbToGain (6.0f), 1.995262f, 1e-6f);
    EXPECT_EQ (fpAudio::dbToGain (-100.0f), 0.0f);
    EXPECT_EQ (fpAudio::dbToGain (-250.0f), 0.0f);
    EXPECT_GT (fpAudio::dbToGain (-99.9f), 0.0f);
}
