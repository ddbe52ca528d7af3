#include "engine/core/BandGrid.h"
#include "engine/core/Biquad.h"

#include <gtest/gtest.h>

#include <cmath>

using fpAudio::Biquad;

TEST (Biquad, DefaultSectionPassesInputUnchanged)
{
    Biquad b;
    for (double x : { 0.0, 1.0, -0.5, 3.25 })
        EXPECT_EQ (b.process (x), x);
    for (double f : { 0.0, 100.0, 1000.0, 20000.0 })
        EXPECT_DOUBLE_EQ (b.magnitude (f, 48000.0), 1.0);
}

TEST (Biquad, PeakHasItsGainAtTheCentre)
{
    Biquad b;
    b.peak (48000.0, 1000.0, 0.8, 6.0);
    EXPECT_NEAR (b.magnitude (1000.0, 48000.0), std::pow (10.0, 6.0 / 20.0), 1e-9);
}

TEST (BandGrid, EndsAreSixtyHzAndTwelveKilohertz)
{
    EXPECT_NEAR (fpAudio::bandFrequency (0), 60.0f, 1e-4f);
    EXPECT_NEAR (fpAudio::bandFrequency (127), 12000.0f, 0.01f);
    EXPECT_NEAR (fpAudio::eqFrequency (39), 12000.0f, 0.01f);
}
