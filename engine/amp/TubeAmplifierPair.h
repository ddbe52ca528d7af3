#pragma once

#include "engine/amp/Lanes.h"
#include "engine/amp/TubeAmplifier.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fpAudio
{

// The left and right channel's models of one voicing, with their states side by side so that
// both channels run through the chain together, two lanes per operation. Both channels share
// the voicing and the tone controls. Each lane gives exactly what a TubeAmplifier prepared and
// configured the same way gives for that channel's samples. A plain value type; prepare may
// allocate, process does not.
class TubeAmplifierPair
{
public:
    // Both channels' models of `voicing` at `sampleRate` (the oversampled rate).
    void prepare (double sampleRate, int voicing);

    // Tone controls for both channels, each 0..1; call only when a control changed.
    void configure (float bass, float middle, float treble, float presence, float resonance) noexcept;

    // Clears every state of both channels; keeps the design.
    void reset() noexcept;

    int voicing() const noexcept { return design.voicing(); }

    // `count` oversampled samples of each channel, with each sample's drive and master (0..1).
    // The outputs may be the inputs. Runs the chain stage by stage over short runs of samples,
    // so that the stages' recurrences overlap; each sample's arithmetic is that of
    // TubeAmplifier::process. Audio-thread safe.
    void processBlock (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count,
                       const float* drive, const float* master) noexcept
    {
        for (int start = 0; start < count; start += run)
            processRun (inLeft + start, inRight + start, outLeft + start, outRight + start,
                        std::min (run, count - start), drive + start, master + start);
    }

    // One oversampled sample of each channel, in place.
    void process (float& left, float& right, float drive, float master) noexcept
    {
        processBlock (&left, &right, &left, &right, 1, &drive, &master);
    }

    // TubeAmplifier::tanhPair in each lane.
    static inline Lanes tanhPair (Lanes twoU, Lanes x) noexcept
    {
        constexpr double cosh03 = 1.0453385141288605; // cosh 0.3
        constexpr double sinh03 = 0.3045202934471426; // sinh 0.3
        const auto c = [] (double value) { return Lanes::of (value); };
        x = lessOr (c (0.5), x); // std::min (x, 0.5)
        const Lanes x2 = x * x;
        const Lanes coshX =
            c (1.0)
            + x2
                  * (c (1.0 / 2)
                     + x2
                           * (c (1.0 / 24)
                              + x2
                                    * (c (1.0 / 720)
                                       + x2
                                             * (c (1.0 / 40320)
                                                + x2 * (c (1.0 / 3628800) + x2 * c (1.0 / 479001600))))));
        const Lanes sinhX =
            x
            * (c (1.0)
               + x2
                     * (c (1.0 / 6)
                        + x2
                              * (c (1.0 / 120)
                                 + x2
                                       * (c (1.0 / 5040)
                                          + x2
                                                * (c (1.0 / 362880)
                                                   + x2
                                                         * (c (1.0 / 39916800)
                                                            + x2 * c (1.0 / 6227020800.0)))))));
        const Lanes twoCosh2c = c (2.0) * (c (cosh03) * coshX + c (sinh03) * sinhX);

        const Lanes e = Lanes::of (std::exp (std::clamp (twoU.lane0(), -700.0, 700.0)),
                                   std::exp (std::clamp (twoU.lane1(), -700.0, 700.0)));
        const Lanes inverse = c (1.0) / e;
        return c (2.0) * (e - inverse) / (e + inverse + twoCosh2c);
    }

private:
    // A Biquad's arithmetic in two lanes (transposed direct form II).
    struct PairBiquad
    {
        Lanes b0 = Lanes::of (1.0), b1 = Lanes::of (0.0), b2 = Lanes::of (0.0);
        Lanes minusA1 = Lanes::of (0.0), minusA2 = Lanes::of (0.0);
        Lanes z1 = Lanes::of (0.0), z2 = Lanes::of (0.0);

        // Takes the section's coefficients for both lanes; keeps the state.
        void design (const Biquad& b) noexcept
        {
            b0 = Lanes::of (b.b0);
            b1 = Lanes::of (b.b1);
            b2 = Lanes::of (b.b2);
            minusA1 = Lanes::of (-b.a1);
            minusA2 = Lanes::of (-b.a2);
        }

        inline Lanes process (Lanes x) noexcept
        {
            const Lanes y = mulAdd (b0, x, z1);
            z1 = mulAdd (b1, x, mulAdd (minusA1, y, z2));
            z2 = mulAdd (b2, x, minusA2 * y);
            return y;
        }

        void reset() noexcept { z1 = z2 = Lanes::of (0.0); }
    };

    // TriodeStage::processSample in two lanes.
    struct PairStage
    {
        const float* table = nullptr;
        PairBiquad lowPass, highPass;
        Lanes shift = Lanes::of (0.0);
        Lanes shiftCoefficient = Lanes::of (0.0);
        Lanes shiftInput = Lanes::of (0.0);

        inline Lanes process (Lanes grid) noexcept
        {
            const Lanes conduction = greaterOr (grid - Lanes::of (2.0), Lanes::of (0.0));
            shift = shiftCoefficient * shift + shiftInput * conduction;
            return highPass.process (lowPass.process (transfer (grid - shift)));
        }

        inline Lanes transfer (Lanes grid) const noexcept
        {
            constexpr double scale = (TriodeCurve::points - 1) / TriodeCurve::gridSpan;
            constexpr double offset = -TriodeCurve::gridMin * scale;
            constexpr double last = (TriodeCurve::points - 1) - 0.001;
            Lanes p = grid * Lanes::of (scale) + Lanes::of (offset);
            p = greaterOr (p, Lanes::of (0.0)); // NaN reads as the first point
            p = lessOr (p, Lanes::of (last));
            return Lanes::interpolate (table, p);
        }
    };

    // The samples a run holds (on the stack, in double lanes).
    static constexpr int run = 64;

    void processRun (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count,
                     const float* drive, const float* master) noexcept;

    // ToneStack::processSample in two lanes: rows over (input, h1, h2, h3).
    inline Lanes toneStack (Lanes x) noexcept
    {
        const auto dot = [this, x] (const std::array<Lanes, 4>& r)
        { return r[0] * x + (r[1] * history[0] + r[2] * history[1] + r[3] * history[2]); };
        const Lanes out = dot (outputRow);
        const Lanes v1 = dot (capacitorRows[0]);
        const Lanes v2 = dot (capacitorRows[1]);
        const Lanes v3 = dot (capacitorRows[2]);
        history[0] = twoConductance[0] * v1 - history[0];
        history[1] = twoConductance[1] * v2 - history[1];
        history[2] = twoConductance[2] * v3 - history[2];
        return out;
    }

    // Loads the tone stack's rows and the three tone filters' coefficients from the design.
    void takeToneDesign() noexcept;

    TubeAmplifier design; // designs both lanes' coefficients and holds the shared curves
    int stageCount = 0;   // unprepared: silent
    double driveSlope = 0.0;
    double driveOffset = 0.0;
    std::array<PairStage, ampStageCount> chain{};
    std::array<Lanes, 4> outputRow{};
    std::array<std::array<Lanes, 4>, 3> capacitorRows{};
    std::array<Lanes, 3> twoConductance{};
    std::array<Lanes, 3> history{};
    PairBiquad midPeak;
    bool hasMidPeak = false;
    PairBiquad presencePeak, resonancePeak, outputHighPass;
    float envelope[2] = { 0.0f, 0.0f };
    float envelopeDecay = 0.0f;
};

} // namespace fpAudio
