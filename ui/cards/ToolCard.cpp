/*
 * Draws the frame shared by the floating cards and turns a mouse release on the cross into a call
 * of onClose. paintFrame() records the cross's area in closeBox and mouseUp() tests against it, so
 * the click area follows what was last painted.
 */
#include "ui/cards/ToolCard.h"

#include "ui/Palette.h"

#include <algorithm>

FretprintEditor::ToolCard::~ToolCard() = default;

void FretprintEditor::ToolCard::mouseUp (const juce::MouseEvent& event)
{
    if (closeBox.contains (event.getPosition()) && onClose)
        onClose();
}

void FretprintEditor::ToolCard::paint (juce::Graphics& g)
{
    paintFrame (g);
}

void FretprintEditor::ToolCard::paintFrame (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // The inset of one pixel keeps the outline, which is centred on the frame's edge, inside the
    // component.
    const juce::Rectangle<float> frame (static_cast<float> (bounds.getX() + 1),
                                        static_cast<float> (bounds.getY() + 1),
                                        static_cast<float> (std::max (bounds.getWidth() - 2, 0)),
                                        static_cast<float> (std::max (bounds.getHeight() - 2, 0)));
    g.setColour (palette::panel);
    g.fillRoundedRectangle (frame, 16.0f);
    g.setColour (palette::line);
    g.drawRoundedRectangle (frame, 16.0f, 1.0f);

    g.setColour (palette::accent);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<int> (20, 14, 200, 20), juce::Justification::centredLeft, true);

    // Recomputed on each paint, so it follows a changed width: a card 320 wide has its box from x
    // = 276 to 312.
    closeBox = { getWidth() - 44, 8, 36, 32 };
    const auto cross = juce::Rectangle<float> (12.0f, 12.0f).withCentre (closeBox.toFloat().getCentre());
    g.setColour (palette::muted);
    g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 2.0f);
    g.drawLine ({ cross.getBottomLeft(), cross.getTopRight() }, 2.0f);
}
