#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tempoTools
{

// The click track added to the output after the looper. Beats are counted in samples with the
// fraction carried from beat to beat, so onsets land on ceil(k · samplesPerBeat) however the
// blocks fall. The first beat of a bar can be accented (1800 Hz instead of 1400 Hz). A tempo
// change rescales the countdown so the position within the beat is kept.
//
// One owner, one thread (the audio thread); no allocation.
class Metronome
{
public:
    // Set by the owner when it prepares; 44100 until then.
    void setSampleRate (double newSampleRate) noexcept;

    // Adds the clicks in place to every channel of the block; each sum is clamped to ±0.98.
    // bpm is clamped to 30..300 (a non-finite tempo counts as 120), beatsPerBar to 1..16, and
    // a beatUnit other than 2, 4, 8 or 16 counts as 4. While off the buffer is left unchanged;
    // switching on, restart, or a new bar shape starts again on the bar's first beat.
    void process (juce::AudioBuffer<float>& buffer, bool on, double bpm, int beatsPerBar, int beatUnit,
                  bool accentFirst, bool restart) noexcept;

    static constexpr double accentHz = 1800.0;
    static constexpr double beatHz = 1400.0;
    static constexpr float clickLevel = 0.075f;
    static constexpr float ceiling = 0.98f;

private:
    double sampleRate = 44100.0;
    double samplesToNextBeat = 0.0;
    double samplesPerBeat = 0.0; // of the previous block; 0 before the first block that played
    double clickFrequency = beatHz;
    double phase = 0.0;
    int clickSamplesLeft = 0;
    int beatCounter = 0;
    int beatsPerBarUsed = 4;
    int beatUnitUsed = 4;
    bool wasOn = false;
};

} // namespace tempoTools
