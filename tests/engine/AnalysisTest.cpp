#include "engine/analysis/Analysis.h"
#include "engine/core/RealFft.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>

using fpAudio::Profile;

namespace
{
const fpAudio::Spectrum& spectrum (const Profile& p, int channel)
{
    return channel == 0 ? p.linked : (channel == 1 ? p.left : p.right);
}

double mean (const fpAudio::Spectrum& s)
{
    double sum = 0.0;
    for (float v : s)
        sum += v;
    return sum / s.size();
}

// Least-squares slope of the spectrum in dB per octave of band centre frequency.
double slopePerOctave (const fpAudio::Spectrum& s)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = fpAudio::numBands;
    for (int i = 0; i < fpAudio::numBands; ++i)
    {
        const double x = std::log2 (fpAudio::bandFrequency (i));
        sx += x;
        sy += s[static_cast<size_t> (i)];
        sxx += x * x;
        sxy += x * s[static_cast<size_t> (i)];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// Largest distance of the spectrum from the straight line of its regression.
double worstResidual (const fpAudio::Spectrum& s)
{
    const double slope = slopePerOctave (s);
    double meanX = 0.0;
    for (int i = 0; i < fpAudio::numBands; ++i)
        meanX += std::log2 (fpAudio::bandFrequency (i)) / fpAudio::numBands;
    double worst = 0.0;
    for (int i = 0; i < fpAudio::numBands; ++i)
    {
        const double line = mean (s) + slope * (std::log2 (fpAudio::bandFrequency (i)) - meanX);
        worst = std::max (worst, std::abs (s[static_cast<size_t> (i)] - line));
    }
    return worst;
}

void expectZeroMeans (const Profile& p)
{
    ASSERT_TRUE (p.valid);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR (mean (spectrum (p, c)), 0.0, 1e-5) << "channel " << c;
}

juce::AudioBuffer<float> joined (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    juce::AudioBuffer<float> out (a.getNumChannels(), a.getNumSamples() + b.getNumSamples());
    for (int c = 0; c < a.getNumChannels(); ++c)
    {
        out.copyFrom (c, 0, a, c, 0, a.getNumSamples());
        out.copyFrom (c, a.getNumSamples(), b, c, 0, b.getNumSamples());
    }
    return out;
}
} // namespace

// The transform behind the analysis against a direct double-precision DFT.
TEST (RealFft, PowerEqualsTheDirectTransform)
{
    for (int order : { 4, 7, 10 })
    {
        fpAudio::RealFft fft (order);
        const int n = fft.size();
        std::mt19937 rng (static_cast<unsigned> (order));
        std::uniform_real_distribution<float> u (-1.0f, 1.0f);
        std::vector<float> x (static_cast<size_t> (n)), power (static_cast<size_t> (n / 2 + 1));
        for (auto& v : x)
            v = u (rng);
        fft.power (x.data(), power.data());
        for (int k = 0; k <= n / 2; ++k)
        {
            std::complex<double> sum;
            for (int t = 0; t < n; ++t)
                sum += static_cast<double> (x[static_cast<size_t> (t)])
                       * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * k * t / n);
            EXPECT_NEAR (power[static_cast<size_t> (k)], std::norm (sum), 1e-4 * (1.0 + std::norm (sum)))
                << "order " << order << " bin " << k;
        }
    }
}

TEST (Analysis, WhiteNoiseMeasuresFlat)
{
    for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        const auto noise = testSignals::whiteNoise (2, static_cast<int> (rate * 20), 0.1f, 11);
        const auto p = fpAudio::analyse (noise, rate, noise.getNumSamples(), "white");
        expectZeroMeans (p);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR (slopePerOctave (spectrum (p, c)), 0.0, 0.05) << rate;
            for (float v : spectrum (p, c))
                ASSERT_NEAR (v, 0.0, 1.5) << rate << " channel " << c;
        }
    }
}

