#include "engine/cabinet/MicResample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Amplitude of a sine of frequency f fitted (least squares) to x[begin..end).
double fittedAmplitude (const std::vector<float>& x, int begin, int end, double f, double rate)
{
    double cc = 0, ss = 0, cs = 0, xc = 0, xs = 0;
    for (int i = begin; i < end; ++i)
    {
        const double c = std::cos (2 * M_PI * f * i / rate), s = std::sin (2 * M_PI * f * i / rate);
        cc += c * c;
        ss += s * s;
        cs += c * s;
        xc += x[(size_t) i] * c;
        xs += x[(size_t) i] * s;
    }
    const double det = cc * ss - cs * cs;
    const double a = (xc * ss - xs * cs) / det, b = (xs * cc - xc * cs) / det;
    return std::hypot (a, b);
}
} // namespace

TEST (MicResample, LengthsFollowTheRatesAndTheCap)
{
    const std::vector<float> x (2048, 0.25f);
    EXPECT_EQ (fpAudio::resampleMicIR (x.data(), 2048, 48000.0, 44100.0).size(), 1882u);
    EXPECT_EQ (fpAudio::resampleMicIR (x.data(), 2048, 48000.0, 96000.0).size(), 4096u);
    EXPECT_EQ (fpAudio::resampleMicIR (x.data(), 2048, 48000.0, 384000.0).size(), 8192u);
    EXPECT_TRUE (fpAudio::resampleMicIR (x.data(), 2048, 48000.0, 10.0).empty());
    const auto same = fpAudio::resampleMicIR (x.data(), 2048, 48000.0, 48000.0);
    EXPECT_EQ (same, x);
}

// 48 kHz to another rate and back keeps the level of every tone below 18 kHz within 0.1 dB.
TEST (MicResample, RoundTripKeepsMagnitudeBelow18k)
{
    for (double rate : { 44100.0, 88200.0, 96000.0, 192000.0 })
        for (double f : { 60.0, 250.0, 1000.0, 4000.0, 9000.0, 13000.0, 16000.0, 18000.0 })
        {
            std::vector<float> x (2048);
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = (float) (0.5 * std::sin (2 * M_PI * f * (double) i / 48000.0 + 0.3));
            const auto there = fpAudio::resampleMicIR (x.data(), (int) x.size(), 48000.0, rate);
            const auto back = fpAudio::resampleMicIR (there.data(), (int) there.size(), rate, 48000.0);
            ASSERT_GE (back.size(), 1900u);
            // Away from the ends, where the window runs out of input.
            const double db = 20.0 * std::log10 (fittedAmplitude (back, 300, 1700, f, 48000.0) / 0.5);
            EXPECT_NEAR (db, 0.0, 0.1) << rate << " Hz round trip at " << f << " Hz";
        }
}

// Above the lower Nyquist limit the round trip removes the tone instead of folding it down.
TEST (MicResample, DownsamplingRemovesToneAboveTheNewNyquist)
{
    std::vector<float> x (2048);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) (0.5 * std::sin (2 * M_PI * 21000.0 * (double) i / 48000.0));
    const auto down = fpAudio::resampleMicIR (x.data(), 2048, 48000.0, 32000.0);
    double energy = 0;
    for (size_t i = 200; i + 200 < down.size(); ++i)
        energy += (double) down[i] * down[i];
    EXPECT_LT (10.0 * std::log10 (energy / (double) (down.size() - 400) / 0.125), -40.0);
}
