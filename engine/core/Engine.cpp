#include "engine/core/Engine.h"

#include <cmath>
#include <limits>

namespace fpAudio
{
namespace
{
// Sizes a buffer to channels x samples, reallocating only when its size changed, and clears it.
void sizeAndClear (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    if (buffer.getNumChannels() != numChannels || buffer.getNumSamples() != numSamples)
        buffer.setSize (numChannels, numSamples, false, false, false);
    buffer.clear();
}

int ringLength (double sampleRate, double seconds)
{
    return static_cast<int> (std::floor (seconds * sampleRate)) + 8;
}
} // namespace

Engine::Engine()
    : oversampler (channels, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true)
{
}

Engine::~Engine() = default;

std::vector<Ramp*> Engine::allRamps()
{
    std::vector<Ramp*> r{ &inputGain,      &wahPosition,    &wahMix,     &ampInputCorner, &tubeVoicing,
                          &ampLevel,       &pedalLevelGain, &pedalTone,  &pedalTight,     &compressAmount,
                          &compressAttack, &drive,          &master,     &ampOn,          &shapingMaster,
                          &cabOn,          &delayTime,      &delayMix,   &delayFeedback,  &delayTone,
                          &doubler,        &chorusMix,      &chorusRate, &chorusDepth,    &reverbMix,
                          &preDelay,       &outputGain };
    for (auto& v : voicingWeight)
        r.push_back (&v);
    for (auto& g : postEqGain)
        r.push_back (&g);
    for (auto& g : graphicEqGain)
        r.push_back (&g);
    return r;
}

void Engine::prepare (double sampleRate, int blockSize)
{
    blockSize = std::max (1, blockSize);

    // 1. DI-tone memo, fade and gate channels.
    lastDiFitTone = 0;
    fadeCountdown = 0;
    playedSincePrepare = false;
    for (auto& g : gate)
        g = GateChannel{ 0.0f, 0.0f, false, 0 };
    gateDecay = static_cast<float> (std::exp (-1.0 / (0.045 * sampleRate)));
    gateAttack = static_cast<float> (std::exp (-1.0 / (0.0015 * sampleRate)));
    gateRelease = static_cast<float> (std::exp (-1.0 / (0.12 * sampleRate)));
    gateHold = static_cast<int> (std::floor (0.04 * sampleRate));
    octave.prepare (sampleRate, blockSize);

    // 2. Rate and oversampler.
    rate = sampleRate;
    maxBlock = blockSize;
    if (oversamplerBlock != blockSize) // its buffers are kept while the block size stays
    {
        oversampler.initProcessing (static_cast<size_t> (blockSize));
        oversamplerBlock = blockSize;
    }
    oversampler.reset();

    // 3. The microphone grid for this rate, shared with every engine at the same rate, and the
    // cabinet stage: the microphone cabinet and the five cabinet convolutions (step 10).
    cabinet.prepare (sampleRate, blockSize, originalMicGrid (sampleRate));

    // 4. Scratch buffers of one block.
    sizeAndClear (cabinetScratch, channels, blockSize);
    sizeAndClear (cabinetScratch2, channels, blockSize);
    sizeAndClear (stereoWork, channels, blockSize);
    ampRampValues.assign (static_cast<size_t> (blockSize) * (3 + TubeAmplifier::voicings), 0.0f);
    ampSum.assign (static_cast<size_t> (blockSize) * oversamplingFactor * channels, 0.0f);
    ampScratch.assign (static_cast<size_t> (blockSize) * oversamplingFactor * 4, 0.0f);

    // 5. Compressor.
    compressor.prepare (
        { sampleRate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (channels) });
    compressor.reset();
    compressor.setRatio (4.0f);
    compressor.setRelease (120.0f);

    // 6 and 7. Ramp lengths and starting values.
    rampLength = static_cast<int> (std::floor (0.04 * sampleRate));
    for (auto* r : allRamps())
        r->setLength (rampLength);
    inputGain.setCurrentAndTarget (1.0f);
    outputGain.setCurrentAndTarget (dbToGain (-9.0f));
    drive.setCurrentAndTarget (0.65f);
    ampOn.setCurrentAndTarget (1.0f);
    cabOn.setCurrentAndTarget (1.0f);
    delayTime.setCurrentAndTarget (static_cast<float> (0.3 * sampleRate));
    delayMix.setCurrentAndTarget (0.12f);
    delayFeedback.setCurrentAndTarget (0.28f);
    delayTone.setCurrentAndTarget (0.75f);
    chorusRate.setCurrentAndTarget (1.2f);
    chorusDepth.setCurrentAndTarget (0.5f);
    wahPosition.setCurrentAndTarget (0.5f);
    pedalLevelGain.setCurrentAndTarget (1.0f);
    pedalTone.setCurrentAndTarget (0.5f);
    pedalTight.setCurrentAndTarget (0.5f);
    compressAmount.setCurrentAndTarget (0.5f);
    compressAttack.setCurrentAndTarget (10.0f);
    ampInputCorner.setCurrentAndTarget (30.0f);
    tubeVoicing.setCurrentAndTarget (1.0f);
    ampLevel.setCurrentAndTarget (1.0f);
    shapingMaster.setCurrentAndTarget (1.0f);

    // 8. Filters: pass-through with cleared state, then the fixed designs.
    resetFilters();
    for (int c = 0; c < channels; ++c)
    {
        inputHighPass[c].highpass (sampleRate, 30.0, 0.707);
        postAmpHighPass[c].highpass (sampleRate, 25.0, 0.707);
        ampInputHighPass[c].highpass (sampleRate, 30.0, 0.707);
        voicingLow[c].peak (sampleRate, 120.0, 0.75, 1.5);
        voicingHigh[c].peak (sampleRate, 900.0, 0.8, 2.0);
    }

    // 9. The ten amplifier models at the oversampled rate.
    for (int v = 0; v < TubeAmplifier::voicings; ++v)
        amps[static_cast<size_t> (v)].prepare (oversamplingFactor * sampleRate, v);

    // 10. The five cabinet impulse responses were loaded with the cabinet stage in step 3.

    // 11. First-block flags.
    analogFirstBlock = true;
    reverbFirstBlock = true;
    shapingValid = false;

    // 12. Gains, loop states, gate and rings.
    for (auto& row : matchGain)
        row.fill (0.0f);
    for (auto& row : matchDesigned)
        row.fill (0.0f);
    delayLowpass.fill (0.0f);
    delayToneMemo = -1.0f;
    sizeAndClear (gateGains, channels, blockSize);
    sizeAndClear (delayRing, channels, ringLength (sampleRate, 2.1));
    sizeAndClear (doublerRing, channels, ringLength (sampleRate, 0.06));
    sizeAndClear (chorusRing, channels, ringLength (sampleRate, 0.08));
    sizeAndClear (reverbInput, channels, blockSize);
    sizeAndClear (preDelayRing, channels, ringLength (sampleRate, 0.21));
    chorusWrite = doublerWrite = delayWrite = preDelayWrite = 0;
    doublerPhase = chorusPhase = 0.0;

    // 13. Reverb.
    if (reverbRate != sampleRate) // its delay lines are kept while the rate stays
    {
        reverb.setSampleRate (sampleRate);
        reverbRate = sampleRate;
    }
    reverb.reset();
}

void Engine::resetFilters()
{
    const auto passAll = [] (auto& rows)
    {
        for (auto& row : rows)
            for (auto& b : row)
                b = Biquad{};
    };
    const auto pass = [] (auto& row)
    {
        for (auto& b : row)
            b = Biquad{};
    };
    pass (pedalLowPeak);
    pass (pedalHighPeak);
    pass (pedalTightHighPass);
    pass (reverbTone);
    pass (wahPeak);
    pass (cleanLowpass);
    for (auto& b : postEq)
        b.clear();
    for (auto& b : graphicEq)
        b.clear();
    for (auto& b : matchBank)
        b.clear();
    passAll (shaping);
    // The user EQ ramps keep their targets: mark every band for a design on the first block.
    postEqDesigned.fill (std::numeric_limits<float>::quiet_NaN());
    graphicEqDesigned.fill (std::numeric_limits<float>::quiet_NaN());
}

void Engine::beginRecordedDiTone (const Settings& s) noexcept
{
    if (s.diFitTone == lastDiFitTone)
        return;
    lastDiFitTone = s.diFitTone;

    // 1. Effect tails.
    delayRing.clear();
    doublerRing.clear();
    chorusRing.clear();
    preDelayRing.clear();
    delayLowpass.fill (0.0f);
    reverb.reset();
    for (auto& peak : reverbTone)
        peak.reset();

    // 2. First-block flags.
    analogFirstBlock = true;
    reverbFirstBlock = true;
    shapingValid = false;

    // 3. The user EQs start clean on the block's gains.
    const std::array<float, postEQ::numBands> post{ s.eq90, s.eq250, s.eq750, s.eq2200, s.eq6500 };
    const std::array<float, graphicEQ::numBands> graphic{ s.gEq31,   s.gEq62,   s.gEq125,  s.gEq250,
                                                          s.gEq500,  s.gEq1000, s.gEq2000, s.gEq4000,
                                                          s.gEq8000, s.gEq16000 };
    for (auto& b : postEq)
        b.reset();
    for (auto& b : graphicEq)
        b.reset();
    for (size_t b = 0; b < post.size(); ++b)
        postEqGain[b].setCurrentAndTarget (post[b]);
    for (size_t b = 0; b < graphic.size(); ++b)
        graphicEqGain[b].setCurrentAndTarget (graphic[b]);

    // 4. Output level at once.
    const float c = std::clamp (s.ceilingTrim, -30.0f, 0.0f);
    outputGain.setCurrentAndTarget (dbToGain (s.output + s.toneLevelTrim - c));

    // 5. After sound has been played: 50 ms of silence, then a 70 ms fade-in (see outputStage),
    // so the cleared tails and the new tone do not click. A fresh engine has nothing to cut off,
    // so the first tone after prepare plays from its first sample: offline renders and bounces
    // stay aligned with their input (the silence is not latency the processor reports).
    fadeCountdown = playedSincePrepare ? static_cast<int> (std::floor (0.12 * rate)) : 0;
}

int Engine::latencySamples() const noexcept
{
    return static_cast<int> (oversampler.getLatencyInSamples());
}

void Engine::processCabinetOnly (Buffer& buffer, const Settings& settings) noexcept
{
    if (maxBlock <= 0)
        return;
    juce::ScopedNoDenormals noDenormals;
    cabinet.process (buffer, settings.cab, settings.mic);
}

void Engine::processCabinetOnly (Buffer& buffer, int cabinetChoice) noexcept
{
    if (maxBlock <= 0)
        return;
    juce::ScopedNoDenormals noDenormals;
    cabinet.processPlain (buffer, cabinetChoice);
}

bool Engine::runCabinet (Buffer& buffer, const Settings& settings) noexcept
{
    processCabinetOnly (buffer, settings);
    return maxBlock > 0;
}

const std::vector<RoomImpulse>& roomImpulses()
{
    static const std::vector<RoomImpulse> none;
    return none;
}

} // namespace fpAudio
