#pragma once

#include <juce_graphics/juce_graphics.h>

namespace spacePedals
{
// Paints effects pedal `pedal` (0 delay, 1 chorus, 2 reverb) of the effects card: its picture
// stretched into (42 + 384 pedal, 56, 280, 406), half transparent when off, and its status
// light (lit with a glow when on, dark when off). Without a picture a plain body stands in.
void paintBody (juce::Graphics& g, int pedal, bool on, const juce::Image& image);

// The status light's centre for a pedal.
juce::Point<float> lightCentre (int pedal) noexcept;
} // namespace spacePedals
