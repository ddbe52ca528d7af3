#pragma once

#include "ui/cards/ToolCard.h"

// The tuner card: the nearest note's name and octave, the frequency, a meter of -50..+50 cents
// with a needle, and a verdict (in tune, flat or sharp). The editor's poll writes `frequency`,
// `cents` and `note` (through a Tracker) and repaints the card.
class FretprintEditor::TunerCard : public FretprintEditor::ToolCard
{
public:
    void paint (juce::Graphics& g) override;

    float frequency = 0.0f; // detected pitch in Hz
    float cents = 0.0f;     // offset from the nearest note, -50..+50
    int note = -1;          // nearest MIDI note; negative: no pitch

    // Everything the card shows for one reading, on a card `width` pixels wide.
    struct Display
    {
        bool pitch = false;  // a note is shown
        bool inTune = false; // a note within 5 cents
        juce::Colour colour; // the indicator colour of the needle and verdict
        juce::String name;   // "C".."B", or "--"
        juce::String octave; // empty without a pitch
        juce::String detail; // "440.0 Hz" or "Play a single string"
        juce::String verdict;
        float needleX = 0.0f; // the needle's centre; meaningful with a pitch
    };
    static Display display (int note, float cents, float frequency, int width);

    // Turns successive pitch detections into the card's reading: a detected note is smoothed
    // with the previous one when within half a semitone, and the last note is held through up
    // to 8 consecutive misses; the 9th clears it.
    class Tracker
    {
    public:
        static constexpr int heldMisses = 8;

        // One detection: a frequency in Hz (0 for none) and its confidence 0..1. A reading
        // counts when the frequency is positive and finite and the confidence above 0.6.
        void update (float detectedFrequency, float confidence) noexcept;
        // Runs the pitch detector over the samples at the rate and updates with its answer; a
        // rate that is not positive (no audio device yet) counts as a miss.
        void detect (const float* samples, int count, double sampleRate);
        // Writes note, cents and frequency of the current reading into the card.
        void show (TunerCard& card) const noexcept;

        float smoothedNote() const noexcept { return midiNote; } // -1 when none
        int misses() const noexcept { return missCount; }

    private:
        float midiNote = -1.0f;
        int missCount = 0;
    };
};
