/*
 * Works out how many dB a tone's output has to move by playing a rendered take through the
 * engine's post stage and reading loudness and peak off the result. measureToneLevelTrim drives
 * the sequence: prepare a private engine, override the settings that would skew the reading, warm
 * up with silence, let readPostStage collect the energies, then turn them into a trim. That trim
 * is the smaller of the distance to the target and the headroom under levelCeilingDb, bounded last
 * by clampToneLevelTrim.
 */
#include "processor/LevelMeasure.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace fpAudio
{

float levelTargetDbFromJson (const juce::String& json)
{
    juce::String error;
    const auto document = parseBoundedJson (json, error);
    if (!document.isObject())
        return defaultLevelTargetDb;
    const auto target = document.getProperty ("targetDb", {});
    // The type test comes before the cast because a var also converts booleans and numeric text to
    // a double; a targetDb of "-40" in quotes therefore gives the default.
    if (!(target.isDouble() || target.isInt() || target.isInt64()))
        return defaultLevelTargetDb;
    const double value = (double) target;
    return std::isfinite (value) && value >= -70.0 && value <= -30.0 ? (float) value : defaultLevelTargetDb;
}

float levelCeilingDb (const juce::String& referenceId)
{
    if (referenceId.startsWith ("LibraryV2_") || referenceId.startsWith ("DIFit_"))
        return -25.0f;
    if (referenceId.startsWith ("YouthfireV2_"))
        return -33.0f;
    return -27.0f;
}

PostStageReading readPostStage (Engine& engine, const juce::AudioBuffer<float>& take, const Settings& s,
                                const CorrectionCurves& curves, bool applyMatch, double rate, int blockSize)
{
    const int length = take.getNumSamples();
    const int start = (int) (rate * 0.5);
    // At 48 kHz the start is sample 24000 and a window is 14400 samples. The floor of one sample
    // keeps the division in the reserve below from dividing by zero.
    const int window = std::max (1, (int) (rate * 0.3));
    std::vector<double> energies, counts;
    energies.reserve ((size_t) (length / window + 2));
    counts.reserve (energies.capacity());
    PostStageReading reading;
    double windowEnergy = 0.0, windowCount = 0.0, loudest = 0.0;
    auto closeWindow = [&]
    {
        if (windowCount <= 0.0)
            return;
        energies.push_back (windowEnergy);
        counts.push_back (windowCount);
        // Mean square per sample: the energy sums both channels while the count is per channel,
        // hence the 2.
        loudest = std::max (loudest, windowEnergy / (2.0 * windowCount));
        windowEnergy = 0.0;
        windowCount = 0.0;
    };

    juce::AudioBuffer<float> work (2, blockSize);
    const int right = take.getNumChannels() > 1 ? 1 : 0;
    for (int offset = 0; offset < length; offset += blockSize)
    {
        const int n = std::min (blockSize, length - offset);
        // part points into work's memory, so a shorter last block still reaches afterMatch with
        // exactly n samples. A mono take is copied to both sides.
        juce::AudioBuffer<float> part (work.getArrayOfWritePointers(), 2, 0, n);
        part.copyFrom (0, 0, take, 0, offset, n);
        part.copyFrom (1, 0, take, right, offset, n);
        engine.afterMatch (part, s, curves, applyMatch);
        const float* l = part.getReadPointer (0);
        const float* r = part.getReadPointer (1);
        for (int i = 0; i < n; ++i)
        {
            const double a = l[i], b = r[i];
            reading.peak = std::max ({ reading.peak, std::abs (a), std::abs (b) });
            if (offset + i < start)
                continue;
            windowEnergy += a * a + b * b;
            windowCount += 1.0;
            reading.midEnergy += 0.25 * (a + b) * (a + b);
            reading.sideEnergy += 0.25 * (a - b) * (a - b);
            if (windowCount >= window)
                closeWindow();
        }
    }
    // Takes in the partial last window; if the samples ended on a window edge the count is zero
    // and nothing is added. A 0.75 s take at 48 kHz has just this one window, 12000 samples long.
    closeWindow();

    // Gate: only the windows within 30 dB of the loudest count toward the loudness.
    for (size_t w = 0; w < energies.size(); ++w)
        if (energies[w] / (2.0 * counts[w]) >= 0.001 * loudest)
        {
            reading.gatedEnergy += energies[w];
            reading.gatedCount += counts[w];
        }
    return reading;
}

float clampToneLevelTrim (const juce::String& referenceId, double trimDb)
{
    const bool diFit = referenceId.startsWith ("DIFit_");
    return (float) (diFit ? std::clamp (trimDb, -60.0, 72.0) : std::clamp (trimDb, -30.0, 18.0));
}

float measureToneLevelTrim (const juce::AudioBuffer<float>& take, Settings s, const CorrectionCurves& curves,
                            bool applyMatch, const LevelMeasureSetup& setup, float* headroomDb)
{
    const float none = std::numeric_limits<float>::quiet_NaN();
    const double rate = setup.sampleRate;
    const int length = take.getNumSamples();
    if (length < (int) (rate * 0.75) || take.getNumChannels() < 1)
        return none;

    const int blockSize = std::max (1, setup.blockSize);
    auto engine = std::make_unique<Engine>();
    engine->prepare (rate, blockSize);
    // s is a copy, so these overrides do not reach the caller's settings.
    s.output = -48.0f;
    s.toneLevelTrim = 0.0f;
    s.ceilingTrim = 0.0f; // the snapshot derives it from the tone trim, which is 0 here
    s.amount = 1.0f;

    // Warm-up: one silent block, a pause, then a second of silence, so that the ramps and the
    // correction gains have settled before the take starts.
    juce::AudioBuffer<float> work (2, blockSize);
    work.clear();
    engine->afterMatch (work, s, curves, applyMatch);
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    // At 48 kHz and 512 samples this is 93 blocks, just under a second.
    const int warmBlocks = (int) (rate / blockSize);
    for (int b = 0; b < warmBlocks; ++b)
    {
        // Cleared on each pass because afterMatch works in place on the buffer.
        work.clear();
        engine->afterMatch (work, s, curves, applyMatch);
    }

    const auto reading = readPostStage (*engine, take, s, curves, applyMatch, rate, blockSize);
    const double energy = reading.gatedEnergy, count = reading.gatedCount, peak = reading.peak;
    // The isfinite tests are needed as well, since a NaN fails every comparison before them.
    // Returning here leaves headroomDb unwritten.
    if (count <= 0.0 || energy < 1.0e-14 || peak >= 0.979 || !std::isfinite (energy) || !std::isfinite (peak))
        return none;

    const double loudness = 10.0 * std::log10 (energy / (2.0 * count));
    const double peakLevel = peak > 0.0 ? std::max (20.0 * std::log10 (peak), -120.0) + 24.0 : -96.0;
    const double headroom = levelCeilingDb (setup.referenceId) - peakLevel;
    if (headroomDb != nullptr)
        *headroomDb = (float) headroom;

    // With a target of -42, a loudness of -60, a peak of 0.01 and a ceiling of -27, the loudness
    // asks for -42 - (-60 + 24) = -6. The peak sits at -40 + 24 = -16, which leaves -11 of
    // headroom, so the trim is -11.
    return clampToneLevelTrim (setup.referenceId,
                               std::min ((double) setup.targetDb - (loudness + 24.0), headroom));
}

} // namespace fpAudio