// Band power is the mean over the band's bins, so a 1/f density reads 10 log10(2) dB lower
// per octave.
TEST (Analysis, PinkNoiseFallsThreeDecibelsPerOctave)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto noise = testSignals::pinkNoise (2, static_cast<int> (rate * 20), 0.1f, 5);
        const auto p = fpAudio::analyse (noise, rate, noise.getNumSamples(), "pink");
        expectZeroMeans (p);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR (slopePerOctave (spectrum (p, c)), -3.0103, 0.05) << rate;
            EXPECT_LT (worstResidual (spectrum (p, c)), 1.5) << rate;
        }
    }
}

// A sine at a band's centre lies inside that band's third octave: the band reads within a few dB
// of the loudest band, and bands an octave or more away read far below it.
TEST (Analysis, SineLandsInItsBand)
{
    struct Case
    {
        double rate;
        int band;
    };
    const Case cases[] = {
        { 44100.0, 30 }, { 48000.0, 64 }, { 96000.0, 100 }, { 48000.0, 127 }, { 22050.0, 120 }
    };
    for (const auto& c : cases)
    {
        const double f = fpAudio::bandFrequency (c.band);
        const auto tone = testSignals::sine (1, static_cast<int> (c.rate * 3), f, c.rate, 0.5f);
        const auto p = fpAudio::analyse (tone, c.rate, tone.getNumSamples(), "sine");
        expectZeroMeans (p);
        const auto peak = std::max_element (p.linked.begin(), p.linked.end());
        EXPECT_NEAR (*peak, p.linked[static_cast<size_t> (c.band)], 2.0) << c.band;
        EXPECT_LE (std::abs (static_cast<int> (peak - p.linked.begin()) - c.band), 3) << c.band;
        for (int i = 0; i < fpAudio::numBands; ++i)
        {
            if (std::abs (i - c.band) >= 24) // at least an octave away
            {
                EXPECT_LT (p.linked[static_cast<size_t> (i)], *peak - 40.0f) << c.band << " vs " << i;
            }
        }
    }
}

TEST (Analysis, ChannelsAreMeasuredSeparatelyAndMonoCountsTwice)
{
    constexpr double rate = 48000.0;
    const int n = 48000 * 10;
    const auto pink = testSignals::pinkNoise (1, n, 0.1f, 3);
    const auto mono = fpAudio::analyse (pink, rate, n, "mono");
    expectZeroMeans (mono);
    EXPECT_EQ (mono.left, mono.linked);
    EXPECT_EQ (mono.right, mono.linked);

    // The same channel twice measures the same as mono.
    juce::AudioBuffer<float> twice (2, n);
    twice.copyFrom (0, 0, pink, 0, 0, n);
    twice.copyFrom (1, 0, pink, 0, 0, n);
    const auto dual = fpAudio::analyse (twice, rate, n, "dual");
    EXPECT_EQ (dual.linked, mono.linked);
    EXPECT_EQ (dual.frames, mono.frames);

    // Pink on the left, white on the right: each side keeps its own slope, the linked spectrum
    // (average power) lies between them.
    juce::AudioBuffer<float> split (2, n);
    split.copyFrom (0, 0, pink, 0, 0, n);
    split.copyFrom (1, 0, testSignals::whiteNoise (1, n, 0.1f, 4), 0, 0, n);
    const auto p = fpAudio::analyse (split, rate, n, "split");
    expectZeroMeans (p);
    EXPECT_NEAR (slopePerOctave (p.left), -3.01, 0.1);
    EXPECT_NEAR (slopePerOctave (p.right), 0.0, 0.1);
    const double linkedSlope = slopePerOctave (p.linked);
    EXPECT_LT (linkedSlope, -0.3);
    EXPECT_GT (linkedSlope, -2.7);
}

