#pragma once

#include "engine/amp/AmpCircuits.h"
#include "engine/amp/ToneStack.h"
#include "engine/amp/TriodeStage.h"
#include "engine/core/Biquad.h"

#include <array>
#include <cmath>

namespace fpAudio
{

// One analog amplifier voicing (0..4): a chain of triode stages, the passive tone stack, a mid
// peak, a push-pull power stage with supply sag, and resonance, presence and output filters.
// Runs at the oversampled rate. A plain value type; prepare may allocate, process does not.
class TubeAmplifier
{
public:
    static constexpr int voicings = 5;

    // Sets up the voicing's stages at `sampleRate` (the oversampled rate). Voicings outside
    // 0..4 are clamped into it. Never call on the audio thread.
    void prepare (double sampleRate, int voicing);

    // Tone controls, each 0..1. Re-solves the tone stack; call only when a control changed.
    void configure (float bass, float middle, float treble, float presence, float resonance) noexcept;

    // Clears every filter, capacitor and envelope state; keeps the design.
    void reset() noexcept;

    // One oversampled sample; drive and master are 0..1. Audio-thread safe.
    inline float process (float input, float drive, float master) noexcept
    {
        float x = input;
        for (int i = 0; i < stageCount; ++i)
        {
            if (i == 1)
                x *= driveLaw.slope * drive * drive + driveLaw.offset;
            else if (i > 1)
                x *= positionScale[static_cast<size_t> (i)];
            x = stages[static_cast<size_t> (stageAt[static_cast<size_t> (i)])].process (x);
        }

        const double k = midPeak.process (toneStack.process (x) / 12.0f);

        // Push-pull power stage: two offset tanh halves whose headroom sags with the envelope.
        envelope = std::max (static_cast<float> (std::abs (k)), envelope * envelopeDecay);
        const double s = 1.0 / (1.0 + 0.06 * envelope);
        const double g = 2.7 * master + 0.3;
        const double y = s * 0.22 * (std::tanh ((g * k + 0.15) / s) + std::tanh ((g * k - 0.15) / s));

        return static_cast<float> (outputHighPass.process (presencePeak.process (resonancePeak.process (y))));
    }

    int voicing() const noexcept { return voicingIndex; }
    int activeStages() const noexcept { return stageCount; }
    // Index into ampStageCircuits() of the stage run at chain position i.
    int stageAtPosition (int i) const noexcept { return stageAt[static_cast<size_t> (i)]; }
    const TriodeStage& stage (int index) const noexcept { return stages[static_cast<size_t> (index)]; }
    const Biquad& midPeakFilter() const noexcept { return midPeak; }
    const Biquad& presenceFilter() const noexcept { return presencePeak; }
    const Biquad& resonanceFilter() const noexcept { return resonancePeak; }

private:
    // The gain between the first and second stage: slope * drive^2 + offset.
    struct DriveLaw
    {
        float slope = 0.42f;
        float offset = 0.008f;
    };

    int voicingIndex = 0;
    int stageCount = 0; // unprepared: the chain is empty
    double sampleRate = 44100.0;
    std::array<TriodeStage, ampStageCount> stages{};
    std::array<int, ampStageCount> stageAt{ 0, 1, 2, 3, 4, 5 };
    std::array<float, ampStageCount> positionScale{ 1.0f, 1.0f, 0.22f, 0.12f, 0.18f, 0.18f };
    DriveLaw driveLaw{};
    ToneStack toneStack;
    Biquad midPeak;
    Biquad presencePeak;
    Biquad resonancePeak;
    Biquad outputHighPass;
    float envelope = 0.0f;
    float envelopeDecay = 0.0f;
};

} // namespace fpAudio
