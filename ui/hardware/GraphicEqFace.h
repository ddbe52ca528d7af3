#pragma once

#include <juce_graphics/juce_graphics.h>

// The brushed-metal faceplate behind the ten graphic-EQ faders, and the faders' value text.
namespace graphicEQFace
{
// A fader's value text: "+" for a value above 0, the value with one decimal and " dB"; a value
// whose magnitude is below 0.05 counts as 0.
juce::String gainText (double value);

// The faceplate in panel coordinates. Drawing only.
void paint (juce::Graphics& g);

// The screws' discs (x, y, 10, 10): left column x = 37, right x = 1133; rows y = 358 and 701.
juce::Rectangle<float>
screwBounds (int index) noexcept; // 0 top left, 1 top right, 2 bottom left, 3 bottom right
} // namespace graphicEQFace
