#include "engine/pitch/PitchShifter.h"

#include <algorithm>
#include <cmath>

namespace svTools
{
namespace
{
float ratioFor (float semitones) noexcept
{
    if (!std::isfinite (semitones))
        semitones = 0.0f;
    semitones = std::clamp (semitones, -12.0f, 12.0f);
    return std::pow (2.0f, semitones / 12.0f);
}

float sanitised (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}
} // namespace

void PitchShifter::prepare (double sampleRate)
{
    grain = std::max (static_cast<int> (std::floor (0.035 * sampleRate)), 256);
    match = std::max (static_cast<int> (std::floor (0.006 * sampleRate)), 64);
    search = std::max (static_cast<int> (std::floor (sampleRate / 90.0)), 64);

    const int needed = search + 2 * (grain + match) + 15;
    ringLength = 1;
    while (ringLength <= needed)
        ringLength <<= 1;
    mask = ringLength - 1;

    left.assign (static_cast<size_t> (ringLength), 0.0f);
    right.assign (static_cast<size_t> (ringLength), 0.0f);

    window.resize (static_cast<size_t> (grain));
    for (int n = 0; n < grain; ++n)
    {
        const double s = std::sin (juce::MathConstants<double>::pi * n / grain);
        window[static_cast<size_t> (n)] = static_cast<float> (s * s);
    }

    reference.assign (static_cast<size_t> (match), 0.0f);
    // The searched stretch covers every candidate offset below the search range plus the
    // match window read at up to twice the input rate.
    // Two halves: the even and the odd samples of the stretch.
    span.assign (static_cast<size_t> (2 * (search / 2 + match + 4)), 0.0f);
    crossSums.assign (static_cast<size_t> ((search + 1) / 2), 0.0f);
    powerSums.assign (crossSums.size(), 0.0f);

    reset();
}

void PitchShifter::reset() noexcept
{
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    writeIndex = 0;
    tapA = {};
    tapB = {};
    tapB.phase = grain / 2;
    ratio = 0.0f;
}

float PitchShifter::baseDelay (float semitones) const noexcept
{
    return baseDelayAt (ratioFor (semitones));
}

float PitchShifter::baseDelayAt (float shiftRatio) const noexcept
{
    return std::max ((shiftRatio - 1.0f) * static_cast<float> (grain), 0.0f) + 2.0f;
}

void PitchShifter::restartDelays (float base) noexcept
{
    tapA.delay = (1.0f - ratio) * static_cast<float> (tapA.phase) + base + static_cast<float> (tapA.offset);
    tapB.delay = (1.0f - ratio) * static_cast<float> (tapB.phase) + base + static_cast<float> (tapB.offset);
}

// Linear interpolation at writeIndex - delay. The delay is always at least about 2 samples, so
// its integer part is its floor; splitting it keeps the fraction exact whatever the index.
float PitchShifter::readRing (const float* ring, float delay) const noexcept
{
    const int whole = static_cast<int> (delay);
    const float frac = delay - static_cast<float> (whole);
    const int newer = (writeIndex - whole) & mask;
    const int older = (newer - 1) & mask;
    return ring[newer] + frac * (ring[older] - ring[newer]);
}

// Finds, among even delays base + l with l below the search range, the one whose recent
// samples (read backwards at the shift ratio) correlate best with what the other tap is
// reading. A silent reference, or no search range, gives offset 0. Ties keep the smaller l.
int PitchShifter::alignmentOffset (float otherDelay, float base) noexcept
{
    if (search < 1)
        return 0;

    const double r = ratio;
    const double referenceStart = static_cast<double> (writeIndex) + ringLength - otherDelay;
    double energy = 0.0;
    for (int m = 0; m < match; ++m)
    {
        const int k = static_cast<int> (referenceStart - r * m) & mask;
        const float s = left[static_cast<size_t> (k)];
        reference[static_cast<size_t> (m)] = s;
        energy += static_cast<double> (s) * s;
    }
    if (energy < 1.0e-9)
        return 0;

    // Candidate l reads ring index floor(c0 - r m) - l, l even. Unwrap the stretch all
    // candidates touch into `span`, split into its even and odd samples in descending order, so
    // that for each m the candidates l = 0, 2, 4, ... are consecutive entries: the sums of all
    // candidates then advance together, one match sample at a time.
    const double candidateStart = static_cast<double> (writeIndex) + ringLength - base;
    const int candidates = (search + 1) / 2; // l = 0, 2, ..., below the search range
    const int lastCandidate = 2 * (candidates - 1);
    const int newest = static_cast<int> (candidateStart);
    const int oldest = static_cast<int> (candidateStart - r * (match - 1)) - lastCandidate;
    const int length = newest - oldest + 1;
    const int half = static_cast<int> (span.size() / 2);
    int top[2]; // the last stretch index of each parity
    for (int p = 0; p < 2; ++p)
    {
        top[p] = ((length - 1) & 1) == p ? length - 1 : length - 2;
        float* down = span.data() + p * half;
        for (int t = 0; top[p] - 2 * t >= 0; ++t)
            down[t] = left[static_cast<size_t> ((oldest + top[p] - 2 * t) & mask)];
    }

    float* cross = crossSums.data();
    float* power = powerSums.data();
    std::fill (cross, cross + candidates, 0.0f);
    std::fill (power, power + candidates, 0.0f);
    for (int m = 0; m < match; ++m)
    {
        const int at = static_cast<int> (candidateStart - r * m) - oldest;
        const int p = at & 1;
        const float* down = span.data() + p * half + (top[p] - at) / 2;
        const float refm = reference[static_cast<size_t> (m)];
        for (int q = 0; q < candidates; ++q)
        {
            const float v = down[q];
            cross[q] += v * refm;
            power[q] += v * v;
        }
    }

    double bestScore = -1.0e300;
    int best = 0;
    for (int q = 0; q < candidates; ++q)
    {
        const double score = cross[q] / std::sqrt (static_cast<double> (power[q]) * energy + 1.0e-12);
        if (score > bestScore)
        {
            bestScore = score;
            best = 2 * q;
        }
    }
    return best;
}

void PitchShifter::process (juce::AudioBuffer<float>& buffer, int numSamples, float semitones) noexcept
{
    if (ringLength == 0)
        return;
    numSamples = std::min (numSamples, buffer.getNumSamples());
    const int channels = std::min (buffer.getNumChannels(), 2);
    if (numSamples <= 0 || channels == 0)
        return;

    const float r = ratioFor (semitones);
    const float base = baseDelayAt (r);
    if (r != ratio)
    {
        ratio = r;
        restartDelays (base);
    }
    const float step = 1.0f - r;

    float* chL = buffer.getWritePointer (0);
    float* chR = channels > 1 ? buffer.getWritePointer (1) : nullptr;
    float* ringL = left.data();
    float* ringR = right.data();

    for (int i = 0; i < numSamples; ++i)
    {
        ringL[writeIndex] = sanitised (chL[i]);
        if (chR != nullptr)
            ringR[writeIndex] = sanitised (chR[i]);

        const float wA = window[static_cast<size_t> (tapA.phase)];
        const float wB = window[static_cast<size_t> (tapB.phase)];
        chL[i] = wA * readRing (ringL, tapA.delay) + wB * readRing (ringL, tapB.delay);
        if (chR != nullptr)
            chR[i] = wA * readRing (ringR, tapA.delay) + wB * readRing (ringR, tapB.delay);

        tapA.delay += step;
        ++tapA.phase;
        writeIndex = (writeIndex + 1) & mask;
        if (tapA.phase >= grain)
        {
            tapA.offset = alignmentOffset (tapB.delay, base);
            tapA.delay = base + static_cast<float> (tapA.offset);
            tapA.phase = 0;
        }
        tapB.delay += step;
        ++tapB.phase;
        if (tapB.phase >= grain)
        {
            tapB.offset = alignmentOffset (tapA.delay, base);
            tapB.delay = base + static_cast<float> (tapB.offset);
            tapB.phase = 0;
        }
    }
}

} // namespace svTools