// Frames start every 2048 samples for as long as a whole 8192-sample frame fits.
TEST (Analysis, FrameCountsAtTheHopBoundaries)
{
    struct Case
    {
        int samples, frames;
        bool valid;
    };
    const Case cases[] = { { 8192, 1, false },
                           { 8192 + 2047, 1, false },
                           { 22527, 7, false },
                           { 22528, 8, true },
                           { 22528 + 2047, 8, true },
                           { 22528 + 2048, 9, true },
                           { 8192 + 100 * 2048, 101, true } };
    const auto noise = testSignals::whiteNoise (2, 8192 + 100 * 2048 + 5000, 0.1f, 9);
    for (const auto& c : cases)
    {
        const auto p = fpAudio::analyse (noise, 48000.0, c.samples, "frames");
        EXPECT_EQ (p.frames, c.frames) << c.samples;
        EXPECT_EQ (p.valid, c.valid) << c.samples;
        EXPECT_EQ (p.name, "frames");
    }
    // numSamples beyond the buffer reads the buffer only.
    const auto shortNoise = testSignals::whiteNoise (2, 22528, 0.1f, 9);
    EXPECT_EQ (fpAudio::analyse (shortNoise, 48000.0, 1 << 30, "x").frames, 8);
}

// Frames more than 35 dB below the loudest are left out; a tone that only plays in them leaves
// no trace.
TEST (Analysis, LoudnessGateLeavesQuietFramesOut)
{
    constexpr double rate = 48000.0;
    const int loudLength = 8192 + 9 * 2048; // frames starting at 0 .. 12 x 2048 overlap it
    const auto loud = testSignals::whiteNoise (2, loudLength, 0.5f, 1);
    const auto quiet = testSignals::sine (2, 60000, 1000.0, rate, 0.004f); // about -42 dB below
    const auto take = joined (loud, quiet);
    const auto p = fpAudio::analyse (take, rate, take.getNumSamples(), "gated");
    EXPECT_EQ (p.frames, 13);
    expectZeroMeans (p);
    for (float v : p.linked)
        EXPECT_NEAR (v, 0.0, 2.5); // flat: the quiet sine did not count

    // The same tone 28 dB louder passes the gate and shows.
    const auto louderTake = joined (loud, testSignals::sine (2, 60000, 1000.0, rate, 0.1f));
    const auto q = fpAudio::analyse (louderTake, rate, louderTake.getNumSamples(), "gated");
    EXPECT_EQ (q.frames, (louderTake.getNumSamples() - 8192) / 2048 + 1);
    EXPECT_GT (*std::max_element (q.linked.begin(), q.linked.end()), 5.0f);
}

