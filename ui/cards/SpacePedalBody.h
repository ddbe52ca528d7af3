#pragma once

#include <juce_graphics/juce_graphics.h>

namespace spacePedals
{
// Paints effects pedal `pedal` (0 delay, 1 chorus, 2 reverb) of the effects card: its picture
// stretched into `bodyBounds`, faded to `bodyOpacity` when off, and its status light (lit with
// a glow when on, dark when off). Without a picture a plain body stands in.
void paintBody (juce::Graphics& g, int pedal, bool on, const juce::Image& image);

// Where a pedal's picture is drawn in the card: (42 + 384 pedal, 56, 280, 406).
juce::Rectangle<float> bodyBounds (int pedal) noexcept;

// The opacity of a pedal's picture: 1 when on; when off half, except the chorus's light face at
// 0.7, which keeps its dark lettering readable over the dark card.
float bodyOpacity (int pedal, bool on) noexcept;

// The status light's centre for a pedal.
juce::Point<float> lightCentre (int pedal) noexcept;
} // namespace spacePedals
