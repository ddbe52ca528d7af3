#include "engine/amp/TubeAmplifierPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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
// and master sweeps, grid conduction, saturation, a tone change while running, a reset and a NaN
// sample, and for runs of any length (across the pair's internal run size).
TEST (TubeAmplifierPair, EachChannelEqualsItsOwnSingleModel)
{
    constexpr int samples = 30000, retune = 12000, clear = 20000;
    const auto tone = [] (auto& model, int n)
    {
        if (n < retune)
            model.configure (0.3f, 0.7f, 0.6f, 0.8f, 0.2f);
        else
            model.configure (0.9f, 0.1f, 0.2f, 0.3f, 0.95f);
    };
    std::vector<float> left (samples), right (samples), drive (samples), master (samples);
    for (int n = 0; n < samples; ++n)
    {
        drive[n] = 0.5f + 0.5f * static_cast<float> (std::sin (n * 1.0e-3));
        master[n] = 0.5f + 0.5f * static_cast<float> (std::cos (n * 7.0e-4));
        // Up to 8 V on the left (hard grid conduction), quieter and detuned on the right.
        left[n] = 8.0f * static_cast<float> (std::sin (twoPi * 196.0 * n / rate) * std::sin (n * 2.0e-4));
        right[n] = 0.7f * static_cast<float> (std::sin (twoPi * 247.0 * n / rate));
    }
    left[25000] = std::numeric_limits<float>::quiet_NaN();

    for (int voicing = 0; voicing < fpAudio::TubeAmplifier::voicings; ++voicing)
    {
        fpAudio::TubeAmplifier singleLeft, singleRight;
        singleLeft.prepare (rate, voicing);
        singleRight.prepare (rate, voicing);
        std::vector<float> expectedLeft (samples), expectedRight (samples);
        for (int n = 0; n < samples; ++n)
        {
            if (n == 0 || n == retune)
            {
                tone (singleLeft, n);
                tone (singleRight, n);
            }
            if (n == clear)
            {
                singleLeft.reset();
                singleRight.reset();
            }
            expectedLeft[n] = singleLeft.process (left[n], drive[n], master[n]);
            expectedRight[n] = singleRight.process (right[n], drive[n], master[n]);
        }

        fpAudio::TubeAmplifierPair pair;
        pair.prepare (rate, voicing);
        EXPECT_EQ (pair.voicing(), voicing);
        std::vector<float> outLeft (samples), outRight (samples);
        const int lengths[] = { 1, 7, 64, 65, 129, 300, 3, 1000 };
        int start = 0;
        for (int r = 0; start < samples; ++r)
        {
            if (start == 0 || start == retune)
                tone (pair, start);
            if (start == clear)
                pair.reset();
            int end = std::min (samples, start + lengths[r % 8]);
            for (int event : { retune, clear })
                if (start < event && end > event)
                    end = event;
            if (r % 2 == 0) // in place
            {
                std::copy (left.begin() + start, left.begin() + end, outLeft.begin() + start);
                std::copy (right.begin() + start, right.begin() + end, outRight.begin() + start);
                pair.processBlock (outLeft.data() + start, outRight.data() + start, outLeft.data() + start,
                                   outRight.data() + start, end - start, drive.data() + start,
                                   master.data() + start);
            }
            else
            {
                pair.processBlock (left.data() + start, right.data() + start, outLeft.data() + start,
                                   outRight.data() + start, end - start, drive.data() + start,
                                   master.data() + start);
            }
            start = end;
        }
        for (int n = 0; n < samples; ++n)
        {
            ASSERT_TRUE (sameBits (outLeft[n], expectedLeft[n]))
                << "voicing " << voicing << " sample " << n << ": " << outLeft[n] << " vs "
                << expectedLeft[n];
            ASSERT_TRUE (sameBits (outRight[n], expectedRight[n]))
                << "voicing " << voicing << " sample " << n << ": " << outRight[n] << " vs "
                << expectedRight[n];
        }

        // The one-sample form is the same arithmetic.
        fpAudio::TubeAmplifierPair single;
        single.prepare (rate, voicing);
        tone (single, 0);
        for (int n = 0; n < 2000; ++n)
        {
            float l = left[n], r = right[n];
            single.process (l, r, drive[n], master[n]);
            ASSERT_TRUE (sameBits (l, expectedLeft[n])) << "voicing " << voicing << " sample " << n;
            ASSERT_TRUE (sameBits (r, expectedRight[n])) << "voicing " << voicing << " sample " << n;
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
