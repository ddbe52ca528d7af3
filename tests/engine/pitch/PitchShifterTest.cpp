/*
 * Runs noise and sines through the pitch shifter and checks delay, frequency, level, channel match
 * and reset. The shifter works in place on the buffer it is given and carries past input from
 * block to block, so it is prepared once before the first block and fed in order. Most checks go
 * through a helper that makes a new shifter for each signal, so no case hears the one before it.
 */
#include "engine/pitch/PitchShifter.h"
#include "tests/engine/EngineTestKit.h"
#include "tests/support/Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

std::vector<float> sine (double hz, int length)
{
    return engineTest::sine (static_cast<size_t> (length), hz, rate, 0.5f);
}

// Runs a mono signal through a freshly prepared shifter in blocks of 128.
std::vector<float> shifted (const std::vector<float>& input, float semitones)
{
    svTools::PitchShifter shifter;
    shifter.prepare (rate);
    std::vector<float> out (input);
    // The buffer below takes an array of channel pointers; the address of this one pointer serves
    // as an array of length one, so the shifter overwrites `out` directly.
    float* channel = out.data();
    for (int start = 0; start < static_cast<int> (out.size()); start += 128)
    {
        const int n = std::min (128, static_cast<int> (out.size()) - start);
        juce::AudioBuffer<float> block (&channel, 1, start, n);
        shifter.process (block, n, semitones);
    }
    return out;
}
} // namespace

TEST (PitchShifter, ZeroShiftIsThePlainBaseDelayAtUnityGain)
{
    // The fixed seed gives the same noise on each run with a given library. Noise has no period,
    // so a delay wrong by even one sample shows, where a sine could hide it.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.8f, 0.8f);
    std::vector<float> input (48000);
    for (auto& x : input)
        x = noise (random);

    // Used only to ask for the delay; the audio goes through the helper's own shifter.
    svTools::PitchShifter probe;
    probe.prepare (rate);
    const int delay = static_cast<int> (probe.baseDelay (0.0f));
    // Stops the test on a mismatch, since the comparison below uses the delay as an index offset.
    ASSERT_EQ (delay, 2);

    const auto out = shifted (input, 0.0f);
    double worst = 0.0;
    // Starting at the delay keeps `i - delay` from going below 0.
    for (size_t i = static_cast<size_t> (delay); i < out.size(); ++i)
        worst = std::max (worst,
                          static_cast<double> (std::abs (out[i] - input[i - static_cast<size_t> (delay)])));
    EXPECT_LT (worst, 1e-5);
}

// The output frequency of a shifted sine is the input frequency times 2^(s/12).
TEST (PitchShifter, SineFrequencyRatioFollowsTheSemitones)
{
    const int length = 96000;
    for (double hz : { 150.0, 233.0, 440.0 })
    {
        const auto input = sine (hz, length);
        // The results run from 75 Hz (150 down an octave) to 880 Hz (440 up an octave), inside the
        // 40 to 4000 Hz search. Neighbouring semitones differ by about 6 percent, so the 0.5
        // percent tolerance tells them apart.
        for (int s = -12; s <= 12; ++s)
        {
            const auto out = shifted (input, static_cast<float> (s));
            const int skip = 9600; // past the first grains
            const double measured =
                testing_support::peakFrequency (out.data() + skip, length - skip, rate, 40.0, 4000.0);
            const double expected = hz * std::pow (2.0, s / 12.0);
            EXPECT_NEAR (measured / expected, 1.0, 0.005) << hz << " Hz shifted by " << s;
        }
    }
}

// The correlation alignment keeps successive grains in phase, so a shifted steady sine keeps a
// steady level: no cancellation dips where the taps cross over.
TEST (PitchShifter, GrainCrossoversKeepASteadyLevel)
{
    const int length = 96000;
    for (double hz : { 110.0, 196.0, 330.0 })
    {
        const auto input = sine (hz, length);
        for (int s : { -12, -7, -3, 2, 5, 12 })
        {
            const auto out = shifted (input, static_cast<float> (s));
            // A frame can be shorter than a period: 110 Hz down an octave is 55 Hz, so 10 ms holds
            // 0.55 of a cycle and even a perfect sine reads about 0.95 to 1.04 of the steady
            // level. The bounds of 0.8 and 1.2 leave room for that.
            const int frame = 480; // 10 ms
            const double steady = 0.5 / std::sqrt (2.0);
            double lowest = 1e9, highest = 0.0;
            // Frames overlap by half, so a dip at the edge of one falls in the middle of the next.
            for (int start = 9600; start + frame <= length; start += frame / 2)
            {
                double power = 0.0;
                for (int i = start; i < start + frame; ++i)
                    power +=
                        static_cast<double> (out[static_cast<size_t> (i)]) * out[static_cast<size_t> (i)];
                const double rms = std::sqrt (power / frame);
                lowest = std::min (lowest, rms / steady);
                highest = std::max (highest, rms / steady);
            }
            EXPECT_GT (lowest, 0.8) << hz << " Hz shifted by " << s;
            EXPECT_LT (highest, 1.2) << hz << " Hz shifted by " << s;
        }
    }
}

TEST (PitchShifter, StereoChannelsAreShiftedAlikeAndBadSamplesStayOut)
{
    svTools::PitchShifter shifter;
    shifter.prepare (rate);
    const auto input = sine (220.0, 24000);
    juce::AudioBuffer<float> buffer (2, 128);
    float worstDifference = 0.0f;
    bool allFinite = true;
    for (int start = 0; start + 128 <= 24000; start += 128)
    {
        for (int i = 0; i < 128; ++i)
        {
            float x = input[static_cast<size_t> (start + i)];
            // Block 21 begins with 16 samples alternating between NaN and infinity. The 166 blocks
            // after it would show any that stayed in the shifter's history.
            if (start == 2560 && i < 16)
                x = i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN()
                               : std::numeric_limits<float>::infinity();
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        shifter.process (buffer, 128, 7.0f);
        for (int i = 0; i < 128; ++i)
        {
            // Finiteness needs its own flag: std::max keeps its first argument when the second is
            // NaN, so the difference below would not reveal one.
            allFinite = allFinite && std::isfinite (buffer.getSample (0, i))
                        && std::isfinite (buffer.getSample (1, i));
            worstDifference =
                std::max (worstDifference, std::abs (buffer.getSample (0, i) - buffer.getSample (1, i)));
        }
    }
    EXPECT_TRUE (allFinite);
    EXPECT_EQ (worstDifference, 0.0f);
}

TEST (PitchShifter, ResetForgetsThePast)
{
    svTools::PitchShifter shifter;
    shifter.prepare (rate);
    auto loud = sine (300.0, 4096);
    float* p = loud.data();
    juce::AudioBuffer<float> block (&p, 1, 4096);
    // Fills the shifter's history with a loud sine, so there is something for the reset to forget.
    shifter.process (block, 4096, -5.0f);
    shifter.reset();

    juce::AudioBuffer<float> silence (1, 4096);
    silence.clear();
    shifter.process (silence, 4096, -5.0f);
    // Exactly zero, with no tolerance: any remainder of the sine would come out during these 4096
    // silent samples.
    EXPECT_EQ (silence.getMagnitude (0, 0, 4096), 0.0f);
}
