/*
 * Mixes a signal with two pitch-shifted copies of itself, in place and on at most two channels.
 * process cuts the buffer into pieces that fit the work buffers sized by prepare, and processPiece
 * shifts, sets the ramp targets and sums. After prepare the levels glide from dry only; after
 * reset they jump to the requested values at the next non-empty piece.
 */
#include "engine/pedals/OctaveBlend.h"

#include <algorithm>
#include <cmath>

namespace svTools
{
namespace
{
float unit (float x) noexcept
{
    // std::clamp would let a NaN through, so it is caught first. Infinity also gives 0, not 1.
    return std::isfinite (x) ? std::clamp (x, 0.0f, 1.0f) : 0.0f;
}
} // namespace

void OctaveBlend::prepare (double sampleRate, int blockSize)
{
    // At least 1, because process steps by maxBlock and treats 0 as unprepared.
    maxBlock = std::max (blockSize, 1);
    upShifter.prepare (sampleRate);
    downShifter.prepare (sampleRate);
    upWork.setSize (2, maxBlock, false, true, false);
    downWork.setSize (2, maxBlock, false, true, false);
    upWork.clear();
    downWork.clear();

    // 20 ms, for example 960 samples at 48 kHz.
    const int length = static_cast<int> (std::floor (0.02 * sampleRate));
    for (auto* ramp : { &upLevel, &downLevel, &dryLevel })
        ramp->setLength (length);
    upLevel.setCurrentAndTarget (0.0f);
    downLevel.setCurrentAndTarget (0.0f);
    dryLevel.setCurrentAndTarget (1.0f);
    jumpToTargets = false;
}

void OctaveBlend::reset() noexcept
{
    upShifter.reset();
    downShifter.reset();
    jumpToTargets = true;
}

void OctaveBlend::process (juce::AudioBuffer<float>& buffer, float up, float down, float dry) noexcept
{
    if (maxBlock == 0)
        return;
    const int n = buffer.getNumSamples();
    const int channels = std::min (buffer.getNumChannels(), 2);
    for (int start = 0; start < n; start += maxBlock)
    {
        // Refers to the caller's samples without copying. With maxBlock 512, a buffer of 1000
        // samples becomes pieces of 512 and 488.
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), channels, start,
                                        std::min (maxBlock, n - start));
        processPiece (piece, up, down, dry);
    }
}

void OctaveBlend::processPiece (juce::AudioBuffer<float>& buffer, float up, float down, float dry) noexcept
{
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    if (n == 0 || channels == 0)
        return;

    juce::AudioBuffer<float> upView (upWork.getArrayOfWritePointers(), channels, 0, n);
    juce::AudioBuffer<float> downView (downWork.getArrayOfWritePointers(), channels, 0, n);
    for (int c = 0; c < channels; ++c)
    {
        // The shifters work on copies, since the final sum still needs the dry signal in buffer.
        upView.copyFrom (c, 0, buffer, c, 0, n);
        downView.copyFrom (c, 0, buffer, c, 0, n);
    }
    upShifter.process (upView, n, 12.0f);
    downShifter.process (downView, n, -12.0f);

    upLevel.setTarget (unit (up));
    downLevel.setTarget (unit (down));
    dryLevel.setTarget (unit (dry));
    // Must follow the new targets, or the ramps would finish at the old ones.
    if (jumpToTargets)
    {
        upLevel.finish();
        downLevel.finish();
        dryLevel.finish();
        jumpToTargets = false;
    }

    float* const* x = buffer.getArrayOfWritePointers();
    const float* const* u = upView.getArrayOfReadPointers();
    const float* const* d = downView.getArrayOfReadPointers();
    for (int i = 0; i < n; ++i)
    {
        // Each ramp advances once per sample, outside the channel loop, so both channels get equal
        // gains and the glide keeps its length in stereo.
        const float upGain = upLevel.next();
        const float downGain = downLevel.next();
        const float dryGain = dryLevel.next();
        for (int c = 0; c < channels; ++c)
            x[c][i] = upGain * u[c][i] + dryGain * x[c][i] + downGain * d[c][i];
    }
}

} // namespace svTools
