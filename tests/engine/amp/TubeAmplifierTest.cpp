#include "engine/amp/TubeAmplifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 192000.0;
constexpr double twoPi = 6.283185307179586;

// RMS of the amplifier's output for a sine at `amplitude` volts, after a settling second.
double outputRms (int voicing, float amplitude, float drive, float master, double freq = 220.0)
{
    fpAudio::TubeAmplifier amp;
    amp.prepare (rate, voicing);
    const int settle = static_cast<int> (rate);
    const int measure = static_cast<int> (rate / 2);
    double sum = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const float x = amplitude * static_cast<float> (std::sin (twoPi * freq * n / rate));
        const double y = amp.process (x, drive, master);
        if (n >= settle)
            sum += y * y;
    }
    return std::sqrt (sum / measure);
}
} // namespace

// At a tiny level every stage works on the two cells of its curve around the quiescent point
// and the power stage is linear, so the output scales with the gain between the first two
// stages: 0.6 drive^2 + 0.014 for voicing 3 and 0.42 drive^2 + 0.008 for the others.
TEST (TubeAmplifier, SmallSignalGainFollowsEachVoicingsDriveLaw)
{
    struct Law
    {
        int voicing;
        double slope, offset;
    };
    const Law laws[] = {
        { 0, 0.42, 0.008 }, { 1, 0.42, 0.008 }, { 2, 0.42, 0.008 }, { 3, 0.6, 0.014 }, { 4, 0.42, 0.008 }
    };
    for (const auto& law : laws)
    {
        const double reference = outputRms (law.voicing, 1.0e-6f, 1.0f, 0.5f);
        ASSERT_GT (reference, 0.0);
        for (float drive : { 0.0f, 0.3f, 0.7f })
        {
            const double expected = (law.slope * drive * drive + law.offset) / (law.slope + law.offset);
            EXPECT_NEAR (outputRms (law.voicing, 1.0e-6f, drive, 0.5f) / reference, expected, 2e-3 * expected)
                << "voicing " << law.voicing << " drive " << drive;
        }
    }
}

TEST (TubeAmplifier, OnlyVoicingThreeHasTheMidPeak)
{
    for (int v = 0; v < fpAudio::TubeAmplifier::voicings; ++v)
    {
        fpAudio::TubeAmplifier amp;
        amp.prepare (rate, v);
        const auto& peak = amp.midPeakFilter();
        const double expectedDb = v == 3 ? 5.5 : 0.0;
        EXPECT_NEAR (20.0 * std::log10 (peak.magnitude (750.0, rate)), expectedDb, 1e-6) << "voicing " << v;
        // Well away from the centre the peak is flat.
        EXPECT_NEAR (20.0 * std::log10 (peak.magnitude (30.0, rate)), 0.0, 0.05);
        EXPECT_NEAR (20.0 * std::log10 (peak.magnitude (20000.0, rate)), 0.0, 0.1);
        if (v == 3)
        {
            EXPECT_GT (peak.magnitude (500.0, rate), peak.magnitude (300.0, rate));
        }
    }
}

// Sum of |h| over a filter's impulse response: the most it can lift a bounded signal's peak.
double peakGainBound (fpAudio::Biquad f)
{
    f.reset();
    double sum = 0.0;
    for (int n = 0; n < static_cast<int> (4.0 * rate); ++n)
        sum += std::abs (f.process (n == 0 ? 1.0 : 0.0));
    return sum;
}

// A hard-driven amplifier is held by the power stage: its two tanh halves swing at most 0.44,
// and only the filters after it (resonance, presence, the 20 Hz high-pass) can lift the peak,
// by at most the sum of their impulse responses' magnitudes. The output stays finite and
// within that bound, and silence afterwards settles to 0.
TEST (TubeAmplifier, HardDriveStaysBoundedAndSilenceSettlesToZero)
{
    for (float tone : { 0.0f, 0.5f, 1.0f }) // bass, middle, treble, presence and resonance
        for (int v = 0; v < fpAudio::TubeAmplifier::voicings; ++v)
        {
            fpAudio::TubeAmplifier amp;
            amp.prepare (rate, v);
            amp.configure (tone, tone, tone, tone, tone);
            fpAudio::Biquad highPass, presence, resonance;
            highPass.highpass (rate, 20.0, 0.707);
            presence.peak (rate, 3000.0, 0.65, 10.0 * (tone - 0.5));
            resonance.peak (rate, 100.0, 0.7, 10.0 * (tone - 0.5));
            const double bound =
                0.44 * peakGainBound (highPass) * peakGainBound (presence) * peakGainBound (resonance);

            float peak = 0.0f;
            for (int n = 0; n < static_cast<int> (rate / 2); ++n)
            {
                const float x = 8.0f * static_cast<float> (std::sin (twoPi * 110.0 * n / rate));
                const float y = amp.process (x, 1.0f, 1.0f);
                ASSERT_TRUE (std::isfinite (y));
                peak = std::max (peak, std::abs (y));
            }
            EXPECT_GT (peak, 0.1f) << "voicing " << v << " tone " << tone;
            EXPECT_LT (peak, bound) << "voicing " << v << " tone " << tone;

            float tail = 0.0f;
            for (int n = 0; n < static_cast<int> (3.0 * rate); ++n)
            {
                const float y = amp.process (0.0f, 1.0f, 1.0f);
                if (n > static_cast<int> (2.5 * rate))
                    tail = std::max (tail, std::abs (y));
            }
            EXPECT_LT (tail, 1.0e-5f) << "voicing " << v;
        }
}

