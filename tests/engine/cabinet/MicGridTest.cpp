/*
 * Checks the microphone grids against an independent double-precision model. Section, shelf, peak
 * and designedDb give the expected voicing curve in dB, and slowResample gives the expected
 * samples at rates other than 48 kHz. The tests compare these with grids from originalMicGrid,
 * which uses the built-in cabinets, and from buildMicGrid, which takes WAVs supplied by the test.
 * Tap counts, the sharing and lifetime of a set, and the refusal of an unreadable cabinet are
 * covered too. Figures such as 2048 taps and the 0.28 level are written out here, so they must
 * change together with the engine's.
 */
#include "engine/cabinet/MicGrid.h"
#include "engine/cabinet/MicResample.h"
#include "tests/engine/cabinet/CabinetFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
// Cookbook shelves and peak in double, evaluated on the unit circle: the designed voicing.
struct Section
{
    // The coefficients stay unnormalised: a0 is kept, and magnitude() divides by the whole
    // denominator.
    double b0, b1, b2, a0, a1, a2;
    double magnitude (double f, double rate) const
    {
        // z is one sample of delay, e^(-jw), so it multiplies b1 and a1, and its square multiplies
        // b2 and a2.
        const auto z = std::polar (1.0, -2.0 * M_PI * f / rate);
        return std::abs ((b0 + b1 * z + b2 * z * z) / (a0 + a1 * z + a2 * z * z));
    }
};

// Dividing db by 40 makes A the square root of the linear gain, so the shelf levels off at A
// squared: -6 dB gives A = 0.708 and, for the low shelf, a gain of 0.501 at 0 Hz. At 0 dB
// numerator and denominator coincide and the section is flat. The high shelf is the low one with
// the cosine and both middle coefficients negated.
Section shelf (double f0, double q, double db, bool high, double rate)
{
    const double A = std::pow (10.0, db / 40.0), w = 2.0 * M_PI * f0 / rate, c = std::cos (w);
    const double s = 2.0 * std::sqrt (A) * std::sin (w) / (2.0 * q);
    if (high)
        return { A * ((A + 1) + (A - 1) * c + s), -2 * A * ((A - 1) + (A + 1) * c),
                 A * ((A + 1) + (A - 1) * c - s), (A + 1) - (A - 1) * c + s,
                 2 * ((A - 1) - (A + 1) * c),     (A + 1) - (A - 1) * c - s };
    return { A * ((A + 1) - (A - 1) * c + s), 2 * A * ((A - 1) - (A + 1) * c),
             A * ((A + 1) - (A - 1) * c - s), (A + 1) + (A - 1) * c + s,
             -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - s };
}

// The gain is A squared at f0 and exactly 1 at 0 Hz and at Nyquist, where the alpha terms cancel.
Section peak (double f0, double q, double db, double rate)
{
    const double A = std::pow (10.0, db / 40.0), w = 2.0 * M_PI * f0 / rate, alpha = std::sin (w) / (2.0 * q);
    return {
        1 + alpha * A, -2 * std::cos (w), 1 - alpha * A, 1 + alpha / A, -2 * std::cos (w), 1 - alpha / A
    };
}

// Voicing of type t at distance step d and position step p, in dB at frequency f.
double designedDb (int t, int d, int p, double f)
{
    // At d = 2 and p = 5 the low shelf moves by -2.6 dB, the peak by -4.5 + 1.0 = -3.5 dB and the
    // high shelf by -2.5 dB. The high shelf has no base per type, so it is flat at p = 0.
    const double low = fpAudio::micTypes[(size_t) t].lowShelfBaseDb - 1.3 * d;
    const double mid = fpAudio::micTypes[(size_t) t].presencePeakBaseDb - 0.9 * p + 0.5 * d;
    const double high = -0.5 * p;
    // Sections in series multiply their magnitudes. The rate is fixed because the voicing is
    // designed at 48 kHz and other rates are resampled from that grid.
    const double m = shelf (220.0, 0.707, low, false, 48000.0).magnitude (f, 48000.0)
                     * peak (3200.0, 0.65, mid, 48000.0).magnitude (f, 48000.0)
                     * shelf (6200.0, 0.707, high, true, 48000.0).magnitude (f, 48000.0);
    return 20.0 * std::log10 (m);
}

