#pragma once

#include "ui/EditorLooks.h"
#include "ui/cards/ToolCard.h"

// The looper card: the looper's state, the recorded or loop length in seconds, a progress bar,
// a hint and the Record / Play / Stop / Clear buttons, drawn by the card's own card-button look
// (so the card looks the same wherever it is shown). It reads the processor's looper atomics;
// the buttons' click handlers are the editor's, which post the looper requests.
class FretprintEditor::LooperCard : public FretprintEditor::ToolCard
{
public:
    LooperCard();
    ~LooperCard() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Re-reads the looper and updates the buttons' texts, toggles and enabling (without
    // notifications), then repaints. Without a processor the looper reads as empty.
    void refresh();

    // What the card shows for one looper reading, on a card `width` pixels wide. Lengths and
    // positions are in samples at `sampleRate`; `capacity` is the looper buffer's length.
    struct Display
    {
        juce::String stateName, seconds, hint;
        juce::Colour colour;   // of the state name and the bar's fill
        float barFill = 12.0f; // fill width in pixels (never under 12)
        juce::String recordText;
        bool recordOn = false;
        juce::Colour recordOnColour;
        bool playOn = false, playEnabled = false, stopEnabled = false, clearEnabled = false;
    };
    static Display display (int state, int length, int position, double sampleRate, int capacity, int width);

    FretprintProcessor* processor = nullptr;    // not owned; set by the editor
    FretprintEditor::CardButtonLook buttonLook; // before the buttons: it outlives them
    juce::TextButton recordButton{ "Record" }, playButton{ "Play" }, stopButton{ "Stop" },
        clearButton{ "Clear" };

private:
    Display current() const;
};
