#pragma once

#include <juce_graphics/juce_graphics.h>

// The brushed-metal faceplate behind the ten graphic-EQ faders. (The faders' value text,
// graphicEQFace::gainText, lives with the editor's other value texts.)
namespace graphicEQFace
{
// The faceplate's colours: the plate's gradient from its top to its bottom, the lettering printed
// on it and the faders' value text.
namespace colours
{
inline const juce::Colour plateTop{ 0xffdfe4e2 };
inline const juce::Colour plateBottom{ 0xffb2bcb9 };
inline const juce::Colour lettering{ 0xff22332f };
inline const juce::Colour valueText{ 0xff253931 };
} // namespace colours

// The faceplate in panel coordinates. Drawing only.
void paint (juce::Graphics& g);

// The screws' discs (x, y, 10, 10): left column x = 37, right x = 1133; rows y = 358 and 701.
juce::Rectangle<float>
screwBounds (int index) noexcept; // 0 top left, 1 top right, 2 bottom left, 3 bottom right
} // namespace graphicEQFace
