#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace svTools
{

// Shifts one or two channels by a whole number of semitones with two read taps on a delay
// ring. Each tap sweeps its delay at the rate 1 - ratio under a sin² window of one grain; the
// taps run half a grain apart so their windows sum to one. When a tap restarts, it searches
// the recent input for the delay whose waveform best matches what the other tap is reading,
// which keeps the crossfade between grains in phase.
//
// prepare() allocates; reset() and process() do not and are audio-thread safe.
class PitchShifter
{
public:
    PitchShifter() = default;

    // Sizes the rings and search buffers for the rate and clears every state.
    void prepare (double sampleRate);

    // Clears the rings and puts both taps back to their starting phases (no allocation).
    void reset() noexcept;

    // Shifts the first numSamples of the buffer's first two channels in place. semitones is
    // clamped to -12..12 (the ring is sized for ratios up to 2); a non-finite value counts as 0.
    // Non-finite input samples enter the ring as 0.
    void process (juce::AudioBuffer<float>& buffer, int numSamples, float semitones) noexcept;

    // The delay a tap starts a grain with (before its alignment offset) at a shift: the
    // latency of the shifter at 0 semitones.
    float baseDelay (float semitones) const noexcept;

private:
    struct Tap
    {
        int phase = 0;
        float delay = 0.0f;
        int offset = 0;
    };

    float baseDelayAt (float shiftRatio) const noexcept;
    void restartDelays (float base) noexcept;
    int alignmentOffset (float otherDelay, float base) noexcept;
    float readRing (const float* ring, float delay) const noexcept;

    int grain = 256;
    int match = 64;
    int search = 64;
    int ringLength = 0;
    int mask = 0;
    int writeIndex = 0;
    float ratio = 0.0f;
    Tap tapA, tapB;

    std::vector<float> left, right;
    std::vector<float> window;    // sin²(pi n / grain), n = 0..grain-1
    std::vector<float> reference; // the other tap's recent samples during a search
    std::vector<float> span;      // the searched stretch of the ring: even, then odd samples
    std::vector<float> crossSums; // per candidate offset
    std::vector<float> powerSums;
};

} // namespace svTools