// The tables are shared, so preparing at another rate swaps filters only: the curves of every
// model, at every rate, are the same objects, and stages of one circuit share one curve.
TEST (TubeAmplifier, ModelsAtAnyRateShareTheirStageCurves)
{
    fpAudio::TubeAmplifier a, b;
    a.prepare (176400.0, 2); // voicing 2 runs all six stages in order
    b.prepare (384000.0, 2);
    for (int s = 0; s < fpAudio::ampStageCount; ++s)
        EXPECT_EQ (&a.stage (s).transferCurve(), &b.stage (s).transferCurve()) << "stage " << s;
    EXPECT_EQ (&a.stage (0).transferCurve(), &a.stage (3).transferCurve());
    EXPECT_NE (&a.stage (0).transferCurve(), &a.stage (1).transferCurve());
}

// The two-channel entry point is only a faster schedule of the same arithmetic: it must give
// exactly what two separate calls give, also when the two channels hold different voicings.
TEST (TubeAmplifier, PairedChannelsEqualTwoSingleCalls)
{
    const int voicingPairs[][2] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 1, 3 } };
    for (const auto& v : voicingPairs)
    {
        fpAudio::TubeAmplifier l1, r1, l2, r2;
        l1.prepare (rate, v[0]);
        l2.prepare (rate, v[0]);
        r1.prepare (rate, v[1]);
        r2.prepare (rate, v[1]);
        for (auto* a : { &l1, &l2, &r1, &r2 })
            a->configure (0.3f, 0.7f, 0.6f, 0.8f, 0.2f);
        for (int n = 0; n < 20000; ++n)
        {
            const float drive = 0.5f + 0.5f * static_cast<float> (std::sin (n * 1.0e-3));
            float left = 3.0f * static_cast<float> (std::sin (twoPi * 196.0 * n / rate));
            float right = 2.0f * static_cast<float> (std::sin (twoPi * 247.0 * n / rate));
            const float expectedLeft = l1.process (left, drive, 0.6f);
            const float expectedRight = r1.process (right, drive, 0.6f);
            fpAudio::TubeAmplifier::processPair (l2, r2, left, right, drive, 0.6f);
            ASSERT_EQ (left, expectedLeft) << "voicings " << v[0] << "/" << v[1] << " sample " << n;
            ASSERT_EQ (right, expectedRight) << "voicings " << v[0] << "/" << v[1] << " sample " << n;
        }
    }
}

// An unprepared model is silent rather than reading a missing table.
TEST (TubeAmplifier, UnpreparedModelIsSilent)
{
    fpAudio::TubeAmplifier amp;
    for (float x : { 0.0f, 1.0f, -8.0f })
        EXPECT_EQ (amp.process (x, 1.0f, 1.0f), 0.0f);
}

// The power stage's pair of tanh halves, computed from one exponential, equals the two tanh
// over the whole range the stage meets, including saturation and its exact zero at rest.
TEST (TubeAmplifier, PowerStageHalvesEqualTwoTanh)
{
    EXPECT_EQ (fpAudio::TubeAmplifier::tanhPair (0.0, 0.0), 0.0);
    EXPECT_EQ (fpAudio::TubeAmplifier::tanhPair (0.0, 0.3), 0.0);
    double worst = 0.0;
    for (double x : { 0.0, 0.01, 0.1, 0.3, 0.5 })
        for (double u = -30.0; u <= 30.0; u += 0.01)
        {
            const double c = 0.5 * (0.3 + x);
            const double expected = std::tanh (u + c) + std::tanh (u - c);
            worst = std::max (worst, std::abs (fpAudio::TubeAmplifier::tanhPair (2.0 * u, x) - expected));
        }
    EXPECT_LT (worst, 1.0e-14);
    EXPECT_EQ (fpAudio::TubeAmplifier::tanhPair (1.0e6, 0.1), 2.0);
    EXPECT_EQ (fpAudio::TubeAmplifier::tanhPair (-1.0e6, 0.1), -2.0);
}
