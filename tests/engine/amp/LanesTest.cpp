#include "engine/amp/Lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Each lane's operations are the scalar ones: min/max keep the scalar ternaries' NaN rule, and
// the table interpolation reads the same two points.
TEST (Lanes, LaneOperationsMatchTheScalarExpressions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto m = greaterOr (fpAudio::Lanes::of (nan, -1.0), fpAudio::Lanes::of (0.0));
    EXPECT_EQ (m.lane0(), 0.0); // nan > 0 ? nan : 0
    EXPECT_EQ (m.lane1(), 0.0);
    const auto n = lessOr (fpAudio::Lanes::of (0.5), fpAudio::Lanes::of (nan, 0.7));
    EXPECT_TRUE (std::isnan (n.lane0())); // 0.5 < nan ? 0.5 : nan
    EXPECT_EQ (n.lane1(), 0.5);

    const float table[] = { 0.0f, 1.0f, 4.0f, 9.0f };
    const auto y = fpAudio::Lanes::interpolate (table, fpAudio::Lanes::of (0.25, 2.5));
    EXPECT_EQ (y.lane0(), 0.25);
    EXPECT_EQ (y.lane1(), 6.5);
}
