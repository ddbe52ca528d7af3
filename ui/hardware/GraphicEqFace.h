#pragma once

#include <juce_graphics/juce_graphics.h>

// The brushed-metal faceplate behind the ten graphic-EQ faders. (The faders' value text,
// graphicEQFace::gainText, lives with the editor's other value texts.)
namespace graphicEQFace
{
// The faceplate in panel coordinates. Drawing only.
void paint (juce::Graphics& g);

// The screws' discs (x, y, 10, 10): left column x = 37, right x = 1133; rows y = 358 and 701.
juce::Rectangle<float>
screwBounds (int index) noexcept; // 0 top left, 1 top right, 2 bottom left, 3 bottom right
} // namespace graphicEQFace
