#include "engine/analysis/CorrectionFit.h"
#include "engine/analysis/Analysis.h"
#include "engine/analysis/FixedEqProfile.h"
#include "engine/core/Biquad.h"
#include "engine/core/FixedEq.h"
#include "tests/support/TestSignals.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using fpAudio::CorrectionGains;
using fpAudio::MatchStyle;
using fpAudio::Spectrum;

namespace
{
constexpr MatchStyle bothStyles[] = { MatchStyle::gentle, MatchStyle::full };

// A guitar-like relative spectrum: a slow tilt with a few broad humps, plus fine ripple.
Spectrum shapedSpectrum (std::mt19937& rng, double depth)
{
    std::uniform_real_distribution<double> u (-1.0, 1.0);
    const double tilt = 4.0 * u (rng), a = depth * u (rng), b = depth * u (rng), phase = 3.0 * u (rng);
    Spectrum s{};
    for (int i = 0; i < fpAudio::numBands; ++i)
    {
        const double x = i / 127.0;
        s[static_cast<size_t> (i)] =
            static_cast<float> (tilt * (x - 0.5) * 7.6 + a * std::sin (6.0 * x + phase)
                                + b * std::cos (17.0 * x) + 0.3 * u (rng));
    }
    return s;
}

Spectrum plus (const Spectrum& s, const std::array<double, fpAudio::numBands>& add)
{
    Spectrum out = s;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float> (out[i] + add[i]);
    return out;
}

std::array<double, fpAudio::numBands> responseOnBands (const CorrectionGains& g, double rate)
{
    std::array<double, fpAudio::numBands> r{};
    for (int i = 0; i < fpAudio::numBands; ++i)
        r[static_cast<size_t> (i)] = fpAudio::responseDb (g, fpAudio::bandFrequency (i), rate);
    return r;
}

float limitFrequency (int n)
{
    return 60.0f * std::pow (200.0f, static_cast<float> (n) / 511.0f);
}
} // namespace

// The summed response of the 40 sections is the response of the chain: compare it with the
// transform of an impulse run through all of them.
TEST (CorrectionFit, ResponseEqualsTheTransformOfAnImpulseThroughTheSections)
{
    std::mt19937 rng (4);
    std::uniform_real_distribution<float> u (-12.0f, 12.0f);
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        CorrectionGains gains{};
        for (auto& g : gains)
            g = u (rng);
        std::array<fpAudio::Biquad, fpAudio::numEqBands> chain;
        for (int b = 0; b < fpAudio::numEqBands; ++b)
            chain[static_cast<size_t> (b)].peak (rate, fpAudio::eqFrequency (b), fpAudio::correctionQ,
                                                 gains[static_cast<size_t> (b)]);

        constexpr int order = 17;
        const int n = 1 << order;
        std::vector<float> data (2 * static_cast<size_t> (n), 0.0f);
        for (int t = 0; t < n; ++t)
        {
            double x = t == 0 ? 1.0 : 0.0;
            for (auto& s : chain)
                x = s.process (x);
            data[static_cast<size_t> (t)] = static_cast<float> (x);
        }
        juce::dsp::FFT fft (order);
        fft.performFrequencyOnlyForwardTransform (data.data(), true);

        double worst = 0.0;
        int checked = 0;
        for (int k = 1; k <= n / 2; k += 37)
        {
            const double f = k * rate / n;
            if (f < 60.0 || f > 12000.0)
                continue;
            const double measured = 20.0 * std::log10 (data[static_cast<size_t> (k)]);
            worst = std::max (
                worst, std::abs (measured - fpAudio::responseDb (gains, static_cast<float> (f), rate)));
            ++checked;
        }
        EXPECT_GT (checked, 100);
        EXPECT_LT (worst, 2.0e-3) << rate;
    }
}

TEST (CorrectionFit, EqualSpectraOrAConstantOffsetGiveNoCorrection)
{
    std::mt19937 rng (8);
    for (int trial = 0; trial < 4; ++trial)
    {
        const auto current = shapedSpectrum (rng, 8.0);
        for (auto style : bothStyles)
        {
            for (float g : fpAudio::fitCorrection (current, current, 48000.0, style))
                ASSERT_EQ (g, 0.0f);
            for (float offset : { -12.0f, 3.7f, 25.0f })
            {
                Spectrum target = current;
                for (auto& v : target)
                    v += offset;
                for (float g : fpAudio::fitCorrection (target, current, 48000.0, style))
                    ASSERT_NEAR (g, 0.0f, 1.0e-4f) << offset;
            }
        }
    }
}