// The windowed-sinc rule evaluated the slow way, one weight at a time.
std::vector<float> slowResample (const float* in, int count, double from, double to, int n)
{
    std::vector<float> out ((size_t) n);
    // step is the input distance per output sample, c the cutoff relative to the input's Nyquist.
    // From 48 to 44.1 kHz they are 1.0884 and 0.91875; going up, c stays at 1.
    const double step = from / to, c = std::min (to / from, 1.0);
    for (int i = 0; i < n; ++i)
    {
        const double x = i * step;
        const int m = (int) x;
        double sum = 0.0;
        for (int j = std::max (0, m - 32); j <= std::min (m + 33, count) - 1; ++j)
        {
            // When x is fractional, j = m - 32 lies more than 32 samples away, where the raised
            // cosine has passed its zero and climbs again.
            if (std::abs (x - j) > 32.0)
                continue;
            const double a = (x - j) * M_PI;
            // Avoids 0/0 when x falls on an input sample, as for i = 2 at 96 kHz, where x = 1.
            const double sinc = std::abs (c * a) < 1e-12 ? 1.0 : std::sin (c * a) / (c * a);
            const double window = 0.5 + 0.5 * std::cos (a / 32.0);
            sum += c * sinc * window * in[j];
        }
        // Multiplying by step keeps the response's level: at 96 kHz twice as many samples are
        // summed in a convolution, and 0.5 offsets that. Rounding to float happens once, here,
        // which the exact comparison relies on.
        out[(size_t) i] = (float) (step * sum);
    }
    return out;
}
} // namespace

TEST (MicGrid, TapCountsFollowTheRate)
{
    // The 2048 taps of 48 kHz scale with the rate and are rounded: 44100 gives 1881.6, hence 1882.
    const std::vector<std::pair<double, int>> cases{
        { 44100.0, 1882 }, { 48000.0, 2048 }, { 96000.0, 4096 }, { 192000.0, 8192 }
    };
    for (const auto& [rate, taps] : cases)
    {
        SCOPED_TRACE (rate);
        EXPECT_EQ (fpAudio::micGridTaps (rate), taps);
        const auto grid = fpAudio::originalMicGrid (rate);
        ASSERT_NE (grid, nullptr);
        EXPECT_EQ (grid->sampleRate, rate);
        ASSERT_EQ (grid->banks.size(), 5u);
        for (size_t b = 0; b < grid->banks.size(); ++b)
        {
            const auto& bank = grid->banks[b];
            EXPECT_EQ (bank.name, "Strumvale original cabinet " + juce::String ((int) b + 1));
            EXPECT_EQ (bank.taps, taps);
            EXPECT_EQ (bank.speakerCount, 1);
            // 11 microphone types by 18 placements, which are 3 distances times 6 positions.
            EXPECT_EQ (bank.responses.size(), (size_t) 11 * 18 * (size_t) taps);
            for (bool available : bank.typeAvailable)
                EXPECT_TRUE (available);
        }
    }
}