TEST (Analysis, SilentQuietOrUnusableAudioGivesAnInvalidProfile)
{
    const int n = 48000 * 2;
    struct Case
    {
        const char* what;
        juce::AudioBuffer<float> audio;
        double rate;
        int frames;
    };
    juce::AudioBuffer<float> silence (2, n);
    silence.clear();
    // One loud frame's worth, then a tail below the gate: too few accepted frames.
    const auto burst =
        joined (testSignals::whiteNoise (2, 8192, 0.5f, 2), testSignals::sine (2, n, 500.0, 48000.0, 0.001f));
    const Case cases[] = {
        { "silence", silence, 48000.0, 0 },
        { "below 1e-8 power", testSignals::sine (2, n, 440.0, 48000.0, 1.0e-4f), 48000.0, 0 },
        { "one loud frame", burst, 48000.0, 4 },
        { "rate below 22050 Hz", testSignals::whiteNoise (2, n, 0.1f, 3), 22049.0, 0 },
        { "no rate", testSignals::whiteNoise (2, n, 0.1f, 3), 0.0, 0 },
        { "NaN rate", testSignals::whiteNoise (2, n, 0.1f, 3), std::numeric_limits<double>::quiet_NaN(), 0 },
        { "shorter than a frame", testSignals::whiteNoise (2, 8191, 0.1f, 3), 48000.0, 0 },
        { "no channel", juce::AudioBuffer<float> (0, n), 48000.0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto p = fpAudio::analyse (c.audio, c.rate, c.audio.getNumSamples(), "bad");
        EXPECT_FALSE (p.valid) << c.what;
        EXPECT_EQ (p.frames, c.frames) << c.what;
        EXPECT_EQ (p.name, "bad");
        for (float v : p.linked)
            ASSERT_EQ (v, 0.0f) << c.what;
    }
}

TEST (Analysis, NonFiniteSamplesCountAsSilence)
{
    const int n = 48000 * 2;
    auto noise = testSignals::whiteNoise (2, n, 0.1f, 8);
    auto zeroed = noise;
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (int i = 0; i < n; i += 997)
    {
        noise.setSample (i % 2, i, bad[i % 3]);
        zeroed.setSample (i % 2, i, 0.0f);
    }
    const auto p = fpAudio::analyse (noise, 48000.0, n, "x");
    const auto q = fpAudio::analyse (zeroed, 48000.0, n, "x");
    expectZeroMeans (p);
    EXPECT_EQ (p.frames, q.frames);
    EXPECT_EQ (p.linked, q.linked);
    EXPECT_EQ (p.right, q.right);
}

// What the band mapping does at the ends of the usable sample rates.
TEST (Analysis, BandBinsAtLowAndHighSampleRates)
{
    // At 22050 Hz the top band reaches past Nyquist: its last bin is cut to 4096, its first stays
    // well below, so it still averages over a hundred bins rather than collapsing to one.
    const auto top = fpAudio::bandBins (127, 22050.0);
    EXPECT_EQ (top.first, 3972);
    EXPECT_EQ (top.last, 4096);
    // At 192 kHz the lowest bands are narrower than a bin. Bands 0 and 1 hold no bin centre in
    // their third octave (band 0: 53.5 to 67.3 Hz) and read bin 3 (70.3 Hz) above it, as does
    // band 2, which holds bin 3; band 7 is empty too and reads bin 4.
    struct Case
    {
        double rate;
        int band, first, last;
    };
    const Case cases[] = {
        { 192000.0, 0, 3, 3 }, { 192000.0, 1, 3, 3 }, { 192000.0, 2, 3, 3 }, { 192000.0, 7, 4, 4 }
    };
    for (const auto& c : cases)
    {
        const auto r = fpAudio::bandBins (c.band, c.rate);
        EXPECT_EQ (r.first, c.first) << c.band;
        EXPECT_EQ (r.last, c.last) << c.band;
    }

    for (double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int b = 0; b < fpAudio::numBands; ++b)
        {
            const auto r = fpAudio::bandBins (b, rate);
            ASSERT_GE (r.first, 1);
            ASSERT_LE (r.first, r.last);
            ASSERT_LE (r.last, 4096);
            ASSERT_LT (r.first, 4096) << "band " << b << " collapses to the Nyquist bin at " << rate;
            // Bands wider than a bin hold their own centre frequency.
            const double centreBin = fpAudio::bandFrequency (b) * 8192.0 / rate;
            if (centreBin * (1.122462048309373 - 1.0 / 1.122462048309373) >= 1.0 && centreBin <= 4096.0)
            {
                ASSERT_LE (r.first, std::ceil (centreBin)) << b << " " << rate;
                ASSERT_GE (r.last, std::floor (centreBin)) << b << " " << rate;
            }
        }

    // In a measurement the bands that share a bin read the same value.
    const auto noise = testSignals::pinkNoise (1, 192000 * 2, 0.1f, 6);
    const auto p = fpAudio::analyse (noise, 192000.0, noise.getNumSamples(), "high");
    expectZeroMeans (p);
    EXPECT_EQ (p.linked[0], p.linked[1]);
    EXPECT_EQ (p.linked[1], p.linked[2]);
}
