#include "engine/pitch/PitchDetection.h"
#include "engine/pitch/PitchShifter.h"
#include "tools/digen/Take.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// The median of the tuner's confident readings over 4096-sample windows, hop 2048, from `from`.
double medianPitch (const std::vector<float>& x, int from)
{
    std::vector<double> readings;
    for (int start = from; start + 4096 <= static_cast<int> (x.size()); start += 2048)
    {
        float confidence = 0.0f;
        const float hz = svTools::detectPitch (x.data() + start, 4096, rate, confidence);
        if (hz > 0.0f && confidence > 0.6f)
            readings.push_back (hz);
    }
    if (readings.size() < 10)
        return 0.0;
    std::nth_element (readings.begin(), readings.begin() + static_cast<long> (readings.size() / 2),
                      readings.end());
    return readings[readings.size() / 2];
}
} // namespace

// A synthetic DI note (a plucked string through pickup and body) shifted by s semitones sounds
// 2^(s/12) higher, as the tuner hears it.
TEST (PitchShiftDiTake, OutputPitchRatioFollowsTheSemitones)
{
    digen::TakeSpec spec;
    spec.kind = digen::TakeKind::note;
    spec.notePitch = 146.83; // D3: shifted an octave either way it stays in the tuner's range
    spec.seconds = 3.0;
    spec.sampleRate = rate;
    spec.seed = 11;
    spec.level = digen::Dynamic::f;
    auto take = digen::renderTake (spec);
    // A DI sits far below full scale; bring the note up so the tuner hears its whole decay.
    float peak = 0.0f;
    for (float x : take)
        peak = std::max (peak, std::abs (x));
    ASSERT_GT (peak, 0.0f);
    for (float& x : take)
        x *= 0.8f / peak;
    const int from = static_cast<int> (0.25 * rate);
    const double input = medianPitch (take, from);
    ASSERT_NEAR (input / spec.notePitch, 1.0, 0.01);

    for (int s = -12; s <= 12; ++s)
    {
        svTools::PitchShifter shifter;
        shifter.prepare (rate);
        std::vector<float> out (take);
        float* p = out.data();
        for (int start = 0; start < static_cast<int> (out.size()); start += 128)
        {
            const int n = std::min (128, static_cast<int> (out.size()) - start);
            juce::AudioBuffer<float> view (&p, 1, start, n);
            shifter.process (view, n, static_cast<float> (s));
        }
        const double measured = medianPitch (out, from);
        EXPECT_NEAR (measured / input, std::pow (2.0, s / 12.0), 0.005 * std::pow (2.0, s / 12.0))
            << s << " semitones";
    }
}
