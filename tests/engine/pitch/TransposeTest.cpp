/*
 * Checks that the transpose leaves audio untouched at zero semitones, limits requests to an octave
 * either way, and restarts without old sound. Each test feeds a sine through one shifter in short
 * blocks, carrying the `active` flag from block to block, then inspects the returned samples or
 * their spectral peak.
 */
#include "engine/pitch/Transpose.h"
#include "tests/engine/EngineTestKit.h"
#include "tests/support/Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// Runs `signal` through the transpose in blocks of 128 with the amount chosen per block.
std::vector<float> transposed (svTools::PitchShifter& shifter, bool& active, std::vector<float> signal,
                               const std::function<int (int)>& semitonesAt)
{
    float* p = signal.data();
    for (int start = 0; start < static_cast<int> (signal.size()); start += 128)
    {
        const int n = std::min (128, static_cast<int> (signal.size()) - start);
        // The view refers to the samples of `signal` itself, so processing writes in place; the
        // by-value parameter keeps the caller's input intact for comparison.
        juce::AudioBuffer<float> view (&p, 1, start, n);
        svTools::applyTranspose (shifter, active, view, n, semitonesAt (start));
    }
    return signal;
}

std::vector<float> sine (double hz, int length)
{
    return engineTest::sine (static_cast<size_t> (length), hz, rate, 0.5f);
}
} // namespace

TEST (Transpose, ZeroPassesTheAudioAndOffRangeClamps)
{
    svTools::PitchShifter shifter;
    shifter.prepare (rate);
    // Starts true so that the check below proves a zero amount clears it.
    bool active = true;
    const auto input = sine (220.0, 48000);
    EXPECT_EQ (transposed (shifter, active, input, [] (int) { return 0; }), input);
    EXPECT_FALSE (active);

    // 13 is held at +12 (220 to 440 Hz) and -40 at -12 (110 Hz); 7 is in range and passes
    // unchanged.
    for (auto [asked, expected] :
         { std::pair{ 13, 440.0 }, { -40, 110.0 }, { 7, 220.0 * std::pow (2.0, 7.0 / 12.0) } })
    {
        shifter.prepare (rate);
        active = false;
        const auto out = transposed (shifter, active, input, [=] (int) { return asked; });
        EXPECT_TRUE (active);
        // Skips the first 0.1 s, so the onset does not affect the peak.
        EXPECT_NEAR (testing_support::peakFrequency (out.data() + 4800, 43200, rate, 50.0, 2000.0) / expected,
                     1.0, 0.005)
            << asked;
    }
}

// Turning the transpose back on starts from a clear ring: what was played before the pause
// does not come back.
TEST (Transpose, RestartingClearsTheShifter)
{
    svTools::PitchShifter shifter;
    shifter.prepare (rate);
    bool active = false;
    auto signal = sine (300.0, 4096);
    signal.resize (4096 + 2048, 0.0f);
    const auto out = transposed (shifter, active, signal,
                                 [] (int start) { return start < 4096         ? -5
                                                         : start < 4096 + 512 ? 0
                                                                              : -5; });
    // The input is silent from sample 4096, so any nonzero sample here would be left over from the
    // tone.
    for (size_t i = 4096 + 512; i < out.size(); ++i)
        ASSERT_EQ (out[i], 0.0f) << i;
}
