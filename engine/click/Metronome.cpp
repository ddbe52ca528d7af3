/*
 * Mixes short decaying cosine clicks into a block, sample by sample. A fractional countdown
 * reaching zero starts a beat; the countdown, phase and remaining click length persist between
 * calls, so a click can span blocks.
 */
#include "engine/click/Metronome.h"

#include <algorithm>
#include <cmath>

namespace tempoTools
{
void Metronome::setSampleRate (double newSampleRate) noexcept
{
    // A zero, negative or non-finite rate is ignored and the previous one stays.
    if (newSampleRate > 0.0 && std::isfinite (newSampleRate))
        sampleRate = newSampleRate;
}

void Metronome::process (juce::AudioBuffer<float>& buffer, bool on, double bpm, int beatsPerBar, int beatUnit,
                         bool accentFirst, bool restart) noexcept
{
    const int numSamples = buffer.getNumSamples();
    if (numSamples == 0)
        return;

    beatsPerBar = std::clamp (beatsPerBar, 1, 16);
    if (beatUnit != 2 && beatUnit != 4 && beatUnit != 8 && beatUnit != 16)
        beatUnit = 4;

    if (!on)
    {
        beatsPerBarUsed = beatsPerBar;
        beatUnitUsed = beatUnit;
        wasOn = false;
        clickSamplesLeft = 0;
        return;
    }

    // A zero countdown makes the first sample of this block beat one.
    if (!wasOn || restart || beatsPerBar != beatsPerBarUsed || beatUnit != beatUnitUsed)
    {
        beatCounter = 0;
        clickSamplesLeft = 0;
        samplesToNextBeat = 0.0;
    }
    wasOn = true;
    beatsPerBarUsed = beatsPerBar;
    beatUnitUsed = beatUnit;

    if (!std::isfinite (bpm))
        bpm = 120.0;
    // The tempo counts quarter notes: at 44100 Hz and 120 bpm, unit 4 gives 22050 samples and unit
    // 8 gives 11025.
    const double period = sampleRate * 60.0 / std::clamp (bpm, 30.0, 300.0) * 4.0 / beatUnit;
    // Keep the position within the beat across a tempo change. Before any block has played
    // there is no previous period to scale from (the ratio would be undefined and the
    // countdown would never reach a beat again), so the countdown stands as it is.
    if (samplesPerBeat > 0.0)
        samplesToNextBeat *= period / samplesPerBeat;
    samplesPerBeat = period;

    int clickLength = static_cast<int> (std::lround (0.025 * sampleRate));
    if (clickLength < 2)
        clickLength = 1;
    // At 48000 Hz the click lasts 1200 samples and its attack 48. The minimum of 1 keeps the
    // division by attack valid.
    int attack = static_cast<int> (std::floor (0.001 * sampleRate));
    if (attack < 2)
        attack = 1;
    const double length = clickLength;
    const double twoPiOverRate = 2.0 * juce::MathConstants<double>::pi / sampleRate;

    const int channels = buffer.getNumChannels();
    float* const* data = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
    {
        if (samplesToNextBeat <= 0.0)
        {
            phase = 0.0;
            clickFrequency = beatCounter == 0 && accentFirst ? accentHz : beatHz;
            beatCounter = (beatCounter + 1) % beatsPerBar;
            clickSamplesLeft = clickLength;
            // Carries the overshoot. With a period of 2.5, beats fall on samples 0, 3 and 5.
            samplesToNextBeat = period + samplesToNextBeat - 1.0;
        }
        else
        {
            samplesToNextBeat -= 1.0;
        }

        float click = 0.0f;
        if (clickSamplesLeft > 0)
        {
            const double n = clickSamplesLeft;
            const double decay = (n / length) * (n / length);
            // Climbs from 1 / attack to 1.
            const double rise = std::min ((length - n + 1.0) / attack, 1.0);
            click = static_cast<float> (decay * rise * clickLevel * std::cos (phase));
            phase += twoPiOverRate * clickFrequency;
            --clickSamplesLeft;
        }

        // The clamp also limits input between clicks while the metronome is on.
        for (int c = 0; c < channels; ++c)
            data[c][i] = std::clamp (data[c][i] + click, -ceiling, ceiling);
    }
}
} // namespace tempoTools
