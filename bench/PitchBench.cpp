#include "bench/Bench.h"
#include "engine/pedals/OctaveBlend.h"
#include "engine/pitch/PitchDetection.h"
#include "engine/pitch/PitchShifter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace bench
{
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 128;

// A plucked-note-like test signal: a decaying harmonic tone, re-struck every half second.
std::vector<float> pluckedNotes (int length)
{
    std::vector<float> x (static_cast<size_t> (length));
    const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
    for (int i = 0; i < length; ++i)
    {
        const int strike = i / 24000;
        const double t = (i % 24000) / rate;
        const double f = notes[strike % 6];
        double v = 0.0;
        for (int k = 1; k <= 8; ++k)
            v += std::sin (2.0 * juce::MathConstants<double>::pi * f * k * t) / k;
        x[static_cast<size_t> (i)] = static_cast<float> (0.3 * v * std::exp (-3.0 * t));
    }
    return x;
}

// Processes the signal in blocks of 128 on two channels; returns the largest CPU time of a
// single block when timeBlocks is set.
double runShifter (svTools::PitchShifter& shifter, const std::vector<float>& signal, float semitones,
                   bool timeBlocks)
{
    juce::AudioBuffer<float> buffer (2, block);
    double worst = 0.0;
    for (size_t start = 0; start + block <= signal.size(); start += block)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, signal.data() + start, block);
        const double before = timeBlocks ? threadCpuSeconds() : 0.0;
        shifter.process (buffer, block, semitones);
        if (timeBlocks)
            worst = std::max (worst, threadCpuSeconds() - before);
    }
    return worst;
}
} // namespace

void groupPitch()
{
    juce::ScopedNoDenormals noDenormals;
    const int seconds = 10;
    const auto signal = pluckedNotes (static_cast<int> (rate) * seconds);

    svTools::PitchShifter shifter;
    shifter.prepare (rate);
    const double cpu = medianCpuSeconds (5, [&] { runShifter (shifter, signal, 5.0f, false); });
    printRealTime ("pitch_shifter_stereo_128", seconds, cpu);

    // The worst block is the one in which a tap restarts and runs its alignment search. Median
    // of the worst block over several passes, against the block's duration.
    std::vector<double> worst;
    for (int pass = 0; pass < 7; ++pass)
        worst.push_back (runShifter (shifter, signal, pass % 2 == 0 ? 12.0f : -12.0f, true));
    std::sort (worst.begin(), worst.end());
    const double worstMs = worst[worst.size() / 2] * 1000.0;
    printMilliseconds ("pitch_shifter_worst_block_128", worstMs);
    std::printf ("bench pitch_shifter_worst_block_128_share: %.1f %% of the block\n",
                 100.0 * worstMs / (1000.0 * block / rate));

    // The octave pedal: two shifters and the blend.
    svTools::OctaveBlend octave;
    octave.prepare (rate, block);
    juce::AudioBuffer<float> buffer (2, block);
    const double octaveCpu =
        medianCpuSeconds (5,
                          [&]
                          {
                              for (size_t start = 0; start + block <= signal.size(); start += block)
                              {
                                  for (int c = 0; c < 2; ++c)
                                      buffer.copyFrom (c, 0, signal.data() + start, block);
                                  octave.process (buffer, 0.7f, 0.5f, 1.0f);
                              }
                          });
    printRealTime ("octave_blend_stereo_128", seconds, octaveCpu);

    // One tuner reading: 4096 samples at 48 kHz.
    const int window = 4096;
    const std::vector<float> tunerWindow (signal.begin() + 30000, signal.begin() + 30000 + window);
    volatile float sink = 0.0f;
    const int calls = 200;
    const double detectCpu = medianCpuSeconds (
        5,
        [&]
        {
            for (int i = 0; i < calls; ++i)
            {
                float confidence = 0.0f;
                sink = sink + svTools::detectPitch (tunerWindow.data(), window, rate, confidence);
            }
        });
    // Printed with more places than the helper's: the figure is a fraction of a millisecond.
    std::printf ("bench tuner_detect_4096: %.3f ms\n", 1000.0 * detectCpu / calls);
    std::fflush (stdout);
}
} // namespace bench
