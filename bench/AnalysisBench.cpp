/*
 * Times the measuring of a noise take and the fitting of correction curves against a reference
 * profile, first separately and then chained as one learn. The audio and the reference profile are
 * built once, outside the timed work. The profile timing has to come first, because the
 * single-curve fits read the `measured` it leaves behind.
 */
#include "bench/Bench.h"
#include "engine/analysis/Analysis.h"
#include "engine/analysis/CorrectionFit.h"

#include <random>

namespace bench
{
namespace
{
// The low-pass passes the lowest frequencies at full gain, so they come out 1 + `tilt` times as
// strong: a tilt of 4 lifts them about 14 dB, while 0 leaves white noise. Both channels draw from
// one generator in turn, so they differ, yet a given seed repeats the same take on the same
// library.
juce::AudioBuffer<float> noise (int channels, int samples, std::uint32_t seed, float tilt)
{
    juce::AudioBuffer<float> out (channels, samples);
    std::mt19937 rng (seed);
    std::normal_distribution<float> gauss (0.0f, 0.1f);
    for (int c = 0; c < channels; ++c)
    {
        float low = 0.0f; // a one-pole low-pass mixed in gives the take a different tilt
        for (int i = 0; i < samples; ++i)
        {
            const float x = gauss (rng);
            low += 0.05f * (x - low);
            out.setSample (c, i, x + tilt * low);
        }
    }
    return out;
}

// The order is linked, left, right; index 0 must stay the linked curve, which the single-curve
// timings also write.
fpAudio::CorrectionCurves fitAll (const fpAudio::Profile& reference, const fpAudio::Profile& take,
                                  double rate, fpAudio::MatchStyle style)
{
    return { fpAudio::fitCorrection (reference.linked, take.linked, rate, style),
             fpAudio::fitCorrection (reference.left, take.left, rate, style),
             fpAudio::fitCorrection (reference.right, take.right, rate, style) };
}
} // namespace

// The analysis thread's work for one learn: measuring a full 60-second take (stereo, 48 kHz) and
// fitting the three correction curves in each style.
void groupAnalysis()
{
    constexpr double rate = 48000.0;
    constexpr int seconds = 60;
    // 48000 * 60 gives 2,880,000 samples per channel, well within an int.
    const int n = static_cast<int> (rate) * seconds;
    const auto take = noise (2, n, 1, 4.0f);
    // Untilted and from another seed, so the fits have a real spectral difference to correct.
    const auto referenceAudio = noise (2, static_cast<int> (rate) * 10, 2, 0.0f);
    const auto reference =
        fpAudio::analyse (referenceAudio, rate, referenceAudio.getNumSamples(), "reference");

    fpAudio::Profile measured;
    const double profileCpu =
        medianCpuSeconds (5, [&] { measured = fpAudio::analyse (take, rate, n, "take"); });
    printRealTime ("profile_60s_stereo_48k", seconds, profileCpu);
    printMilliseconds ("profile_60s_stereo_48k_time", 1000.0 * profileCpu);

    fpAudio::CorrectionCurves curves{};
    const double gentleCpu =
        medianCpuSeconds (7,
                          [&]
                          {
                              curves[0] = fpAudio::fitCorrection (reference.linked, measured.linked, rate,
                                                                  fpAudio::MatchStyle::gentle);
                          });
    printMilliseconds ("fit_gentle_one_curve", 1000.0 * gentleCpu);
    const double fullCpu =
        medianCpuSeconds (7,
                          [&] {
                              curves[0] = fpAudio::fitCorrection (reference.linked, measured.linked, rate,
                                                                  fpAudio::MatchStyle::full);
                          });
    printMilliseconds ("fit_full_one_curve", 1000.0 * fullCpu);

    // Each run makes one analysis and six fits; the second set of curves overwrites the first. The
    // reference is not measured again.
    const double learnCpu =
        medianCpuSeconds (3,
                          [&]
                          {
                              measured = fpAudio::analyse (take, rate, n, "take");
                              curves = fitAll (reference, measured, rate, fpAudio::MatchStyle::gentle);
                              curves = fitAll (reference, measured, rate, fpAudio::MatchStyle::full);
                          });
    printMilliseconds ("profile_60s_and_both_fits_3_curves", 1000.0 * learnCpu);
}
} // namespace bench
