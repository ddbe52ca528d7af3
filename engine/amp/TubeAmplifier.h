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
        TubeAmplifier* amp[1] = { this };
        float x[1] = { input };
        processLanes<1> (amp, x, drive, master);
        return x[0];
    }

    // Two models of the same voicing (the left and right channel) at once, each sample in and
    // out in place: exactly what two process() calls give, but the two independent chains are
    // interleaved so the processor overlaps them. Falls back to two calls when the voicings
    // differ. Audio-thread safe.
    static inline void processPair (TubeAmplifier& left, TubeAmplifier& right, float& leftSample,
                                    float& rightSample, float drive, float master) noexcept
    {
        if (left.voicingIndex != right.voicingIndex)
        {
            leftSample = left.process (leftSample, drive, master);
            rightSample = right.process (rightSample, drive, master);
            return;
        }
        TubeAmplifier* amp[2] = { &left, &right };
        float x[2] = { leftSample, rightSample };
        processLanes<2> (amp, x, drive, master);
        leftSample = x[0];
        rightSample = x[1];
    }

    // tanh (u + c) + tanh (u - c) for the power stage's two halves, from one exponential:
    // it equals 2 sinh 2u / (cosh 2u + cosh 2c), with e^2u giving sinh 2u and cosh 2u. The
    // offset 2c = 0.3 + x (x >= 0 small: the sag) enters through cosh (0.3 + x), summed from
    // short series for cosh x and sinh x. Exactly 0 at u = 0, saturates at +-2, exact to a few
    // ulps, and half the cost of two tanh.
    static inline double tanhPair (double twoU, double x) noexcept
    {
        constexpr double cosh03 = 1.0453385141288605; // cosh 0.3
        constexpr double sinh03 = 0.3045202934471426; // sinh 0.3
        x = std::min (x, 0.5);                        // beyond, e^2u outweighs cosh 2c by far
        const double x2 = x * x;
        const double coshX =
            1.0
            + x2
                  * (1.0 / 2
                     + x2
                           * (1.0 / 24
                              + x2
                                    * (1.0 / 720
                                       + x2
                                             * (1.0 / 40320
                                                + x2 * (1.0 / 3628800 + x2 * (1.0 / 479001600))))));
        const double sinhX =
            x
            * (1.0
               + x2
                     * (1.0 / 6
                        + x2
                              * (1.0 / 120
                                 + x2
                                       * (1.0 / 5040
                                          + x2
                                                * (1.0 / 362880
                                                   + x2 * (1.0 / 39916800 + x2 * (1.0 / 6227020800.0)))))));
        const double twoCosh2c = 2.0 * (cosh03 * coshX + sinh03 * sinhX);

        const double e = std::exp (std::clamp (twoU, -700.0, 700.0));
        const double inverse = 1.0 / e;
        return 2.0 * (e - inverse) / (e + inverse + twoCosh2c);
    }

    int voicing() const noexcept { return voicingIndex; }
    int activeStages() const noexcept { return stageCount; }
    // The stage at chain position i (0..5); positions past activeStages() are prepared but idle.
    const TriodeStage& stage (int position) const noexcept { return chain[static_cast<size_t> (position)]; }
    const Biquad& midPeakFilter() const noexcept { return midPeak; }
    const Biquad& presenceFilter() const noexcept { return presencePeak; }
    const Biquad& resonanceFilter() const noexcept { return resonancePeak; }

private:
    friend class TubeAmplifierPair; // runs this design two channels at a time

    // The whole model for `lanes` models that share a voicing, step by step across the lanes.
    template <int lanes>
    static inline void processLanes (TubeAmplifier* const (&amp)[lanes], float (&io)[lanes], float drive,
                                     float master) noexcept
    {
        double x[lanes];
        for (int l = 0; l < lanes; ++l)
            x[l] = io[l];

        const TubeAmplifier& first = *amp[0];
        const double driveGain = first.driveLaw.slope * drive * drive + first.driveLaw.offset;
        switch (first.stageCount)
        {
            case 2:
                runChain<2> (amp, x, driveGain);
                break;
            case 3:
                runChain<3> (amp, x, driveGain);
                break;
            case 4:
                runChain<4> (amp, x, driveGain);
                break;
            case 5:
                runChain<5> (amp, x, driveGain);
                break;
            case 6:
                runChain<6> (amp, x, driveGain);
                break;
            default: // unprepared: silent
                for (int l = 0; l < lanes; ++l)
                    x[l] = 0.0;
                break;
        }

        const double g0 = 2.7 * master + 0.3;
        for (int l = 0; l < lanes; ++l)
        {
            TubeAmplifier& a = *amp[l];
            double k = a.toneStack.processSample (x[l]) * (1.0 / 12.0);
            if (a.hasMidPeak)
                k = a.midPeak.process (k);

            // Push-pull power stage: two tanh halves offset by +-0.15 / s, whose headroom s
            // sags with the envelope: s * 0.22 * (tanh ((g k + 0.15) / s) + tanh ((g k - 0.15) / s)).
            a.envelope = std::max (static_cast<float> (std::abs (k)), a.envelope * a.envelopeDecay);
            const double headroom = 1.0 + 0.06 * a.envelope; // 1 / s
            const double y = (0.22 / headroom) * tanhPair (2.0 * g0 * headroom * k, 0.018 * a.envelope);
            io[l] = static_cast<float> (
                a.outputHighPass.process (a.presencePeak.process (a.resonancePeak.process (y))));
        }
    }

    // The triode chain, unrolled for its length: the drive law feeds position 1, fixed
    // attenuators feed the later positions.
    template <int count, int lanes>
    static inline void runChain (TubeAmplifier* const (&amp)[lanes], double (&x)[lanes],
                                 double driveGain) noexcept
    {
        constexpr double gainAt[ampStageCount] = { 1.0, 1.0, 0.22, 0.12, 0.18, 0.18 };
        for (int position = 0; position < count; ++position)
        {
            const double gain = position == 1 ? driveGain : gainAt[position];
            for (int l = 0; l < lanes; ++l)
                x[l] = amp[l]->chain[static_cast<size_t> (position)].processSample (x[l] * gain);
        }
    }

    // The gain between the first and second stage: slope * drive^2 + offset.
    struct DriveLaw
    {
        double slope = 0.42;
        double offset = 0.008;
    };

    int voicingIndex = 0;
    int stageCount = 0; // unprepared: the chain is empty
    double sampleRate = 44100.0;
    std::array<TriodeStage, ampStageCount> chain{}; // in chain order
    DriveLaw driveLaw{};
    ToneStack toneStack;
    Biquad midPeak;
    bool hasMidPeak = false; // the mid peak is flat (and skipped) in every voicing but one
    Biquad presencePeak;
    Biquad resonancePeak;
    Biquad outputHighPass;
    float envelope = 0.0f;
    float envelopeDecay = 0.0f;
};

} // namespace fpAudio
