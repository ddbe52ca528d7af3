#pragma once

#include "engine/core/Settings.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace fpAudio
{

// A monophonic synthesizer voice played by the guitar. The string's fundamental, isolated by a
// 70 Hz high-pass and two 900 Hz low-passes, drives a square wave (hysteresis of 15 % of the
// envelope) and a square an octave below; a driven copy of the input (the poly part) joins them.
// An envelope follower sets the level, each new note opens a resonant low-pass, and a 15 Hz
// DC blocker finishes the voice.
//
// prepare() and reset() clear the state; process() allocates nothing. Non-finite input samples
// and controls are taken as 0 so they never reach the state.
class GuitarSynth
{
public:
    // Two-state trapezoidal state-variable filter (low-pass output).
    struct Svf
    {
        float s1 = 0.0f;
        float s2 = 0.0f;

        // g = tan(pi fc / fs), k = damping (2 = no resonance, small = strong resonance).
        float lowpass (float input, float g, float k) noexcept
        {
            const float h = 1.0f / (1.0f + g * (g + k));
            const float v3 = input - s2;
            const float band = h * s1 + g * h * v3;
            const float low = s2 + g * h * s1 + g * g * h * v3;
            s1 = 2.0f * band - s1;
            s2 = 2.0f * low - s2;
            return low;
        }
    };

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // Replaces every channel of the first numSamples with the voice. The input is the left
    // channel, or the mean of the first two channels of a stereo buffer.
    void process (juce::AudioBuffer<float>& buffer, int numSamples, const SynthSettings& settings) noexcept;

private:
    double sampleRate = 44100.0;
    float inputLowpass = 0.0f;
    float follower1 = 0.0f;
    float follower2 = 0.0f;
    float envelope = 0.0f;
    float slowEnvelope = 0.0f;
    float amplitude = 0.0f;
    float gate = 0.0f;
    float onsetEnvelope = 0.0f;
    float square = 1.0f;
    float subOctave = 1.0f;
    Svf filter;
    float dcPreviousInput = 0.0f;
    float dcPreviousOutput = 0.0f;
    bool previousOnset = false;
};

} // namespace fpAudio