// target = current + response of known gains: the full fit finds a correction whose response
// matches the difference (less its mean, which the offset removes) on the bands that count, and
// gains close to the known ones.
TEST (CorrectionFit, FullFitRecoversKnownGains)
{
    std::mt19937 rng (21);
    std::uniform_real_distribution<float> u (-5.0f, 5.0f);
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        // A smooth random curve across the bands, as a real correction is.
        CorrectionGains known{};
        const float a = u (rng), b = u (rng), phase = u (rng);
        for (int k = 0; k < fpAudio::numEqBands; ++k)
            known[static_cast<size_t> (k)] =
                0.6f * a * std::sin (0.35f * k + phase) + 0.4f * b * std::cos (0.8f * k);

        auto current = shapedSpectrum (rng, 6.0);
        // Bands 112..127 lie far below the peaks: unreliable, weight 0.
        for (int i = 112; i < fpAudio::numBands; ++i)
            current[static_cast<size_t> (i)] -= 70.0f;
        const auto known_response = responseOnBands (known, rate);
        const auto target = plus (current, known_response);

        const auto fitted = fpAudio::fitCorrection (target, current, rate, MatchStyle::full);
        const auto fitted_response = responseOnBands (fitted, rate);

        double mean = 0.0;
        for (int i = 0; i < 112; ++i)
            mean += known_response[static_cast<size_t> (i)] / 112.0;
        double worst = 0.0;
        for (int i = 0; i < 112; ++i)
            worst = std::max (worst, std::abs (fitted_response[static_cast<size_t> (i)]
                                               - (known_response[static_cast<size_t> (i)] - mean)));
        EXPECT_LT (worst, 0.35) << rate;
        // Correction bands well inside the weighted range come back within a few tenths.
        for (int k = 2; k < 32; ++k)
            EXPECT_NEAR (fitted[static_cast<size_t> (k)], known[static_cast<size_t> (k)] - mean, 0.6)
                << rate << " band " << k;
    }
}

// Whatever the spectra, the gentle fit keeps every gain inside its band's limits and its summed
// response inside the limits at every checked frequency; the full fit stays within +-30 dB per
// band and 15 dB summed.
TEST (CorrectionFit, GainsStayInsideTheirLimitsOnRandomisedInputs)
{
    std::mt19937 rng (77);
    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    for (int trial = 0; trial < 60; ++trial)
    {
        const double rate = rates[trial % 3];
        const auto target = shapedSpectrum (rng, 5.0 + trial % 20);
        const auto current = shapedSpectrum (rng, 5.0 + trial % 25);

        const auto gentle = fpAudio::fitCorrection (target, current, rate, MatchStyle::gentle);
        for (int b = 0; b < fpAudio::numEqBands; ++b)
        {
            const auto limits = fpAudio::gentleLimits (fpAudio::eqFrequency (b));
            ASSERT_GE (gentle[static_cast<size_t> (b)], limits.cut) << trial;
            ASSERT_LE (gentle[static_cast<size_t> (b)], limits.boost) << trial;
        }
        const auto full = fpAudio::fitCorrection (target, current, rate, MatchStyle::full);
        for (float g : full)
            ASSERT_LE (std::abs (g), 30.0f);

        for (int n = 0; n < 512; ++n)
        {
            const float f = limitFrequency (n);
            const float r = fpAudio::responseDb (gentle, f, rate);
            const auto limits = fpAudio::gentleLimits (f);
            ASSERT_LE (r, limits.boost + 1e-3f) << trial << " at " << f;
            ASSERT_GE (r, limits.cut - 1e-3f) << trial << " at " << f;
            ASSERT_LE (std::abs (fpAudio::responseDb (full, f, rate)), 15.01f) << trial << " at " << f;
        }
    }
}

