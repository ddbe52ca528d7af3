#include "engine/amp/TubeAmplifierPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr double rate = 192000.0;
constexpr double twoPi = 6.283185307179586;

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b));
}
} // namespace

// The paired model is the single model run on both channels at once: every output sample of
// each channel equals, bit for bit, what a separate model gives for that channel, through drive
// sweeps, grid conduction, saturation, a tone change while running, a reset and a NaN sample.
TEST (TubeAmplifierPair, EachChannelEqualsItsOwnSingleModel)
{
    for (int voicing = 0; voicing < fpAudio::TubeAmplifier::voicings; ++voicing)
    {
        fpAudio::TubeAmplifier left, right;
        fpAudio::TubeAmplifierPair pair;
        left.prepare (rate, voicing);
        right.prepare (rate, voicing);
        pair.prepare (rate, voicing);
        EXPECT_EQ (pair.voicing(), voicing);
        for (auto* a : { &left, &right })
            a->configure (0.3f, 0.7f, 0.6f, 0.8f, 0.2f);
        pair.configure (0.3f, 0.7f, 0.6f, 0.8f, 0.2f);

        for (int n = 0; n < 30000; ++n)
        {
            if (n == 12000)
            {
                for (auto* a : { &left, &right })
                    a->configure (0.9f, 0.1f, 0.2f, 0.3f, 0.95f);
                pair.configure (0.9f, 0.1f, 0.2f, 0.3f, 0.95f);
            }
            if (n == 20000)
            {
                left.reset();
                right.reset();
                pair.reset();
            }
            const float drive = 0.5f + 0.5f * static_cast<float> (std::sin (n * 1.0e-3));
            const float master = 0.5f + 0.5f * static_cast<float> (std::cos (n * 7.0e-4));
            // Up to 8 V on the left (hard grid conduction), quieter and detuned on the right.
            float l = 8.0f * static_cast<float> (std::sin (twoPi * 196.0 * n / rate) * std::sin (n * 2.0e-4));
            float r = 0.7f * static_cast<float> (std::sin (twoPi * 247.0 * n / rate));
            if (n == 25000)
                l = std::numeric_limits<float>::quiet_NaN();
            const float expectedLeft = left.process (l, drive, master);
            const float expectedRight = right.process (r, drive, master);
            pair.process (l, r, drive, master);
            ASSERT_TRUE (sameBits (l, expectedLeft))
                << "voicing " << voicing << " sample " << n << ": " << l << " vs " << expectedLeft;
            ASSERT_TRUE (sameBits (r, expectedRight))
                << "voicing " << voicing << " sample " << n << ": " << r << " vs " << expectedRight;
        }
    }
}

// An unprepared pair is silent, as an unprepared model is.
TEST (TubeAmplifierPair, UnpreparedPairIsSilent)
{
    fpAudio::TubeAmplifierPair pair;
    for (float x : { 0.0f, 1.0f, -8.0f })
    {
        float l = x, r = -x;
        pair.process (l, r, 1.0f, 1.0f);
        EXPECT_EQ (l, 0.0f);
        EXPECT_EQ (r, 0.0f);
    }
}
