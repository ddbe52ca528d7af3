#pragma once

#include "ui/Editor.h"

#include <functional>

// The base of the editor's floating cards (tuner, looper, metronome, setup guide, account): a
// rounded frame with a title at the top left and a close box at the top right.
//
// Use: set `title` and `onClose`, override paint() and call paintFrame() first. The owner shows
// and hides the card; a click on the close box calls `onClose`, which normally hides it. The
// close box is known only once the frame has been painted, so a card that was never painted
// cannot be closed by a click.
class FretprintEditor::ToolCard : public juce::Component
{
public:
    ~ToolCard() override;

    // Calls `onClose` when the release is inside the close box and `onClose` is set.
    void mouseUp (const juce::MouseEvent& event) override;
    // Paints only the frame.
    void paint (juce::Graphics& g) override;

    // Fills and outlines the frame, draws the title and the close cross and stores `closeBox`.
    void paintFrame (juce::Graphics& g);

    juce::String title;
    std::function<void()> onClose;
    // In local coordinates; empty until the first paintFrame, then (width - 44, 8, 36, 32).
    juce::Rectangle<int> closeBox;
};
