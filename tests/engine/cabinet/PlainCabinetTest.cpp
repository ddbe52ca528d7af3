#include "engine/cabinet/PlainCabinet.h"
#include "engine/core/RealFft.h"
#include "tests/engine/cabinet/CabinetFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Runs `x` (the same on both channels, scaled by 0.5 on the right) through the cabinet in
// blocks of varying size up to maxBlock, choosing `cabinetAt(sample)` per block.
template <typename Choice>
std::array<std::vector<float>, 2> render (fpAudio::PlainCabinet& cab, const std::vector<float>& x,
                                          int maxBlock, Choice cabinetAt)
{
    std::array<std::vector<float>, 2> out{ std::vector<float> (x.size()), std::vector<float> (x.size()) };
    juce::AudioBuffer<float> buffer (2, maxBlock);
    const int sizes[] = { 1, maxBlock, 7, maxBlock / 2 + 3, 64, maxBlock - 1, 31 };
    size_t at = 0;
    for (int i = 0; at < x.size(); ++i)
    {
        const int n = (int) std::min<size_t> ((size_t) std::clamp (sizes[i % 7], 1, maxBlock), x.size() - at);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 0, n);
        for (int s = 0; s < n; ++s)
        {
            block.setSample (0, s, x[at + (size_t) s]);
            block.setSample (1, s, 0.5f * x[at + (size_t) s]);
        }
        cab.process (block, cabinetAt ((int) at));
        for (int s = 0; s < n; ++s)
        {
            out[0][at + (size_t) s] = block.getSample (0, s);
            out[1][at + (size_t) s] = block.getSample (1, s);
        }
        at += (size_t) n;
    }
    return out;
}

// Brings every weight to rest on `cabinet` with a silent history.
void settle (fpAudio::PlainCabinet& cab, int cabinet, double rate)
{
    juce::AudioBuffer<float> silence (2, 512);
    for (int i = 0; i < (int) (0.05 * rate) / 512 + 1; ++i)
    {
        silence.clear();
        cab.process (silence, cabinet);
    }
    cab.reset();
}

void expectMatches (const std::vector<float>& got, const std::vector<double>& want, double scale)
{
    const double level = cabinetFixtures::rms (want);
    double worst = 0.0;
    for (size_t n = 0; n < want.size(); ++n)
        worst = std::max (worst, std::abs ((double) got[n] - scale * want[n]));
    EXPECT_LT (worst, 2e-5 * std::max (level, 1e-3)) << "largest error against the direct FIR";
}
} // namespace

// Each response is the file's samples, trimmed, scaled to an RMS sum of 0.125; the cabinet's
// output is that response convolved with the input, to float rounding, whatever the blocks.
TEST (PlainCabinet, OutputEqualsDirectFirWithTheNormalisedResponse)
{
    const auto wavs = fpAudio::embeddedCabinetWavs();
    const auto x = cabinetFixtures::noise (6000, 0.5f, 7);
    for (const auto& [rate, block] :
         { std::pair{ 48000.0, 128 }, { 48000.0, 32 }, { 44100.0, 256 }, { 96000.0, 100 } })
    {
        fpAudio::PlainCabinet cab;
        ASSERT_TRUE (cab.prepare (rate, block).wasOk());
        for (int c = 0; c < 5; ++c)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + juce::String (block) + ", cabinet "
                          + juce::String (c));
            const auto& h = cab.response (c);
            double energy = 0.0;
            for (float v : h)
                energy += (double) v * v;
            EXPECT_NEAR (std::sqrt (energy), 0.125, 1e-5);
            if (rate == 48000.0)
            {
                // At the file's own rate the response is the file itself, scaled.
                fpAudio::ImpulseResponse ir;
                ASSERT_TRUE (fpAudio::readImpulseResponse (wavs[(size_t) c], ir).wasOk());
                ASSERT_LE (h.size(), ir.samples.size());
                const double scale = h[0] / ir.samples[0];
                for (size_t k = 0; k < h.size(); k += 97)
                    ASSERT_NEAR (h[k], scale * ir.samples[k], 1e-6);
            }
            settle (cab, c, rate);
            const auto out = render (cab, x, block, [c = c] (int) { return c; });
            const auto want = cabinetFixtures::directFir (h, x);
            expectMatches (out[0], want, 1.0);
            expectMatches (out[1], want, 0.5);
        }
    }
}

