#include "bench/Bench.h"
#include "engine/core/Engine.h"
#include "engine/input/CleanStage.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace bench
{
namespace
{
constexpr double rate = 48000.0;

// Every stage of the analog rig and every post effect switched on: gate, wah, the compressor
// pedal, the amplifier voicing, chorus, doubler, delay, reverb with pre-delay, a correction
// applied on all 40 bands and both user EQs away from 0 dB.
fpAudio::Settings everythingOn (int voicing)
{
    fpAudio::Settings s;
    s.amp = voicing;
    s.gateOn = true;
    s.gate = -70.0f;
    s.wahOn = true;
    s.pedal = 6;
    s.mode = 2;
    s.link = 0.4f;
    s.chorusMix = 0.5f;
    s.doubler = 0.5f;
    s.delay = 0.3f;
    s.reverb = 0.4f;
    s.reverbPreDelay = 30.0f;
    s.eq250 = 2.0f;
    s.eq2200 = -3.0f;
    s.gEq125 = 1.5f;
    s.gEq4000 = -2.0f;
    return s;
}

fpAudio::CorrectionCurves someCorrection()
{
    fpAudio::CorrectionCurves c{};
    for (size_t j = 0; j < c[0].size(); ++j)
        for (size_t r = 0; r < c.size(); ++r)
            c[r][j] = 3.0f * static_cast<float> (std::sin (0.3 * static_cast<double> (j) + r));
    return c;
}

// A plucked-string-like test signal: decaying partials retriggered every half second, a little
// softer on the right, or (mono) the same on both channels as a single guitar input gives.
juce::AudioBuffer<float> testSignal (int samples, bool mono)
{
    juce::AudioBuffer<float> b (2, samples);
    for (int i = 0; i < samples; ++i)
    {
        const double t = (i % 24000) / rate;
        const double env = std::exp (-3.0 * t);
        const double f = 110.0 * (1 + (i / 24000) % 4);
        double x = 0.0;
        for (int k = 1; k <= 6; ++k)
            x += std::sin (6.283185307179586 * f * k * t) / k;
        b.setSample (0, i, static_cast<float> (0.25 * env * x));
        b.setSample (1, i, static_cast<float> ((mono ? 0.25 : 0.22) * env * x));
    }
    return b;
}

// Seconds of audio per CPU second for the whole analog path in blocks of `block` samples.
double realTime (const fpAudio::Settings& settings, int block, bool mono = false)
{
    const auto curves = someCorrection();
    constexpr int seconds = 4;
    const auto source = testSignal (static_cast<int> (rate) * seconds, mono);
    juce::AudioBuffer<float> work (2, source.getNumSamples());
    auto engine = std::make_unique<fpAudio::Engine>();
    engine->prepare (rate, block);
    const double cpu = medianCpuSeconds (
        5,
        [&]
        {
            work.makeCopyOf (source, true);
            for (int start = 0; start < work.getNumSamples(); start += block)
            {
                juce::AudioBuffer<float> view (work.getArrayOfWritePointers(), 2, start, block);
                engine->beginRecordedDiTone (settings);
                fpAudio::cleanStage (*engine, nullptr, nullptr, view, settings, 0);
                engine->afterMatch (view, settings, curves, true);
            }
        });
    return seconds / cpu;
}

void printFactor (const std::string& name, double factor)
{
    printRealTime (name, factor, 1.0);
}
} // namespace

// The whole analog path with every effect on, in blocks of 32, 128 and 512 samples (48 kHz
// stereo, one thread) with the default voicing (three triode stages), at 128 with the heaviest
// voicing (six stages) and with one guitar on both channels; then one engine's prepare.
void groupEngine()
{
    for (int block : { 32, 128, 512 })
        printFactor ("engine_analog_all_effects_block" + std::to_string (block),
                     realTime (everythingOn (1), block));
    printFactor ("engine_analog_all_effects_six_stages_block128", realTime (everythingOn (2), 128));
    printFactor ("engine_analog_all_effects_mono_input_block128", realTime (everythingOn (1), 128, true));

    auto engine = std::make_unique<fpAudio::Engine>();
    engine->prepare (44100.0, 256); // the first prepare also builds the shared triode curves
    const double prepare = medianCpuSeconds (7, [&] { engine->prepare (rate, 128); });
    printMilliseconds ("engine_prepare", 1000.0 * prepare);
    const double fresh = medianCpuSeconds (5,
                                           [&]
                                           {
                                               auto e = std::make_unique<fpAudio::Engine>();
                                               e->prepare (rate, 128);
                                           });
    printMilliseconds ("engine_construct_and_prepare", 1000.0 * fresh);
}
} // namespace bench
