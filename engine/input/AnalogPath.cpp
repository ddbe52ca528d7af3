// The analog amplifier path: input gain and clamp, the 30 Hz input high-pass, wah and amp
// input, the amplifier models at four times the rate, the 25 Hz post-amplifier high-pass, the
// heavy voicing's filters, the cabinet and the gate gains.
#include "engine/core/Engine.h"

#include <cmath>

namespace fpAudio
{
namespace
{
constexpr int voicings = TubeAmplifier::voicings;
// Rows of the per-sample ramp table of one block.
constexpr int driveRow = 0, masterRow = 1, ampOnRow = 2, firstVoicingRow = 3;
} // namespace

void Engine::beforeMatch (Buffer& buffer, const Settings& settings, bool gateAlreadyMeasured) noexcept
{
    runStereoFrames (buffer,
                     [&] (Buffer& stereo) { beforeMatchFrame (stereo, settings, gateAlreadyMeasured); });
}

void Engine::beforeMatchFrame (Buffer& buffer, const Settings& s, bool gateAlreadyMeasured) noexcept
{
    const int n = buffer.getNumSamples();
    float* const* x = buffer.getArrayOfWritePointers();

    // 1. Gate gains, unless the caller measured them ahead of its own stages.
    if (!gateAlreadyMeasured)
        gateCapturedInput (buffer, s, false);

    // 2. Ramp targets.
    inputGain.setTarget (dbToGain (s.input));
    drive.setTarget (s.drive);
    ampOn.setTarget (s.ampOn ? 1.0f : 0.0f);
    cabOn.setTarget (s.cabOn ? 1.0f : 0.0f);
    master.setTarget (s.master);
    for (int k = 0; k < voicings; ++k)
        voicingWeight[static_cast<size_t> (k)].setTarget (k == s.amp ? 1.0f : 0.0f);

    // 3. The first block jumps; the models follow the tone controls when they change.
    const auto tone = ToneControls::of (s);
    const bool firstBlock = analogFirstBlock;
    if (firstBlock)
    {
        for (auto* r : { &inputGain, &drive, &ampOn, &cabOn, &master })
            r->finish();
        for (auto& v : voicingWeight)
            v.finish();
        analogFirstBlock = false;
    }
    if (firstBlock || tone != ampTone)
        for (auto& amp : amps)
            amp.configure (tone.bass, tone.middle, tone.treble, tone.presence, tone.resonance);
    ampTone = tone;

    // 4. Input gain, clamp to +-8 and the input high-pass.
    for (int i = 0; i < n; ++i)
    {
        const float g = inputGain.next();
        for (int c = 0; c < channels; ++c)
        {
            const float v = x[c][i];
            const float clamped = std::isfinite (v) ? std::clamp (g * v, -8.0f, 8.0f) : 0.0f;
            x[c][i] = static_cast<float> (inputHighPass[static_cast<size_t> (c)].process (clamped));
        }
    }

    // 5. Wah, then the heavy voicing's input high-pass.
    processWahOnly (buffer, s);
    processAmpInput (buffer, s);

    // 6 and 7. The amplifier models at four times the rate, then the post-amplifier high-pass.
    juce::dsp::AudioBlock<float> block (buffer);
    auto up = oversampler.processSamplesUp (block);
    runAmplifiers (up, n);
    oversampler.processSamplesDown (block);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            x[c][i] = static_cast<float> (postAmpHighPass[static_cast<size_t> (c)].process (x[c][i]));

    // 8. The heavy voicing's tube filters and level.
    processAmpVoicing (buffer, s);

    // 9. The cabinet on a copy, blended in by the cabinet-on ramp.
    Buffer cab (cabinetScratch.getArrayOfWritePointers(), channels, 0, n);
    for (int c = 0; c < channels; ++c)
        cab.copyFrom (c, 0, buffer, c, 0, n);
    if (runCabinet (cab, s))
    {
        for (int i = 0; i < n; ++i)
        {
            const float on = cabOn.next();
            for (int c = 0; c < channels; ++c)
                x[c][i] += on * (cab.getSample (c, i) - x[c][i]);
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
            cabOn.next();
    }

    // 10. The gate gains.
    applyCapturedGate (buffer);
}

void Engine::runAmplifiers (juce::dsp::AudioBlock<float>& up, int n) noexcept
{
    // Every ramp advances once per base-rate sample; the four oversampled samples of a base
    // sample share its values.
    const auto row = [this, n] (int r) { return ampRampValues.data() + static_cast<size_t> (r) * n; };
    std::array<bool, voicings> used{};
    for (int j = 0; j < n; ++j)
    {
        row (driveRow)[j] = drive.next();
        row (masterRow)[j] = master.next();
        row (ampOnRow)[j] = ampOn.next();
        for (int k = 0; k < voicings; ++k)
        {
            const float v = voicingWeight[static_cast<size_t> (k)].next();
            row (firstVoicingRow + k)[j] = v;
            used[static_cast<size_t> (k)] = used[static_cast<size_t> (k)] || v > 0.0f;
        }
    }

    const float* driveAt = row (driveRow);
    const float* masterAt = row (masterRow);
    const float* onAt = row (ampOnRow);
    const int m = oversamplingFactor * n;
    float* left = up.getChannelPointer (0);
    float* right = up.getChannelPointer (1);
    float* sumLeft = ampSum.data();
    float* sumRight = sumLeft + m;
    std::fill (sumLeft, sumLeft + 2 * m, 0.0f);

    // The drive and master of every oversampled sample.
    float* driveEach = ampScratch.data();
    float* masterEach = driveEach + m;
    float* outLeft = masterEach + m;
    float* outRight = outLeft + m;
    for (int j = 0; j < n; ++j)
        for (int i = oversamplingFactor * j; i < oversamplingFactor * (j + 1); ++i)
        {
            driveEach[i] = driveAt[j];
            masterEach[i] = masterAt[j];
        }

    // Model by model, both channels of a voicing together (the sum's order per sample is still
    // voicing 0 to 4); a model whose weight is zero on a sample does not run on it. A mono guitar
    // on both channels gives both lanes the same samples, so the channels stay identical.
    for (int k = 0; k < voicings; ++k)
    {
        if (!used[static_cast<size_t> (k)])
            continue;
        auto& model = amps[static_cast<size_t> (k)];
        const float* weight = row (firstVoicingRow + k);
        for (int j = 0; j < n;)
        {
            if (!(weight[j] > 0.0f))
            {
                ++j;
                continue;
            }
            // A run of base samples on which the model has weight.
            int end = j + 1;
            while (end < n && weight[end] > 0.0f)
                ++end;
            const int first = oversamplingFactor * j;
            const int count = oversamplingFactor * (end - j);
            model.processBlock (left + first, right + first, outLeft + first, outRight + first, count,
                                driveEach + first, masterEach + first);
            for (; j < end; ++j)
            {
                const float v = weight[j];
                for (int i = oversamplingFactor * j; i < oversamplingFactor * (j + 1); ++i)
                {
                    sumLeft[i] += v * outLeft[i];
                    sumRight[i] += v * outRight[i];
                }
            }
        }
    }

    for (int j = 0; j < n; ++j)
        for (int i = oversamplingFactor * j; i < oversamplingFactor * (j + 1); ++i)
        {
            left[i] += onAt[j] * (sumLeft[i] - left[i]);
            right[i] += onAt[j] * (sumRight[i] - right[i]);
        }
}

} // namespace fpAudio
