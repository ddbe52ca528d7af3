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
    for (size_t c = 0; c < twoConductance.size(); ++c)
        twoConductance[c] = Lanes::of (2.0 * design.toneStack.g[c]);
    presencePeak.design (design.presencePeak);
    resonancePeak.design (design.resonancePeak);
}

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
