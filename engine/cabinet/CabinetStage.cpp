/*
 * Runs audio through a plain or a studio cabinet path and crossfades when the choice changes.
 * process works out which path is wanted, retargets the mix (0 is plain, 1 is studio) and then
 * runs plain alone, studio in place of plain, or both during a fade. prepare must come first, as
 * it sizes the ramp and the scratch buffer.
 */
#include "engine/cabinet/CabinetStage.h"

#include <cmath>

namespace fpAudio
{

juce::Result CabinetStage::prepare (double sampleRate, int maxBlockSize,
                                    std::shared_ptr<const MicGridSet> originalGrid, const CabinetWavs& wavs)
{
    // Copied before the next line moves originalGrid away.
    grid = originalGrid;
    studio.prepare (sampleRate, std::move (originalGrid), {});
    mix.setLength ((int) std::floor (0.016 * sampleRate));
    mix.setCurrentAndTarget (0.0f);
    studioWasActive = false;
    // At least one sample, because the fade loop in process advances by this size.
    scratch.setSize (2, std::max (1, maxBlockSize), false, false, true);
    return plain.prepare (sampleRate, maxBlockSize, wavs);
}

void CabinetStage::process (juce::AudioBuffer<float>& buffer, int cabinet,
                            const MicCabinetSettings& mic) noexcept
{
    auto settings = mic;
    if (!settings.source)
        settings.bank = std::clamp (cabinet, 0, numCabinets - 1);

    // The private source has no grid in this program; only the original one can be active.
    const auto* set = settings.source ? nullptr : grid.get();
    const bool active =
        settings.studio && set != nullptr && settings.bank >= 0 && settings.bank < (int) set->banks.size();
    // Reset only on the change to active; doing it on every active block would restart the studio
    // in the middle of the sound.
    if (active && !studioWasActive)
        studio.reset();
    studioWasActive = active;

    // Read before the target changes: after switching off, a mix still at 1 has to go through the
    // fade below.
    const float mixBefore = mix.current();
    mix.setTarget (active ? 1.0f : 0.0f);
    if (!active && mixBefore == 0.0f)
    {
        plain.process (buffer, cabinet);
        return;
    }

    if (active && mixBefore == 1.0f && !mix.isMoving())
    {
        // Only the studio is heard; the plain cabinet just keeps its input history.
        plain.listen (buffer, cabinet);
        studio.process (buffer, settings);
        return;
    }

    const int numChannels = std::min (buffer.getNumChannels(), 2);
    for (int start = 0; start < buffer.getNumSamples(); start += scratch.getNumSamples())
    {
        const int count = std::min (scratch.getNumSamples(), buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numChannels, start, count);
        // Both paths work in place, so the studio gets its own copy of the input, taken before the
        // plain path overwrites it.
        juce::AudioBuffer<float> studioBlock (scratch.getArrayOfWritePointers(), numChannels, 0, count);
        for (int c = 0; c < numChannels; ++c)
            studioBlock.copyFrom (c, 0, block, c, 0, count);
        studio.process (studioBlock, settings);
        plain.process (block, cabinet);
        for (int n = 0; n < count; ++n)
        {
            // One step per frame, shared by the channels. v = 0.25 gives 0.75 of plain plus 0.25
            // of studio.
            const float v = mix.next();
            for (int c = 0; c < numChannels; ++c)
            {
                float* out = block.getWritePointer (c);
                out[n] += v * (studioBlock.getReadPointer (c)[n] - out[n]);
            }
        }
    }
}

} // namespace fpAudio
