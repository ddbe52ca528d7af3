#pragma once

#include <juce_graphics/juce_graphics.h>

// Text helpers of the hardware drawing: every caption is a sans-serif font of a point size,
// plain or bold, in one colour and box.
namespace hardware
{
inline juce::Font sansFont (float height, bool bold = false)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height,
                       bold ? juce::Font::bold : juce::Font::plain);
}

inline void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box,
                         float height, bool bold, juce::Colour colour,
                         juce::Justification justification = juce::Justification::centredLeft)
{
    g.setColour (colour);
    g.setFont (sansFont (height, bold));
    g.drawText (text, box, justification, true);
}

inline void drawFittedCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box,
                               float height, bool bold, juce::Colour colour,
                               juce::Justification justification = juce::Justification::centredLeft)
{
    g.setColour (colour);
    g.setFont (sansFont (height, bold));
    g.drawFittedText (text, box, justification, 1);
}
} // namespace hardware