// A difference far beyond the limits is cut down to them, not followed.
TEST (CorrectionFit, LargeDifferencesAreHeldToTheSummedLimits)
{
    Spectrum current{};
    Spectrum target{};
    for (int i = 0; i < fpAudio::numBands; ++i)
        target[static_cast<size_t> (i)] = (i > 50 && i < 90) ? 40.0f : 0.0f;
    const auto full = fpAudio::fitCorrection (target, current, 48000.0, MatchStyle::full);
    float peak = 0.0f;
    for (int n = 0; n < 512; ++n)
        peak = std::max (peak, std::abs (fpAudio::responseDb (full, limitFrequency (n), 48000.0)));
    EXPECT_LE (peak, 15.01f);
    EXPECT_GT (peak, 13.0f); // scaled to the limit, not to nothing

    // Gentle measures its offset on the reliable middle bands (here the untouched ones) and cuts
    // a 12 dB notch only as far as its cut limits allow.
    Spectrum notched{};
    for (int i = 0; i < fpAudio::numBands; ++i)
        notched[static_cast<size_t> (i)] = (i >= 60 && i <= 75) ? -12.0f : 0.0f;
    const auto gentle = fpAudio::fitCorrection (notched, current, 48000.0, MatchStyle::gentle);
    float deepest = 0.0f;
    for (int n = 0; n < 512; ++n)
    {
        const float f = limitFrequency (n);
        const float r = fpAudio::responseDb (gentle, f, 48000.0);
        EXPECT_GE (r, fpAudio::gentleLimits (f).cut - 1e-3f) << f;
        deepest = std::min (deepest, r);
    }
    EXPECT_LT (deepest, -2.0f);
}

// Gentle needs reliable bands between 180 Hz and 4 kHz: weight above 0.75 means less than 30 dB
// below both peaks.
TEST (CorrectionFit, GentleNeedsReliableMiddleBands)
{
    for (float depth : { 31.0f, 29.0f })
    {
        Spectrum target{}, current{};
        for (int i = 0; i < fpAudio::numBands; ++i)
        {
            const float f = fpAudio::bandFrequency (i);
            const bool middle = f >= 170.0f && f <= 4200.0f;
            target[static_cast<size_t> (i)] = middle ? -depth + 0.5f * std::sin (0.3f * i) : 0.0f;
        }
        const auto gains = fpAudio::fitCorrection (target, current, 48000.0, MatchStyle::gentle);
        const bool any = std::any_of (gains.begin(), gains.end(), [] (float g) { return g != 0.0f; });
        EXPECT_EQ (any, depth < 30.0f) << depth;
    }
    // Full falls back to zeros only when no band has weight.
    Spectrum flat{};
    EXPECT_EQ (fpAudio::fitCorrection (flat, flat, 48000.0, MatchStyle::full), CorrectionGains{});
}

// The gentle offset is the median difference over the middle bands; with an even count it is
// the upper of the two middle values. Half the middle bands differ by 0 dB and half by 2 dB: the
// upper middle value (2 dB) leaves the upper half alone and cuts the lower half; the lower one
// would have boosted the upper half instead.
TEST (CorrectionFit, GentleOffsetIsTheUpperMiddleValue)
{
    std::vector<int> middle;
    for (int i = 0; i < fpAudio::numBands; ++i)
        if (fpAudio::bandFrequency (i) >= 180.0f && fpAudio::bandFrequency (i) <= 4000.0f)
            middle.push_back (i);
    ASSERT_EQ (middle.size() % 2, 0u);
    const int split = middle[middle.size() / 2]; // first band of the upper half

    Spectrum current{}, target{};
    for (int i = 0; i < fpAudio::numBands; ++i)
        target[static_cast<size_t> (i)] = i >= split ? 2.0f : 0.0f;
    const auto gains = fpAudio::fitCorrection (target, current, 48000.0, MatchStyle::gentle);
    for (int i = 0; i < fpAudio::numBands; ++i)
    {
        const float f = fpAudio::bandFrequency (i);
        const float r = fpAudio::responseDb (gains, f, 48000.0);
        if (f > 250.0f && f < 0.8f * fpAudio::bandFrequency (split))
        {
            EXPECT_LT (r, -1.5f) << f;
        }
        else if (f > 1.25f * fpAudio::bandFrequency (split) && f < 10000.0f)
        {
            EXPECT_NEAR (r, 0.0f, 0.3f) << f;
        }
    }
}

