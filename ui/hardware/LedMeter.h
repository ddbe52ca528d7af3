#pragma once

#include <juce_graphics/juce_graphics.h>

// The ten-segment LED level meters ("INPUT", "OUTPUT") of every workspace.
namespace hardware
{
constexpr int ledSegments = 10;

// The number of lit segments for a peak level (linear): the level's dB above -60 spread over
// ten segments, 0 when the level is not above 0.
int litSegments (float level) noexcept;

// The readout: the rounded dB value (-60 when the level is not above 0) and " dB".
juce::String meterReadout (float level);

// Segment i (0..9, from the bottom) of a meter drawn in `area`.
juce::Rectangle<float> ledSegment (juce::Rectangle<float> area, int i) noexcept;

// The meter: caption, ten segments, readout. Drawing only.
void drawLedMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption, float level);
} // namespace hardware
