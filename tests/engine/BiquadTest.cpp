#include "engine/core/Biquad.h"
#include "engine/core/BandGrid.h"
#include "engine/core/FixedEq.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using fpAudio::Biquad;

namespace
{
constexpr double invSqrt2 = 0.70710678118654752440;

double db (double linear)
{
    return 20.0 * std::log10 (linear);
}

// Magnitudes of the FFT of the section's own impulse response, 2^order samples long.
std::vector<double> impulseSpectrum (Biquad section, int order)
{
    const int n = 1 << order;
    std::vector<float> data (2 * static_cast<size_t> (n), 0.0f);
    section.reset();
    for (int i = 0; i < n; ++i)
        data[static_cast<size_t> (i)] = static_cast<float> (section.process (i == 0 ? 1.0 : 0.0));
    juce::dsp::FFT fft (order);
    fft.performFrequencyOnlyForwardTransform (data.data(), true);
    return { data.begin(), data.begin() + n / 2 + 1 };
}

struct Design
{
    const char* kind;
    double rate, frequency, q, gainDb;
};

Biquad designed (const Design& d)
{
    Biquad b;
    const std::string kind = d.kind;
    if (kind == "peak")
        b.peak (d.rate, d.frequency, d.q, d.gainDb);
    else if (kind == "lowpass")
        b.lowpass (d.rate, d.frequency, d.q);
    else
        b.highpass (d.rate, d.frequency, d.q);
    return b;
}
} // namespace

TEST (Biquad, DefaultSectionPassesInputUnchanged)
{
    Biquad b;
    for (double x : { 0.0, 1.0, -0.5, 3.25, 1.0e-300, -7.0e12 })
        EXPECT_EQ (b.process (x), x);
    for (double f : { 0.0, 10.0, 100.0, 1000.0, 20000.0, 23999.0 })
        EXPECT_DOUBLE_EQ (b.magnitude (f, 48000.0), 1.0);
}

TEST (Biquad, PeakHasItsGainAtTheCentre)
{
    const Design cases[] = {
        { "peak", 48000.0, 1000.0, 0.8, 6.0 },      { "peak", 44100.0, 90.0, 0.8, -12.0 },
        { "peak", 96000.0, 6500.0, 5.0, 24.0 },     { "peak", 48000.0, 12000.0, 5.0, -30.0 },
        { "peak", 22050.0, 60.0, 1.41421356, 1.0 }, { "peak", 192000.0, 16000.0, 0.3, 3.5 },
    };
    for (const auto& c : cases)
    {
        const Biquad b = designed (c);
        EXPECT_NEAR (db (b.magnitude (c.frequency, c.rate)), c.gainDb, 1e-9) << c.rate << " " << c.frequency;
        // Far below the centre a peak is transparent.
        EXPECT_NEAR (b.magnitude (0.0, c.rate), 1.0, 1e-12);
    }
}

TEST (Biquad, ZeroGainPeakIsTransparentEverywhere)
{
    for (double f0 : { 10.0, 250.0, 6500.0, 21000.0 })
    {
        Biquad b;
        b.peak (48000.0, f0, 0.8, 0.0);
        EXPECT_DOUBLE_EQ (b.b1, b.a1);
        EXPECT_NEAR (b.b0, 1.0, 1e-15);
        EXPECT_NEAR (b.b2, b.a2, 1e-15);
        for (double f = 0.0; f < 24000.0; f += 377.0)
            EXPECT_NEAR (b.magnitude (f, 48000.0), 1.0, 1e-12);
    }
}

// The cookbook low- and high-pass keep their corner exactly (pre-warped bilinear transform): the
// magnitude there equals Q, which at Q = 1/sqrt(2) is the Butterworth -3.01 dB.
TEST (Biquad, LowAndHighPassHaveMagnitudeQAtTheCorner)
{
    const Design cases[] = {
        { "lowpass", 48000.0, 1000.0, invSqrt2, 0 }, { "highpass", 48000.0, 1000.0, invSqrt2, 0 },
        { "lowpass", 44100.0, 80.0, invSqrt2, 0 },   { "highpass", 96000.0, 15000.0, invSqrt2, 0 },
        { "lowpass", 22050.0, 9000.0, invSqrt2, 0 }, { "highpass", 192000.0, 30.0, invSqrt2, 0 },
        { "lowpass", 48000.0, 5000.0, 2.5, 0 },      { "highpass", 48000.0, 300.0, 0.5, 0 },
    };
    for (const auto& c : cases)
    {
        const Biquad b = designed (c);
        EXPECT_NEAR (b.magnitude (c.frequency, c.rate), c.q, 1e-9) << c.kind << " " << c.frequency;
        if (c.q == invSqrt2)
        {
            EXPECT_NEAR (db (b.magnitude (c.frequency, c.rate)), -3.0103, 1e-4);
        }
        const bool low = std::string (c.kind) == "lowpass";
        // Unit gain in the pass band, a zero at the other end.
        EXPECT_NEAR (b.magnitude (low ? 0.0 : c.rate / 2.0, c.rate), 1.0, 1e-9);
        EXPECT_NEAR (b.magnitude (low ? c.rate / 2.0 : 0.0, c.rate), 0.0, 1e-7);
    }
}

