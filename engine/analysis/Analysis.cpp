/*
 * Measures the average spectrum of a recording in bands, relative to its own mean level. analyse
 * makes two passes: the first stores band powers and a level for each overlapping frame, the
 * second sums the frames that pass a gate. The gate depends on the loudest frame, which is known
 * only once the first pass ends. bandBins fixes which FFT bins each band averages, and
 * toRelativeSpectrum turns the sums into dB. Each early return hands back a profile not marked
 * valid.
 */
#include "engine/analysis/Analysis.h"

#include "engine/core/RealFft.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fpAudio
{
namespace
{
// A band reaches a sixth of an octave to either side of its centre, a third of an octave in all.
constexpr double sixthRootOfTwo = 1.122462048309373;
constexpr int nyquistBin = analysisFftSize / 2;
constexpr double gateFactor = 0.00031622776601683794; // -35 dB on power
constexpr double minimumGate = 1.0e-9;
// Compared with the mean square of the loudest frame, so a recording that stays below -80 dB
// counts as silence.
constexpr double silencePower = 1.0e-8;
// Keeps log10 away from zero: an empty band reads -200 dB instead of minus infinity.
constexpr double powerFloor = 1.0e-20;

std::vector<float> periodicHann()
{
    std::vector<float> w (analysisFftSize);
    // Dividing by the full size, not size - 1, makes the window periodic: its closing zero would
    // fall on the sample after the last.
    const float step = 6.28318530717958647692f / static_cast<float> (analysisFftSize);
    for (int i = 0; i < analysisFftSize; ++i)
        w[static_cast<size_t> (i)] = 0.5f - 0.5f * std::cos (step * static_cast<float> (i));
    return w;
}

// One frame of one channel: window, transform and band powers. Returns the frame's sum of
// squares. `work` holds 8192 floats, `power` 4097.
double measureFrame (const float* samples, const std::vector<float>& window, RealFft& fft,
                     const std::array<BinRange, numBands>& bins, std::vector<float>& work,
                     std::vector<float>& power, float* bandPower)
{
    double sumOfSquares = 0.0;
    for (int i = 0; i < analysisFftSize; ++i)
    {
        // One NaN or infinity would otherwise spread through the transform into every bin of the
        // frame.
        const float x = std::isfinite (samples[i]) ? samples[i] : 0.0f;
        // Summed before the window is applied, so the gate sees the signal's plain level.
        sumOfSquares += static_cast<double> (x) * static_cast<double> (x);
        work[static_cast<size_t> (i)] = x * window[static_cast<size_t> (i)];
    }
    fft.power (work.data(), power.data());

    for (int b = 0; b < numBands; ++b)
    {
        double sum = 0.0;
        for (int k = bins[static_cast<size_t> (b)].first; k <= bins[static_cast<size_t> (b)].last; ++k)
        {
            sum += power[static_cast<size_t> (k)];
        }
        // Dividing by the bin count keeps wide high bands from reading louder merely for holding
        // more bins. bandBins returns last >= first, so the count is at least 1.
        const int count = bins[static_cast<size_t> (b)].last - bins[static_cast<size_t> (b)].first + 1;
        bandPower[b] = static_cast<float> (sum / count);
    }
    return sumOfSquares;
}

// dB of the mean power, then the spectrum's own mean removed.
void toRelativeSpectrum (const std::vector<double>& sums, int frames, Spectrum& out)
{
    std::array<double, numBands> db{};
    double mean = 0.0;
    for (int j = 0; j < numBands; ++j)
    {
        db[static_cast<size_t> (j)] =
            10.0 * std::log10 (std::max (sums[static_cast<size_t> (j)] / frames, powerFloor));
        mean += db[static_cast<size_t> (j)];
    }
    // Removing the mean cancels overall gain: doubling the samples adds about 6 dB to each band
    // above the floor and to the mean alike.
    mean /= numBands;
    for (int j = 0; j < numBands; ++j)
        out[static_cast<size_t> (j)] = static_cast<float> (db[static_cast<size_t> (j)] - mean);
}
} // namespace

BinRange bandBins (int band, double sampleRate) noexcept
{
    const double f = bandFrequency (band);
    const double binsPerHz = analysisFftSize / sampleRate;
    // The lower limit of 1 keeps the DC bin out. A centre of 1000 Hz at 48 kHz gives 152.05,
    // rounded up to 153, and an upper edge of 191.57, rounded down to 191: 39 bins.
    const int first =
        juce::jlimit (1, nyquistBin, static_cast<int> (std::ceil (f / sixthRootOfTwo * binsPerHz)));
    const double upper = std::floor (f * sixthRootOfTwo * binsPerHz);
    // Using first as the lower limit turns a band that holds no bin centre into a single bin
    // instead of an empty range.
    const int last = static_cast<int> (
        juce::jlimit (static_cast<double> (first), static_cast<double> (nyquistBin), upper));
    return { first, last };
}

Profile analyse (const juce::AudioBuffer<float>& buffer, double sampleRate, int numSamples, juce::String name)
{
    Profile profile;
    profile.name = std::move (name);

    // Written as a negated comparison so that a NaN rate is turned away too.
    if (!(sampleRate >= analysisMinimumRate))
        return profile;
    const int n = std::min (buffer.getNumSamples(), numSamples);
    if (n < analysisFftSize || buffer.getNumChannels() < 1)
        return profile;

    // Only whole frames count: 8192 to 10239 samples give one frame, 10240 give two, and a shorter
    // tail is dropped.
    const int numFrames = (n - analysisFftSize) / analysisHop + 1;
    std::array<BinRange, numBands> bins{};
    for (int b = 0; b < numBands; ++b)
        bins[static_cast<size_t> (b)] = bandBins (b, sampleRate);

    const auto window = periodicHann();
    std::vector<float> work (analysisFftSize), power (nyquistBin + 1);
    RealFft fft (analysisFftOrder);

    // Per frame: the two channels' band powers and the frame power.
    std::vector<float> bandPowers (static_cast<size_t> (numFrames) * 2 * numBands);
    std::vector<double> framePowers (static_cast<size_t> (numFrames));
    const bool mono = buffer.getNumChannels() < 2;
    const float* first = buffer.getReadPointer (0);
    const float* second = buffer.getReadPointer (mono ? 0 : 1);
    double loudest = 0.0;

    for (int f = 0; f < numFrames; ++f)
    {
        const int offset = f * analysisHop;
        // Each frame owns 2 * numBands floats, the first channel's bands followed by the second's;
        // the gating pass below relies on the same layout.
        float* powersA = bandPowers.data() + static_cast<size_t> (f) * 2 * numBands;
        float* powersB = powersA + numBands;
        const double ssA = measureFrame (first + offset, window, fft, bins, work, power, powersA);
        double ssB = ssA;
        if (mono)
            std::copy (powersA, powersA + numBands, powersB); // the same channel again
        else
            ssB = measureFrame (second + offset, window, fft, bins, work, power, powersB);

        // Mean square per sample over both channels, so full-scale constant input would give 1.
        const double framePower = (ssA + ssB) / (2.0 * analysisFftSize);
        framePowers[static_cast<size_t> (f)] = framePower;
        loudest = std::max (loudest, framePower);
    }

    if (loudest < silencePower)
        return profile;

    // The fixed minimum takes over for quiet recordings: a loudest frame of 1e-6 would put the
    // relative gate at 3.2e-10, so 1e-9 applies, only 30 dB down.
    const double gate = std::max (loudest * gateFactor, minimumGate);
    std::vector<double> linkedSum (numBands, 0.0), leftSum (numBands, 0.0), rightSum (numBands, 0.0);
    int accepted = 0;
    for (int f = 0; f < numFrames; ++f)
    {
        if (!(framePowers[static_cast<size_t> (f)] >= gate))
            continue;
        ++accepted;
        const float* powersA = bandPowers.data() + static_cast<size_t> (f) * 2 * numBands;
        const float* powersB = powersA + numBands;
        for (int j = 0; j < numBands; ++j)
        {
            // Averages the channels' powers, not their samples, so content in opposite phase does
            // not cancel.
            linkedSum[static_cast<size_t> (j)] += 0.5f * (powersA[j] + powersB[j]);
            leftSum[static_cast<size_t> (j)] += powersA[j];
            rightSum[static_cast<size_t> (j)] += powersB[j];
        }
    }

    // Set before the check so that a rejected profile still tells how many frames passed. Eight
    // frames need at least 8192 + 7 * 2048 = 22528 samples.
    profile.frames = accepted;
    if (accepted < analysisMinimumFrames)
        return profile;

    toRelativeSpectrum (linkedSum, accepted, profile.linked);
    toRelativeSpectrum (leftSum, accepted, profile.left);
    toRelativeSpectrum (rightSum, accepted, profile.right);
    profile.valid = true;
    return profile;
}

} // namespace fpAudio
