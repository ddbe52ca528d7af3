#include "tools/svtool/OutputProbe.h"

#include "engine/core/Engine.h"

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
    for (int b = 0; b < (int) (sampleRate / blockSize); ++b)
    {
        work.clear();
        engine->afterMatch (work, settings, none, false);
    }

    const int length = take.getNumSamples();
    const int start = (int) (sampleRate * 0.5);
    const int window = (int) (sampleRate * 0.3);
    const int right = take.getNumChannels() > 1 ? 1 : 0;
    std::vector<double> energies, counts;
    double energy = 0.0, count = 0.0, mid = 0.0, side = 0.0, peak = 0.0;
    auto closeWindow = [&]
    {
        if (count > 0.0)
        {
            energies.push_back (energy);
            counts.push_back (count);
        }
        energy = 0.0;
        count = 0.0;
    };
    for (int offset = 0; offset < length; offset += blockSize)
    {
        const int n = std::min (blockSize, length - offset);
        juce::AudioBuffer<float> part (work.getArrayOfWritePointers(), 2, 0, n);
        part.copyFrom (0, 0, take, 0, offset, n);
        part.copyFrom (1, 0, take, right, offset, n);
        engine->afterMatch (part, settings, none, false);
        for (int i = 0; i < n; ++i)
        {
            const double l = part.getSample (0, i), r = part.getSample (1, i);
            peak = std::max ({ peak, std::abs (l), std::abs (r) });
            if (offset + i < start)
                continue;
            energy += l * l + r * r;
            count += 1.0;
            mid += 0.25 * (l + r) * (l + r);
            side += 0.25 * (l - r) * (l - r);
            if (count >= window)
                closeWindow();
        }
    }
    closeWindow();

    // The trims' gate: the windows within 30 dB of the loudest, their energy over their samples.
    double loudest = 0.0;
    for (size_t w = 0; w < energies.size(); ++w)
        loudest = std::max (loudest, energies[w] / (2.0 * counts[w]));
    double gatedEnergy = 0.0, gatedCount = 0.0;
    for (size_t w = 0; w < energies.size(); ++w)
        if (energies[w] / (2.0 * counts[w]) >= 0.001 * loudest)
        {
            gatedEnergy += energies[w];
            gatedCount += counts[w];
        }

    OutputReading reading;
    reading.peakDb = peak > 0.0 ? std::max (20.0 * std::log10 (peak), -120.0) : -120.0;
    reading.loudnessDb = gatedCount > 0.0 ? decibels (gatedEnergy / (2.0 * gatedCount)) : -120.0;
    reading.sideToMidDb = mid > 0.0 ? decibels (side / mid) : -120.0;
    return reading;
}

} // namespace svtool
