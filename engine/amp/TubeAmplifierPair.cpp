/*
 * Runs a stereo pair through one amplifier design, left and right in the two lanes of each value.
 * The scalar design member computes the coefficients, and prepare and configure copy them into
 * two-lane form, so a change to design takes effect only after such a copy. processRun takes a
 * short run of samples through the chain, tone stack, mid peak, power stage and output filters in
 * turn. Filter states and envelopes carry over from one run to the next.
 */
#include "engine/amp/TubeAmplifierPair.h"

namespace fpAudio
{

void TubeAmplifierPair::prepare (double sampleRate, int voicing)
{
    design.prepare (sampleRate, voicing);
    stageCount = design.stageCount;
    driveSlope = design.driveLaw.slope;
    driveOffset = design.driveLaw.offset;
    for (size_t i = 0; i < chain.size(); ++i)
    {
        const TriodeStage& from = design.chain[i];
        PairStage& to = chain[i];
        // A bare pointer into the curve that design's stage refers to, so chain depends on design
        // and has to be reloaded whenever design is prepared again.
        to.table = from.curve->swing.data();
        to.lowPass.design (from.lowPass);
        to.highPass.design (from.highPass);
        to.shiftCoefficient = Lanes::of (from.shiftCoefficient);
        to.shiftInput = Lanes::of (from.shiftInput);
    }
    hasMidPeak = design.hasMidPeak;
    midPeak.design (design.midPeak);
    outputHighPass.design (design.outputHighPass);
    envelopeDecay = design.envelopeDecay;
    takeToneDesign();
    reset();
}

void TubeAmplifierPair::configure (float bass, float middle, float treble, float presence,
                                   float resonance) noexcept
{
    design.configure (bass, middle, treble, presence, resonance);
    takeToneDesign();
}

void TubeAmplifierPair::takeToneDesign() noexcept
{
    const auto take = [] (std::array<Lanes, 4>& to, const ToneStack::Row& from)
    {
        for (size_t i = 0; i < to.size(); ++i)
            to[i] = Lanes::of (from[i]);
    };
    take (outputRow, design.toneStack.outputRow);
    for (size_t c = 0; c < capacitorRows.size(); ++c)
        take (capacitorRows[c], design.toneStack.capacitorRows[c]);
    // Stored doubled because toneStack updates each history value as 2g * v - h.
    for (size_t c = 0; c < twoConductance.size(); ++c)
        twoConductance[c] = Lanes::of (2.0 * design.toneStack.g[c]);
    presencePeak.design (design.presencePeak);
    resonancePeak.design (design.resonancePeak);
}

void TubeAmplifierPair::processRun (const float* inLeft, const float* inRight, float* outLeft,
                                    float* outRight, int count, const float* drive,
                                    const float* master) noexcept
{
    // Holds 64 samples, so count must not exceed `run`; processBlock splits longer blocks. Both
    // inputs are read in full before any output is written, which is what lets the outputs be the
    // inputs.
    Lanes x[run];
    if (stageCount == 0) // unprepared: silent
        std::fill (x, x + count, Lanes::of (0.0));
    else
        for (int i = 0; i < count; ++i)
            x[i] = Lanes::ofFloats (inLeft[i], inRight[i]);

    // The triode chain: the drive law feeds position 1, fixed attenuators the later positions.
    // Two stages per pass, so that the four filters' recurrences overlap.
    double driveGain[run];
    for (int i = 0; i < count; ++i)
        driveGain[i] = driveSlope * drive[i] * drive[i] + driveOffset;
    constexpr double gainAt[ampStageCount] = { 1.0, 1.0, 0.22, 0.12, 0.18, 0.18 };
    const auto gain = [&driveGain, &gainAt] (int position, int i)
    { return Lanes::of (position == 1 ? driveGain[i] : gainAt[position]); };
    int position = 0;
    // With 3 stages, positions 0 and 1 run here and position 2 runs alone below; with 0 stages
    // neither part runs.
    for (; position + 1 < stageCount; position += 2)
    {
        PairStage& first = chain[static_cast<size_t> (position)];
        PairStage& second = chain[static_cast<size_t> (position + 1)];
        for (int i = 0; i < count; ++i)
        {
            const Lanes y = first.process (x[i] * gain (position, i));
            x[i] = second.process (y * gain (position + 1, i));
        }
    }
    if (position < stageCount)
    {
        PairStage& last = chain[static_cast<size_t> (position)];
        for (int i = 0; i < count; ++i)
            x[i] = last.process (x[i] * gain (position, i));
    }

    // The tone stack and the mid peak.
    for (int i = 0; i < count; ++i)
        x[i] = toneStack (x[i]) * Lanes::of (1.0 / 12.0);
    if (hasMidPeak)
        for (int i = 0; i < count; ++i)
            x[i] = midPeak.process (x[i]);

    // The push-pull power stage as TubeAmplifier runs it, the envelope in float.
    for (int i = 0; i < count; ++i)
    {
        const Lanes k = x[i];
        float kLeft, kRight;
        abs (k).toFloats (kLeft, kRight);
        // A new peak is taken at once and then decays. The product is rounded to float as in the
        // scalar model, since double here would let the lanes drift from it.
        envelope[0] = std::max (kLeft, envelope[0] * envelopeDecay);
        envelope[1] = std::max (kRight, envelope[1] * envelopeDecay);
        const Lanes env = Lanes::of (envelope[0], envelope[1]);
        const Lanes headroom = Lanes::of (1.0) + Lanes::of (0.06) * env;
        // Master 0..1 maps to a doubled gain of 0.6..6, read afresh for each sample.
        const double twoG = 2.0 * (2.7 * master[i] + 0.3);
        // The offset 2c is 0.3 * headroom, and tanhPair takes only the part above 0.3: an envelope
        // of 2 gives headroom 1.12 and 2c = 0.336, so 0.036 is passed.
        x[i] = (Lanes::of (0.22) / headroom)
               * tanhPair (Lanes::of (twoG) * headroom * k, Lanes::of (0.018) * env);
    }

    // Resonance, presence and the output high-pass.
    for (int i = 0; i < count; ++i)
        outputHighPass.process (presencePeak.process (resonancePeak.process (x[i])))
            .toFloats (outLeft[i], outRight[i]);
}

// Coefficients, curve pointers and the drive law stay, so processing can go on without a new
// prepare.
void TubeAmplifierPair::reset() noexcept
{
    for (auto& stage : chain)
    {
        stage.lowPass.reset();
        stage.highPass.reset();
        stage.shift = Lanes::of (0.0);
    }
    history.fill (Lanes::of (0.0));
    midPeak.reset();
    presencePeak.reset();
    resonancePeak.reset();
    outputHighPass.reset();
    envelope[0] = envelope[1] = 0.0f;
}

} // namespace fpAudio
