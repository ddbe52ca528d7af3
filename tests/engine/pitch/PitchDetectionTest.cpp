/*
 * Feeds the pitch detector computed signals whose frequency is known and measures its error in
 * cents, then gives it inputs that must yield no pitch, reported as frequency 0 with confidence 0.
 * A further test changes the memory just after the block to show that the answer does not depend
 * on it. The last test checks the step from a frequency to a note number, its offset in cents and
 * its name.
 */
#include "engine/pitch/PitchDetection.h"
#include "engine/pitch/NoteNames.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;

// The default phase keeps the wave from starting on a zero crossing. The RMS is the amplitude
// divided by the square root of 2, about 0.354 by default.
std::vector<float> sine (double hz, double rate, int length, double amplitude = 0.5, double phase = 0.3)
{
    std::vector<float> x (static_cast<size_t> (length));
    for (int i = 0; i < length; ++i)
        x[static_cast<size_t> (i)] =
            static_cast<float> (amplitude * std::sin (twoPi * hz * i / rate + phase));
    return x;
}

// A band-limited sawtooth: every harmonic below Nyquist at 1/k.
std::vector<float> sawtooth (double hz, double rate, int length)
{
    std::vector<float> x (static_cast<size_t> (length), 0.0f);
    // Stopping below half the sample rate avoids aliases, which would fold back to frequencies
    // that are not multiples of the fundamental. At 82.41 Hz and 48000 this adds 291 harmonics.
    for (int k = 1; k * hz < 0.5 * rate; ++k)
        for (int i = 0; i < length; ++i)
            x[static_cast<size_t> (i)] += static_cast<float> (0.3 / k * std::sin (twoPi * k * hz * i / rate));
    return x;
}

// One cent is a ratio of about 1.00058, so 440.25 Hz against 440 Hz is just under one cent. A
// measured 0 gives minus infinity, which fails the callers' tolerance.
double centsBetween (double measured, double truth)
{
    return 1200.0 * std::log2 (measured / truth);
}
} // namespace

TEST (DetectPitch, SinesAreWithinOneCentAcrossTheGuitarRange)
{
    // One cent is finer than whole-sample periods allow: at 44100 a 1000 Hz sine repeats every
    // 44.1 samples, and rounding that to 44 would be almost 4 cents off.
    for (double rate : { 48000.0, 44100.0 })
        for (double hz : { 82.41, 98.0, 110.0, 146.83, 196.0, 246.94, 329.63, 440.0, 659.25, 880.0, 1000.0 })
        {
            const auto x = sine (hz, rate, 4096);
            float confidence = 0.0f;
            const float found = svTools::detectPitch (x.data(), 4096, rate, confidence);
            EXPECT_NEAR (centsBetween (found, hz), 0.0, 1.0) << hz << " Hz at " << rate;
            EXPECT_GT (confidence, 0.9f) << hz << " Hz at " << rate;
        }
}

// A sawtooth's harmonics all line up at the fundamental's period and again at twice it; the
// first deep dip is the fundamental, not an octave above or below.
TEST (DetectPitch, SawtoothGivesItsFundamental)
{
    for (double hz : { 82.41, 110.0, 196.0, 329.63, 587.33 })
    {
        const auto x = sawtooth (hz, 48000.0, 4096);
        float confidence = 0.0f;
        const float found = svTools::detectPitch (x.data(), 4096, 48000.0, confidence);
        EXPECT_NEAR (centsBetween (found, hz), 0.0, 1.0) << hz << " Hz";
        EXPECT_GT (confidence, 0.8f);
    }
}

