#pragma once

#include <juce_graphics/juce_graphics.h>

// The pictures of the cabinet studio's eleven microphone types: nine embedded images, two of
// them also shown turned (the angled dynamic and the sideways ribbon).
namespace fpAudio::micArtwork
{
constexpr int imageCount = 9;

// The image of a type (types outside 0..10 are clamped); invalid when it is not embedded.
juce::Image forType (int type);
// Which of the nine images a type shows, and by how much it is turned (radians, clockwise).
int imageIndex (int type) noexcept;
float rotation (int type) noexcept;

// Draws the type's picture fitted and centred in `area`, turned about the area's centre, at
// `opacity`. Without an embedded picture a plain capsule stands in, so the placement shows.
void draw (juce::Graphics& g, int type, juce::Rectangle<float> area, float opacity);
// The drawing itself, for any image.
void drawPicture (juce::Graphics& g, const juce::Image& image, float turn, juce::Rectangle<float> area,
                  float opacity);
} // namespace fpAudio::micArtwork