// magnitude() must be the response of the recurrence that process() runs.
TEST (Biquad, MagnitudeAgreesWithTheFftOfItsImpulseResponse)
{
    const Design cases[] = {
        { "peak", 48000.0, 1000.0, 0.8, 6.0 },   { "peak", 48000.0, 60.0, 5.0, -9.0 },
        { "peak", 44100.0, 12000.0, 5.0, 12.0 }, { "lowpass", 96000.0, 2000.0, invSqrt2, 0 },
        { "highpass", 48000.0, 120.0, 3.0, 0 },  { "lowpass", 48000.0, 30000.0, 0.9, 0 },
    };
    constexpr int order = 16;
    for (const auto& c : cases)
    {
        const Biquad b = designed (c);
        const auto spectrum = impulseSpectrum (b, order);
        double worst = 0.0;
        for (size_t k = 1; k < spectrum.size(); k += 97)
        {
            const double f = static_cast<double> (k) * c.rate / (1 << order);
            const double expected = b.magnitude (f, c.rate);
            // Below -60 dB the single-precision transform's rounding would dominate.
            if (expected > 1.0e-3)
                worst = std::max (worst, std::abs (db (spectrum[k]) - db (expected)));
        }
        EXPECT_LT (worst, 1.0e-3) << c.kind << " " << c.frequency;
    }
}

// process() must be the same filter as the direct-form difference equation
// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2].
TEST (Biquad, ProcessRunsTheSecondOrderDifferenceEquation)
{
    Biquad b;
    b.peak (48000.0, 700.0, 2.0, 9.0);
    std::mt19937 rng (7);
    std::uniform_real_distribution<double> u (-1.0, 1.0);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int n = 0; n < 5000; ++n)
    {
        const double x = u (rng);
        const double y = b.b0 * x + b.b1 * x1 + b.b2 * x2 - b.a1 * y1 - b.a2 * y2;
        ASSERT_NEAR (b.process (x), y, 1e-12) << n;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }
}

// The guard moves a request below 10 Hz to 10 Hz and caps a request at 0.45 x the rate; the
// corner of a low-pass shows where the section was really designed.
TEST (Biquad, DesignFrequencyIsGuarded)
{
    struct Case
    {
        double rate, requested, effective;
    };
    const Case cases[] = { { 48000.0, 5.0, 10.0 },        { 48000.0, 0.0, 10.0 },
                           { 48000.0, -300.0, 10.0 },     { 48000.0, 30000.0, 21600.0 },
                           { 44100.0, 22000.0, 19845.0 }, { 48000.0, 10.0, 10.0 },
                           { 48000.0, 21600.0, 21600.0 } };
    for (const auto& c : cases)
    {
        Biquad lp, reference;
        lp.lowpass (c.rate, c.requested, invSqrt2);
        reference.lowpass (c.rate, c.effective, invSqrt2);
        EXPECT_NEAR (lp.magnitude (c.effective, c.rate), invSqrt2, 1e-9) << c.requested;
        EXPECT_EQ (lp.b0, reference.b0);
        EXPECT_EQ (lp.a1, reference.a1);
        EXPECT_EQ (lp.a2, reference.a2);
        Biquad pk;
        pk.peak (c.rate, c.requested, 0.8, 6.0);
        EXPECT_NEAR (db (pk.magnitude (c.effective, c.rate)), 6.0, 1e-9) << c.requested;
    }
}