// The first two cases sit just under a limit: 511 samples against the 512 accepted at the end, and
// RMS 0.009 against the accepted 0.0102.
TEST (DetectPitch, NoPitchCases)
{
    struct Case
    {
        const char* what;
        std::vector<float> samples;
    };
    // Multiplying by the square root of 2 turns the wanted RMS into the sine's peak amplitude.
    auto quiet = sine (440.0, 48000.0, 4096, 0.009 * std::sqrt (2.0));
    std::vector<float> withNan = sine (440.0, 48000.0, 4096);
    withNan[100] = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { "511 samples", sine (440.0, 48000.0, 511) },
        { "RMS 0.009", quiet },
        { "silence", std::vector<float> (4096, 0.0f) },
        { "a 40 Hz sine, below the lowest lag", sine (40.0, 48000.0, 4096) },
        { "a NaN sample", withNan },
    };
    for (const auto& c : cases)
    {
        // Starts away from 0, so a return that leaves the confidence unwritten fails the check
        // below.
        float confidence = 0.5f;
        EXPECT_EQ (
            svTools::detectPitch (c.samples.data(), static_cast<int> (c.samples.size()), 48000.0, confidence),
            0.0f)
            << c.what;
        EXPECT_EQ (confidence, 0.0f) << c.what;
    }

    // 512 samples at RMS just above the floor is enough.
    const auto justEnough = sine (1000.0, 48000.0, 512, 0.0102 * std::sqrt (2.0));
    float confidence = 0.0f;
    // A 1000 Hz period is 48 samples, so even this shortest block holds more than ten of them.
    EXPECT_NEAR (svTools::detectPitch (justEnough.data(), 512, 48000.0, confidence), 1000.0f, 1.0f);
}

// The largest lag's sums must end on the last sample: whatever lies in memory after the block
// cannot change the answer. A 59 Hz sine walks down to the largest lag, where the refinement
// reads one lag beyond it.
TEST (DetectPitch, NeverReadsPastTheBlock)
{
    for (double hz : { 59.0, 61.0, 200.0 })
    {
        // One sample more than the detector is told about: index 4096 is the first one past its
        // block.
        auto x = sine (hz, 48000.0, 4097);
        float first = 0.0f, confidence = 0.0f;
        for (float beyond : { 0.0f, 1.0e6f, std::numeric_limits<float>::quiet_NaN() })
        {
            x[4096] = beyond;
            const float found = svTools::detectPitch (x.data(), 4096, 48000.0, confidence);
            // The NaN pass has to follow another pass, because `first` then holds the result of
            // the pass before it.
            if (std::isnan (beyond))
            {
                EXPECT_EQ (found, first) << hz << " Hz";
            }
            first = found;
            EXPECT_TRUE (std::isfinite (found));
        }
        // Equal answers of 0 would also pass the comparison, so this makes sure that a pitch was
        // really found.
        EXPECT_GT (first, 55.0f) << hz << " Hz";
    }
}

TEST (NoteNames, ReadingsAndNames)
{
    struct Case
    {
        double hz;
        int note;
        float cents;
        const char* name;
    };
    const Case cases[] = {
        { 440.0, 69, 0.0f, "A4" },
        { 261.6256, 60, 0.0f, "C4" },
        { 82.4069, 40, 0.0f, "E2" },
        { 440.0 * std::pow (2.0, 0.1 / 12.0), 69, 10.0f, "A4" },
        { 440.0 * std::pow (2.0, -0.3 / 12.0), 69, -30.0f, "A4" },
        { 116.5409, 46, 0.0f, "A#2" },
        { 440.0 * std::pow (2.0, 0.5 / 12.0), 70, -50.0f, "A#4" }, // a half goes to the even note
        { 440.0 * std::pow (2.0, 1.5 / 12.0), 70, 50.0f, "A#4" },
    };
    for (const auto& c : cases)
    {
        // The offset is counted from the nearest note: 0.1 semitone above 440 Hz is note 69 at +10
        // cents, and 0.3 below is still note 69, at -30.
        const auto r = svTools::nearestNote (c.hz);
        EXPECT_EQ (r.note, c.note) << c.hz;
        EXPECT_NEAR (r.cents, c.cents, 0.01f) << c.hz;
        EXPECT_EQ (svTools::noteName (r.note), c.name);
    }
    // Zero and NaN have no logarithm to round, so they give note -1, which is shown as "-".
    EXPECT_EQ (svTools::nearestNote (0.0).note, -1);
    EXPECT_EQ (svTools::nearestNote (std::nan ("")).note, -1);
    EXPECT_EQ (svTools::noteName (-1), "-");
}