// At 192 kHz the rendering would be 8192.x samples long; it is cut to its first 8192, which
// match the windowed-sinc rule applied to the 48 kHz grid.
TEST (MicGrid, OtherRatesAreTheWindowedSincOfThe48kGridBitForBit)
{
    // This handle must be held through the loop: it keeps the 48 kHz samples alive while other
    // rates are requested.
    const auto base = fpAudio::originalMicGrid (48000.0);
    ASSERT_NE (base, nullptr);
    for (double rate : { 44100.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        const auto grid = fpAudio::originalMicGrid (rate);
        ASSERT_NE (grid, nullptr);
        const int taps = grid->banks[0].taps;
        // A handful of responses across banks, types and placements.
        for (const auto& [bank, type, d, p] :
             { std::tuple{ 0, 0, 0, 0 }, { 2, 5, 1, 3 }, { 3, 10, 2, 5 }, { 4, 8, 0, 4 } })
        {
            const auto expected =
                slowResample (base->banks[(size_t) bank].response (0, type, d, p), 2048, 48000.0, rate, taps);
            const float* got = grid->banks[(size_t) bank].response (0, type, d, p);
            // Equality is exact, so even regrouping the arithmetic on one side can change a last
            // bit and fail here.
            for (int k = 0; k < taps; ++k)
                ASSERT_EQ (got[k], expected[(size_t) k]) << "bank " << bank << " tap " << k;
        }
    }
}

// With a unit impulse for every cabinet, each grid response is the voicing's own impulse
// response, so its spectrum over the base response's (0.28 flat) is the designed curve.
TEST (MicGrid, GridOverBaseResponseIsTheDesignedMicrophoneCurve)
{
    std::vector<float> impulse (100, 0.0f);
    impulse[0] = 1.0f;
    cabinetFixtures::WavSet set;
    for (int c = 0; c < 5; ++c)
        set.replace (c, cabinetFixtures::makeWav (impulse, 48000.0), "impulse.wav");
    const auto grid = fpAudio::buildMicGrid (48000.0, set.wavs);
    ASSERT_NE (grid, nullptr);
    const auto& bank = grid->banks[1];
    // A cabinet is scaled until the root of its summed squares is 0.28. For a lone impulse that is
    // its height, so its flat spectrum sits at -11.06 dB.
    const double baseDb = 20.0 * std::log10 (0.28);
    double worst = 0.0;
    for (int t = 0; t < fpAudio::numMicTypes; ++t)
        for (int d = 0; d < 3; ++d)
            for (int p = 0; p < 6; ++p)
                for (double f : { 40.0, 120.0, 220.0, 500.0, 1000.0, 2000.0, 3200.0, 5000.0, 6200.0, 9000.0,
                                  14000.0, 19000.0 })
                {
                    const double got =
                        cabinetFixtures::magnitudeDb (bank.response (0, t, d, p), 2048, f, 48000.0) - baseDb;
                    worst = std::max (worst, std::abs (got - designedDb (t, d, p, f)));
                }
    EXPECT_LT (worst, 0.02) << "largest deviation from the designed curves, dB";
}

// On a real cabinet the same ratio holds, and the short float response (818 frames) is
// zero-padded to 2048 before the voicing: the grid equals the voicing run over the padded,
// normalised file.
TEST (MicGrid, ShortFloatCabinetIsZeroPaddedBeforeTheVoicing)
{
    const auto grid = fpAudio::originalMicGrid (48000.0);
    ASSERT_NE (grid, nullptr);
    fpAudio::ImpulseResponse ir;
    ASSERT_TRUE (fpAudio::readImpulseResponse (fpAudio::embeddedCabinetWavs()[3], ir).wasOk());
    // Also protects the copy below, which would run past the end of padded if the file held more
    // than 2048 samples.
    ASSERT_EQ (ir.samples.size(), 818u);
    std::vector<float> padded (2048, 0.0f);
    std::copy (ir.samples.begin(), ir.samples.end(), padded.begin());
    // The padding adds no energy, so this equals the sum over the 818 frames. An energy of 4 would
    // give a factor of 0.28 / 2 = 0.14. Without this scaling the level difference would shift
    // every ratio below.
    double energy = 0.0;
    for (float s : padded)
        energy += (double) s * s;
    for (auto& s : padded)
        s = (float) (s * 0.28 / std::sqrt (energy));

    for (const auto& [t, d, p] : { std::tuple{ 0, 0, 0 }, { 8, 2, 5 }, { 4, 1, 2 } })
    {
        const float* response = grid->banks[3].response (0, t, d, p);
        for (double f : { 150.0, 400.0, 1000.0, 2500.0, 3200.0, 6000.0, 10000.0 })
        {
            const double ratio = cabinetFixtures::magnitudeDb (response, 2048, f, 48000.0)
                                 - cabinetFixtures::magnitudeDb (padded.data(), 2048, f, 48000.0);
            EXPECT_NEAR (ratio, designedDb (t, d, p, f), 0.3) << "type " << t << " at " << f << " Hz";
        }
    }
}

TEST (MicGrid, SameRateSharesOneSetAndAnotherRateReplacesIt)
{
    auto first = fpAudio::originalMicGrid (48000.0);
    auto second = fpAudio::originalMicGrid (48000.0);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first.get(), second.get());

    auto other = fpAudio::originalMicGrid (96000.0);
    ASSERT_NE (other, nullptr);
    // first is still held, so its memory cannot have been reused and different addresses do mean
    // different sets.
    EXPECT_NE (other.get(), first.get());
    EXPECT_EQ (fpAudio::originalMicGrid (96000.0).get(), other.get());

    // The cache holds nothing alive: once every holder lets go, the set is gone.
    std::weak_ptr<const fpAudio::MicGridSet> watch = other;
    // The temporary handle from the 96 kHz request above is already gone, which leaves other as
    // the last owner.
    other.reset();
    EXPECT_TRUE (watch.expired());
}

TEST (MicGrid, AnUnreadableCabinetGivesNoGrid)
{
    cabinetFixtures::WavSet set;
    // The RIFF and WAVE tags are in place, but the four bytes after them are too few for a chunk
    // header.
    juce::MemoryBlock broken ("RIFF....WAVEjunk", 16);
    set.replace (2, broken, "Vintage3057.wav");
    juce::Result problem = juce::Result::ok();
    // One bad cabinet out of five voids the whole grid instead of leaving a gap in its banks.
    EXPECT_EQ (fpAudio::buildMicGrid (44100.0, set.wavs, &problem), nullptr);
    EXPECT_TRUE (problem.failed());
    EXPECT_TRUE (problem.getErrorMessage().contains ("Vintage3057.wav"));
}