TEST (CorrectionFit, UnusableSampleRatesGiveNoCorrection)
{
    std::mt19937 rng (3);
    const auto a = shapedSpectrum (rng, 10.0), b = shapedSpectrum (rng, 10.0);
    for (double rate :
         { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
        for (auto style : bothStyles)
            EXPECT_EQ (fpAudio::fitCorrection (a, b, rate, style), CorrectionGains{}) << rate;
}

// The fixed-EQ adjustment predicts what the analysis measures from audio played through the EQ.
TEST (FixedEqProfile, PredictsTheMeasuredProfileOfAudioThroughTheEq)
{
    constexpr double rate = 48000.0;
    const int n = static_cast<int> (rate * 12);
    const auto noise = testSignals::pinkNoise (2, n, 0.1f, 31);
    const auto dry = fpAudio::analyse (noise, rate, n, "dry");
    ASSERT_TRUE (dry.valid);

    const std::array<float, 5> post{ 4.0f, -3.0f, 2.5f, -5.0f, 6.0f };
    const std::array<float, 10> graphic{ 0.0f, 5.0f, -4.0f, 3.0f, 0.0f, -6.0f, 4.0f, 2.0f, -3.0f, 6.0f };
    for (int which = 0; which < 2; ++which)
    {
        std::vector<fpAudio::Biquad> sections;
        if (which == 0)
            for (int s = 0; s < 5; ++s)
                sections.emplace_back().peak (rate, fpAudio::postEQ::frequencies[static_cast<size_t> (s)],
                                              fpAudio::postEQ::q, post[static_cast<size_t> (s)]);
        else
            for (int s = 0; s < 10; ++s)
                sections.emplace_back().peak (
                    rate,
                    fpAudio::fixedBandFrequency (fpAudio::graphicEQ::frequencies[static_cast<size_t> (s)],
                                                 rate),
                    fpAudio::graphicEQ::q, graphic[static_cast<size_t> (s)]);
        auto wet = noise;
        for (int c = 0; c < 2; ++c)
        {
            for (auto& s : sections)
                s.reset();
            for (int i = 0; i < n; ++i)
            {
                double x = wet.getSample (c, i);
                for (auto& s : sections)
                    x = s.process (x);
                wet.setSample (c, i, static_cast<float> (x));
            }
        }
        const auto measured = fpAudio::analyse (wet, rate, n, "wet");
        const auto predicted = which == 0 ? fpAudio::withFixedPostEq (dry, post, rate)
                                          : fpAudio::withFixedGraphicEq (dry, graphic, rate);
        EXPECT_EQ (predicted.name, "dry");
        EXPECT_EQ (predicted.frames, dry.frames);
        // The prediction is the EQ's response at each band centre, the measurement its average
        // over the band's few bins and the window's leakage: close, and closer where bands hold
        // more bins (from about 100 Hz up at 48 kHz).
        for (int i = 0; i < fpAudio::numBands; ++i)
            EXPECT_NEAR (predicted.linked[static_cast<size_t> (i)], measured.linked[static_cast<size_t> (i)],
                         i < 20 ? 0.5 : 0.25)
                << which << " band " << i;
        double meanLeft = 0.0;
        for (float v : predicted.left)
            meanLeft += v / fpAudio::numBands;
        EXPECT_NEAR (meanLeft, 0.0, 1e-5);
    }
}

TEST (FixedEqProfile, LeavesTheProfileAloneWhenItCannotApply)
{
    fpAudio::Profile p;
    p.name = "ref";
    p.valid = true;
    for (int i = 0; i < fpAudio::numBands; ++i)
        p.linked[static_cast<size_t> (i)] = p.left[static_cast<size_t> (i)] =
            p.right[static_cast<size_t> (i)] = 1.0f + 0.1f * i; // mean not 0

    const std::array<float, 10> zeros{};
    std::array<float, 10> someNan{};
    someNan[4] = std::numeric_limits<float>::quiet_NaN();
    someNan[0] = 3.0f;
    std::array<float, 10> boost{};
    boost[5] = 3.0f;
    fpAudio::Profile invalid = p;
    invalid.valid = false;

    struct Case
    {
        const char* what;
        fpAudio::Profile in;
        std::array<float, 10> gains;
        double rate;
    };
    const Case cases[] = { { "all gains 0", p, zeros, 48000.0 },
                           { "a NaN gain", p, someNan, 48000.0 },
                           { "rate below 22050 Hz", p, boost, 22049.0 },
                           { "invalid profile", invalid, boost, 48000.0 } };
    for (const auto& c : cases)
    {
        const auto out = fpAudio::withFixedGraphicEq (c.in, c.gains, c.rate);
        EXPECT_EQ (out.linked, c.in.linked) << c.what;
        EXPECT_EQ (out.right, c.in.right) << c.what;
        EXPECT_EQ (out.valid, c.in.valid) << c.what;
    }
    const std::array<float, 5> postNan{ 1.0f, std::numeric_limits<float>::infinity(), 0.0f, 0.0f, 0.0f };
    EXPECT_EQ (fpAudio::withFixedPostEq (p, postNan, 48000.0).left, p.left);
    EXPECT_NE (fpAudio::withFixedGraphicEq (p, boost, 48000.0).left, p.left);
}
