/*
 * Turns guitar signal into the synthesizer voice in place, one sample at a time. process() works
 * out its coefficients from the settings once per block; each sample then updates the level and
 * pitch trackers, builds the mix from them and sends it through the filter and DC blocker. The
 * trackers and filters carry over between blocks, so prepare() has to set the rate before playing
 * starts.
 */
#include "engine/synth/GuitarSynth.h"

#include <algorithm>
#include <cmath>

namespace fpAudio
{
namespace
{
// The voice's amplitude for a string played at an envelope of 0.126. It puts the synthesizer at the
// loudness of the amplifier rigs for the same playing (each amp choice at its defaults through its
// cabinet); at 0.125 the voice played about 9 dB over them.
constexpr float voiceOutputLevel = 0.045f;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}
float unit (float x) noexcept
{
    // std::clamp lets a NaN through, so finiteOrZero comes first; an infinite control therefore
    // becomes 0, not 1.
    return std::clamp (finiteOrZero (x), 0.0f, 1.0f);
}
} // namespace

void GuitarSynth::prepare (double newSampleRate) noexcept
{
    // A zero, negative or non-finite rate is ignored and the last valid one stays.
    if (newSampleRate > 0.0 && std::isfinite (newSampleRate))
        sampleRate = newSampleRate;
    reset();
}

void GuitarSynth::reset() noexcept
{
    inputLowpass = follower1 = follower2 = 0.0f;
    envelope = slowEnvelope = amplitude = gate = onsetEnvelope = 0.0f;
    // subOctave only ever changes sign while playing, so starting it at 0 would leave it silent.
    square = subOctave = 1.0f;
    filter = {};
    dcPreviousInput = dcPreviousOutput = 0.0f;
    previousOnset = false;
}

void GuitarSynth::process (juce::AudioBuffer<float>& buffer, int numSamples,
                           const SynthSettings& settings) noexcept
{
    numSamples = std::min (numSamples, buffer.getNumSamples());
    const int channels = buffer.getNumChannels();
    if (numSamples <= 0 || channels == 0)
        return;

    const double fs = sampleRate;
    const double twoPi = 2.0 * juce::MathConstants<double>::pi;
    const auto coefficient = [fs] (double seconds)
    { return static_cast<float> (std::exp (-1.0 / (seconds * fs))); };

    // One-pole steps: s += (target - s) · (1 - coefficient).
    const float lowpassStep = 1.0f - coefficient (1.0 / (twoPi * 70.0));
    const float followerStep = 1.0f - coefficient (1.0 / (twoPi * 900.0));
    const float attackStep = 1.0f - coefficient (0.002);
    const float releaseStep = 1.0f - coefficient (0.04);
    const float slowStep = 1.0f - coefficient (0.06);
    const float gateStep = 1.0f - coefficient (0.01);
    // Exponential controls: attack runs from 1 ms to 120 ms (about 11 ms at 0.5), release from 20
    // ms to 1 s, and decay from 30 ms to 1.5 s.
    const float ampAttackStep =
        1.0f - coefficient (std::max (0.001 * std::pow (120.0, unit (settings.attack)), 0.0001));
    const float ampReleaseStep =
        1.0f - coefficient (std::max (0.02 * std::pow (50.0, unit (settings.release)), 0.0001));
    const float onsetDecay = coefficient (0.03 * std::pow (50.0, unit (settings.decay)));

    const double baseCutoff = 80.0 * std::pow (150.0, unit (settings.cutoff));
    // Resonance beyond 1 would give negative damping, an unstable filter: it is held to 0..1.
    const float damping = 2.0f - 1.96f * unit (settings.resonance);
    const float drive = finiteOrZero (settings.drive);
    // The 0.5 keeps the divisor tanh(driveFactor) above 0 when drive is 0.
    const float driveFactor = 20.0f * drive * drive + 0.5f;
    const float driveNorm = 1.0f / std::tanh (driveFactor);
    const float squareLevel = finiteOrZero (settings.square);
    const float subLevel = finiteOrZero (settings.sub);
    const float polyLevel = finiteOrZero (settings.poly);
    const float envDepth = 5.0f * finiteOrZero (settings.env);
    const float level = finiteOrZero (settings.level);
    // Held below half the sample rate, where the tangent that sets the filter's g would grow
    // without limit.
    const double cutoffLimit = 0.45 * fs;
    const double piOverRate = juce::MathConstants<double>::pi / fs;
    const float dcPole = static_cast<float> (1.0 - twoPi * 15.0 / fs);

    const float* left = buffer.getReadPointer (0);
    const float* right = channels > 1 ? buffer.getReadPointer (1) : nullptr;
    float* const* out = buffer.getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        // Read before out[c][i] is written, since input and output share the buffer.
        const float x = finiteOrZero (right != nullptr ? 0.5f * (left[i] + right[i]) : left[i]);

        inputLowpass += (x - inputLowpass) * lowpassStep;
        follower1 += ((x - inputLowpass) - follower1) * followerStep;
        follower2 += (follower1 - follower2) * followerStep;

        const float magnitude = std::abs (x);
        envelope += (magnitude - envelope) * (x * x > envelope * envelope ? attackStep : releaseStep);
        slowEnvelope += (envelope - slowEnvelope) * slowStep;
        gate += ((envelope > 0.0015f ? 1.0f : 0.0f) - gate) * gateStep;

        const float threshold = 0.15f * envelope;
        if (follower2 > threshold)
        {
            // Flips only on the upward switch, once per string cycle, so a 110 Hz string gives a
            // 55 Hz square. Between the two thresholds square keeps its value.
            if (square < 0.0f)
                subOctave = -subOctave;
            square = 1.0f;
        }
        else if (follower2 < -threshold)
        {
            square = -1.0f;
        }

        const bool onset = envelope > 1.8f * slowEnvelope && envelope > 0.003f;
        // Only the step into an onset restarts the envelope, so it can decay while the condition
        // still holds.
        if (onset && !previousOnset)
            onsetEnvelope = 1.0f;
        previousOnset = onset;
        onsetEnvelope *= onsetDecay;

        // (env / 0.126)^0.25 as two square roots, at the voice's output level.
        const float target =
            std::sqrt (std::sqrt (std::max (envelope, 1.0e-5f) / 0.126f)) * gate * voiceOutputLevel;
        amplitude += (target - amplitude) * (target > amplitude ? ampAttackStep : ampReleaseStep);

        // Dividing by the envelope keeps the distortion alike for soft and loud playing; the 0.001
        // floor avoids dividing by 0 in silence.
        const float poly = std::tanh (driveFactor * x / std::max (envelope, 0.001f)) * driveNorm;
        const float mix = amplitude * (squareLevel * square + subLevel * subOctave + polyLevel * poly);

        // envDepth counts octaves: with env at 1, a 200 Hz base cutoff opens to nearly 6400 Hz at
        // an onset and falls back.
        const double cutoff = std::min (baseCutoff * std::exp2 (envDepth * onsetEnvelope), cutoffLimit);
        const float g = static_cast<float> (std::tan (piOverRate * cutoff));
        const float low = filter.lowpass (2.0f * mix, g, damping);

        const float y = low - dcPreviousInput + dcPole * dcPreviousOutput;
        dcPreviousInput = low;
        dcPreviousOutput = y;

        const float sample = y * level;
        for (int c = 0; c < channels; ++c)
            out[c][i] = sample;
    }
}
} // namespace fpAudio
