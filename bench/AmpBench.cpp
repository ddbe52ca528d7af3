#include "bench/Bench.h"
#include "engine/amp/AmpCircuits.h"
#include "engine/amp/TriodeCurve.h"
#include "engine/amp/TubeAmplifier.h"
#include "engine/amp/TubeAmplifierPair.h"
#include "tools/digen/Take.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bench
{
// The analog amplifier models at four times 48 kHz, as the engine runs them, on a synthetic
// guitar take. Real-time factors count seconds of 48 kHz audio.
void groupAmp()
{
    constexpr double baseRate = 48000.0;
    constexpr double rate = 4.0 * baseRate;
    constexpr double seconds = 4.0;

    digen::TakeSpec spec;
    spec.kind = digen::TakeKind::mixed;
    spec.level = digen::Dynamic::ff;
    spec.seconds = seconds;
    spec.sampleRate = rate;
    spec.seed = 3;
    const auto left = digen::renderTake (spec);
    spec.seed = 4;
    const auto right = digen::renderTake (spec);

    volatile float sink = 0.0f;
    for (int v = 0; v < fpAudio::TubeAmplifier::voicings; ++v)
    {
        fpAudio::TubeAmplifier amp;
        amp.prepare (rate, v);
        amp.configure (0.6f, 0.5f, 0.6f, 0.55f, 0.5f);
        const double mono = medianCpuSeconds (5,
                                              [&]
                                              {
                                                  float s = 0.0f;
                                                  for (float x : left)
                                                      s += amp.process (x, 0.7f, 0.5f);
                                                  sink = sink + s;
                                              });
        printRealTime ("amp_voicing" + std::to_string (v) + "_mono_4x", seconds, mono);

        fpAudio::TubeAmplifier l, r;
        l.prepare (rate, v);
        r.prepare (rate, v);
        const double stereo =
            medianCpuSeconds (5,
                              [&]
                              {
                                  float s = 0.0f;
                                  for (size_t i = 0; i < left.size(); ++i)
                                  {
                                      float a = left[i], b = right[i];
                                      fpAudio::TubeAmplifier::processPair (l, r, a, b, 0.7f, 0.5f);
                                      s += a + b;
                                  }
                                  sink = sink + s;
                              });
        printRealTime ("amp_voicing" + std::to_string (v) + "_stereo_pair_4x", seconds, stereo);

        // The engine's form: one model of both channels, their states side by side, in blocks
        // of 512 oversampled samples (a 128-sample block at the base rate).
        fpAudio::TubeAmplifierPair both;
        both.prepare (rate, v);
        constexpr int block = 512;
        const std::vector<float> driveEach (block, 0.7f), masterEach (block, 0.5f);
        std::vector<float> outLeft (block), outRight (block);
        const double sideBySide = medianCpuSeconds (
            5,
            [&]
            {
                float s = 0.0f;
                for (size_t start = 0; start + block <= left.size(); start += block)
                {
                    both.processBlock (left.data() + start, right.data() + start, outLeft.data(),
                                       outRight.data(), block, driveEach.data(), masterEach.data());
                    s += outLeft[0] + outRight[block - 1];
                }
                sink = sink + s;
            });
        printRealTime ("amp_voicing" + std::to_string (v) + "_stereo_side_by_side_4x", seconds, sideBySide);
    }

    // The one-time build of every distinct stage curve, on one thread (the process-wide cache
    // builds them side by side on first use).
    std::vector<fpAudio::TriodeCircuit> distinct;
    for (const auto& s : fpAudio::ampStageCircuits())
        if (std::find (distinct.begin(), distinct.end(), s.triode) == distinct.end())
            distinct.push_back (s.triode);
    const double build = medianCpuSeconds (3,
                                           [&]
                                           {
                                               for (const auto& c : distinct)
                                                   sink = sink + fpAudio::triode::buildCurve (c).swing[0];
                                           });
    printMilliseconds ("amp_triode_curves_build_once", 1000.0 * build);

    // What an engine's prepare now pays for its ten models: filters and shared curves only. One
    // prepare takes microseconds, so the figure is for a hundred of them.
    fpAudio::triode::sharedCurve (distinct.front()); // the cache is built before the figure
    std::vector<fpAudio::TubeAmplifier> models (10);
    const double prepare = medianCpuSeconds (9,
                                             [&]
                                             {
                                                 for (int repeat = 0; repeat < 100; ++repeat)
                                                     for (int i = 0; i < 10; ++i)
                                                         models[static_cast<size_t> (i)].prepare (
                                                             rate, i % fpAudio::TubeAmplifier::voicings);
                                             });
    printMilliseconds ("amp_prepare_ten_models_shared_x100", 1000.0 * prepare);
}
} // namespace bench