TEST (Biquad, RedesignKeepsTheStateAndOnlyResetClearsIt)
{
    Biquad running;
    running.lowpass (48000.0, 500.0, invSqrt2);
    for (int n = 0; n < 100; ++n)
        running.process (n % 7 == 0 ? 1.0 : -0.25);
    const double z1 = running.z1, z2 = running.z2;
    ASSERT_NE (z1, 0.0);

    for (int kind = 0; kind < 3; ++kind)
    {
        Biquad b = running;
        if (kind == 0)
            b.peak (48000.0, 2000.0, 0.8, -6.0);
        else if (kind == 1)
            b.lowpass (48000.0, 3000.0, 1.0);
        else
            b.highpass (48000.0, 100.0, 0.5);
        EXPECT_EQ (b.z1, z1);
        EXPECT_EQ (b.z2, z2);

        // The next output continues from the old state with the new coefficients.
        Biquad fresh;
        fresh = b;
        EXPECT_EQ (b.process (0.5), fresh.b0 * 0.5 + z1);

        b.reset();
        EXPECT_EQ (b.z1, 0.0);
        EXPECT_EQ (b.z2, 0.0);
        EXPECT_EQ (b.b0, fresh.b0); // reset leaves the design alone
    }
}

TEST (BandGrid, GridsRunLogarithmicallyFromSixtyHzToTwelveKilohertz)
{
    EXPECT_NEAR (fpAudio::bandFrequency (0), 60.0f, 1e-4f);
    EXPECT_NEAR (fpAudio::bandFrequency (127), 12000.0f, 0.01f);
    EXPECT_NEAR (fpAudio::eqFrequency (0), 60.0f, 1e-4f);
    EXPECT_NEAR (fpAudio::eqFrequency (39), 12000.0f, 0.01f);

    const double bandStep = std::pow (200.0, 1.0 / 127.0);
    for (int i = 1; i < fpAudio::numBands; ++i)
        EXPECT_NEAR (fpAudio::bandFrequency (i) / fpAudio::bandFrequency (i - 1), bandStep, 1e-5) << i;
    const double eqStep = std::pow (200.0, 1.0 / 39.0);
    for (int i = 1; i < fpAudio::numEqBands; ++i)
        EXPECT_NEAR (fpAudio::eqFrequency (i) / fpAudio::eqFrequency (i - 1), eqStep, 1e-5) << i;

    // Every third analysis band and every correction band meet near the same frequency:
    // 127 / 39 is not whole, so only the ends coincide exactly.
    EXPECT_EQ (fpAudio::bandFrequency (0), fpAudio::eqFrequency (0));
}

// The fixed-EQ tables hold together: octave-spaced graphic bands whose ids and labels name
// their own frequencies, post bands whose ids name theirs.
TEST (FixedEq, IdsAndLabelsNameTheirOwnFrequencies)
{
    using namespace fpAudio;
    for (int i = 0; i < postEQ::numBands; ++i)
    {
        EXPECT_EQ (std::string (postEQ::ids[i]),
                   "eq" + std::to_string (static_cast<int> (postEQ::frequencies[i])));
        if (i > 0)
        {
            EXPECT_GT (postEQ::frequencies[i], postEQ::frequencies[i - 1]);
        }
    }
    for (int i = 0; i < graphicEQ::numBands; ++i)
    {
        const double f = graphicEQ::frequencies[i];
        EXPECT_DOUBLE_EQ (f, 31.25 * std::pow (2.0, i));
        EXPECT_EQ (std::string (graphicEQ::ids[i]), "gEq" + std::to_string (static_cast<int> (f)));
        const auto label = f < 1000.0 ? juce::String (f) + " Hz" : juce::String (f / 1000.0) + " kHz";
        EXPECT_EQ (juce::String (graphicEQ::labels[i]), label);
    }
    EXPECT_DOUBLE_EQ (graphicEQ::q * graphicEQ::q, 2.0);

    // A 16 kHz band at 22.05 kHz designs at 0.45 x the rate, the same as the designer's own cap.
    EXPECT_DOUBLE_EQ (fixedBandFrequency (16000.0, 22050.0), 9922.5);
    Biquad capped, uncapped;
    capped.peak (22050.0, fixedBandFrequency (16000.0, 22050.0), graphicEQ::q, 4.0);
    uncapped.peak (22050.0, 16000.0, graphicEQ::q, 4.0);
    EXPECT_EQ (capped.b0, uncapped.b0);
    EXPECT_EQ (capped.a2, uncapped.a2);
}