// A change of cabinet is a linear 40 ms crossfade between the two exact convolutions, even
// though the new one was idle before.
TEST (PlainCabinet, CabinetChangeCrossfadesLinearlyOver40ms)
{
    fpAudio::PlainCabinet cab;
    ASSERT_TRUE (cab.prepare (48000.0, 128).wasOk());
    settle (cab, 1, 48000.0);
    const auto x = cabinetFixtures::noise (9000, 0.5f, 11);
    const int change = 3000;
    int start = -1; // the first block at or after the change: where the choice is read
    const auto out = render (cab, x, 128,
                             [&] (int at)
                             {
                                 if (at >= change && start < 0)
                                     start = at;
                                 return at < change ? 1 : 3;
                             });
    const auto from = cabinetFixtures::directFir (cab.response (1), x);
    const auto to = cabinetFixtures::directFir (cab.response (3), x);
    const int glide = 1920;
    ASSERT_GE (start, change);
    std::vector<double> want (x.size());
    for (size_t n = 0; n < x.size(); ++n)
    {
        const double w = (int) n < start ? 0.0 : std::min (1.0, (double) ((int) n - start + 1) / glide);
        want[n] = (1.0 - w) * from[n] + w * to[n];
    }
    expectMatches (out[0], want, 1.0);
}

// A cabinet WAV that cannot be read is reported (the caller knows the cabinet is missing); the
// other cabinets still play their responses.
TEST (PlainCabinet, UnreadableWavIsReportedAndTheOthersStillPlay)
{
    cabinetFixtures::WavSet set;
    set.replace (1, juce::MemoryBlock ("RIFF\x04\0\0\0WAVE", 12), "Greenback57.wav");
    fpAudio::PlainCabinet cab;
    const auto result = cab.prepare (48000.0, 64, set.wavs);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("Greenback57.wav"));
    EXPECT_FALSE (cab.isComplete());
    EXPECT_EQ (cab.status().getErrorMessage(), result.getErrorMessage());

    const auto x = cabinetFixtures::noise (3000, 0.5f, 3);
    settle (cab, 0, 48000.0);
    const auto out = render (cab, x, 64, [] (int) { return 0; });
    expectMatches (out[0], cabinetFixtures::directFir (cab.response (0), x), 1.0);

    // Preparing again with good files clears the report.
    EXPECT_TRUE (cab.prepare (48000.0, 64).wasOk());
    EXPECT_TRUE (cab.isComplete());
}

// The transform under the convolvers: forward then inverse returns the signal times its size,
// and the spectrum of a cosine sits in its own bin.
TEST (RealFft, RoundTripAndASingleBin)
{
    for (int size : { 4, 64, 256, 1024 })
    {
        fpAudio::RealFft fft;
        fft.prepare (size);
        const auto x = cabinetFixtures::noise (size, 1.0f, size);
        std::vector<float> re ((size_t) fft.bins()), im ((size_t) fft.bins()), back ((size_t) size);
        fft.forward (x.data(), re.data(), im.data());
        fft.inverse (re.data(), im.data(), back.data());
        for (int i = 0; i < size; ++i)
            ASSERT_NEAR (back[(size_t) i] / (float) size, x[(size_t) i], 1e-5f) << size << " sample " << i;

        if (size < 16)
            continue;
        std::vector<float> cosine ((size_t) size);
        const int bin = size / 4 + 1; // neither DC nor Nyquist, where a cosine has full height
        for (int i = 0; i < size; ++i)
            cosine[(size_t) i] = (float) std::cos (2.0 * M_PI * bin * i / size);
        fft.forward (cosine.data(), re.data(), im.data());
        for (int k = 0; k < fft.bins(); ++k)
            EXPECT_NEAR (std::hypot (re[(size_t) k], im[(size_t) k]), k == bin ? size / 2.0 : 0.0,
                         1e-3 * size)
                << size << " bin " << k;
    }
}
