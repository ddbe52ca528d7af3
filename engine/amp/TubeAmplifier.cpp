/*
 * Turns a voicing number into a ready amplifier design. prepare picks the stage chain, drive law
 * and mid peak from the voicing and leaves presence and resonance flat. configure then sets those
 * two at the rate prepare stored, so prepare comes first and configure has to follow it again
 * after each new prepare.
 */
#include "engine/amp/TubeAmplifier.h"

#include <algorithm>

namespace fpAudio
{
namespace
{
// How each voicing builds its chain: the number of stages and which of the six stage circuits
// runs at each position (positions past the count are prepared but never run). Voicings 1 and
// 4 skip stage 2, the unbypassed 39k stage.
struct VoicingChain
{
    int count;
    std::array<int, ampStageCount> stageAt;
};

constexpr std::array<VoicingChain, TubeAmplifier::voicings> chains{ {
    { 2, { 0, 1, 2, 3, 4, 5 } },
    { 3, { 0, 1, 3, 2, 4, 5 } },
    { 6, { 0, 1, 2, 3, 4, 5 } },
    { 4, { 0, 1, 2, 3, 4, 5 } },
    { 5, { 0, 1, 3, 4, 5, 2 } },
} };

constexpr int heavyMidVoicing = 3;
} // namespace

void TubeAmplifier::prepare (double rate, int voicing)
{
    voicingIndex = std::clamp (voicing, 0, voicings - 1);
    sampleRate = rate;

    const auto& voicingChain = chains[static_cast<size_t> (voicingIndex)];
    stageCount = voicingChain.count;
    // At full drive the gain into the second stage is 0.614 for the heavy mid voicing and 0.428
    // for the others; at zero drive the offset still lets some signal through.
    driveLaw = voicingIndex == heavyMidVoicing ? DriveLaw{ 0.6f, 0.014f } : DriveLaw{ 0.42f, 0.008f };

    const auto& circuits = ampStageCircuits();
    for (size_t i = 0; i < chain.size(); ++i)
    {
        const auto& c = circuits[static_cast<size_t> (voicingChain.stageAt[i])];
        chain[i].prepare (rate, c.triode.plateResistor, c.triode.cathodeResistor, c.triode.cathodeBypassed,
                          c.highPassHz, c.lowPassHz);
    }

    toneStack.prepare (rate);
    outputHighPass.highpass (rate, 20.0, 0.707);
    hasMidPeak = voicingIndex == heavyMidVoicing;
    midPeak.peak (rate, 750.0, 1.15, hasMidPeak ? 5.5 : 0.0);
    presencePeak.peak (rate, 3000.0, 0.65, 0.0);
    resonancePeak.peak (rate, 100.0, 0.7, 0.0);
    // With no new peak the envelope falls to 1/e in 90 ms, which is 3969 samples at 44100 Hz.
    envelopeDecay = static_cast<float> (std::exp (-1.0 / (0.09 * rate)));
    reset();
}

void TubeAmplifier::configure (float bass, float middle, float treble, float presence,
                               float resonance) noexcept
{
    toneStack.configure (bass, middle, treble);
    // Both controls are centred on 0.5: 0 gives -5, 0.5 gives a flat 0 and 1 gives +5.
    presencePeak.peak (sampleRate, 3000.0, 0.65, 10.0 * (presence - 0.5));
    resonancePeak.peak (sampleRate, 100.0, 0.7, 10.0 * (resonance - 0.5));
}

void TubeAmplifier::reset() noexcept
{
    for (auto& s : chain)
        s.reset();
    toneStack.reset();
    midPeak.reset();
    presencePeak.reset();
    resonancePeak.reset();
    outputHighPass.reset();
    envelope = 0.0f;
}

} // namespace fpAudio
