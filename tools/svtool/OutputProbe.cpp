/*
 * Measures a take after the post-amplifier stage and converts the raw peak and energies to
 * decibels. One engine serves both the silent run-in and the measurement, so the settled state
 * carries over.
 */
#include "tools/svtool/OutputProbe.h"

#include "engine/core/Engine.h"
#include "processor/LevelMeasure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace svtool
{
namespace
{
double decibels (double power)
{
    return power > 1.0e-12 ? 10.0 * std::log10 (power) : -120.0;
}
} // namespace

OutputReading readOutput (const juce::AudioBuffer<float>& take, const fpAudio::Settings& settings,
                          double sampleRate, int blockSize)
{
    auto engine = std::make_unique<fpAudio::Engine>();
    engine->prepare (sampleRate, blockSize);
    const fpAudio::CorrectionCurves none{};

    // A second of silence first, so that the ramps start the take settled.
    juce::AudioBuffer<float> work (2, blockSize);
    // The division is cut to whole blocks: 48000 Hz with 512 samples gives 93.
    for (int b = 0; b < (int) (sampleRate / blockSize); ++b)
    {
        work.clear();
        engine->afterMatch (work, settings, none, false);
    }

    const auto post = fpAudio::readPostStage (*engine, take, settings, none, false, sampleRate, blockSize);
    OutputReading reading;
    // The peak is an amplitude, hence the factor 20: 0.5 gives about -6 dB.
    reading.peakDb = post.peak > 0.0 ? std::max (20.0 * std::log10 (post.peak), -120.0) : -120.0;
    reading.loudnessDb =
        post.gatedCount > 0.0 ? decibels (post.gatedEnergy / (2.0 * post.gatedCount)) : -120.0;
    reading.sideToMidDb = post.midEnergy > 0.0 ? decibels (post.sideEnergy / post.midEnergy) : -120.0;
    return reading;
}

} // namespace svtool
