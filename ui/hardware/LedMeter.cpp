/*
 * Turns a linear peak level into a count of lit segments and a dB text, and paints both in a
 * vertical meter. Both results go through one dB conversion with a floor of -60, while the red
 * clip colour is decided on the raw level. Nothing is kept between calls.
 */
#include "ui/hardware/LedMeter.h"

#include "ui/Palette.h"
#include "ui/hardware/DrawingText.h"

#include <cmath>

namespace hardware
{
namespace
{
// The level in dB, at least -60; -60 for a level that is not above 0 (or not a number).
float meterDb (float level) noexcept
{
    if (!(level > 0.0f) || !std::isfinite (level))
        return level > 0.0f ? 0.0f : -60.0f; // +inf reads as full scale
    return std::max (20.0f * std::log10 (level), -60.0f);
}
} // namespace

int litSegments (float level) noexcept
{
    if (!(level > 0.0f))
        return 0;
    // A level of 0.5 is about -6.02 dB, so the fraction is 53.98 / 60 = 0.90 and nine segments
    // light; levels above 1 clamp to ten.
    const float fraction = juce::jlimit (0.0f, 1.0f, (meterDb (level) + 60.0f) / 60.0f);
    return (int) std::lround (ledSegments * fraction);
}

juce::String meterReadout (float level)
{
    return juce::String ((int) std::lround (meterDb (level))) + " dB";
}

juce::Rectangle<float> ledSegment (juce::Rectangle<float> area, int i) noexcept
{
    // The caption takes 22 pixels above the stack and the readout 24 below; nine gaps of 4 take 36
    // more. A height of 246 gives s = 200 and f = 16.4, which puts the top of segment 9 at 22.
    const float s = std::max (area.getHeight() - 46.0f, 0.0f);
    const float f = (s - 36.0f) / 10.0f;
    const float base = area.getY() + 22.0f + s;
    return { area.getX(), base - (float) (i + 1) * f - 4.0f * (float) i, area.getWidth(),
             std::max (f, 0.0f) };
}

void drawLedMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption, float level)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    drawCaption (g, caption, { x, y, w, 16.0f }, 11.0f, true, palette::muted, juce::Justification::centred);

    const int lit = litSegments (level);
    const bool clipping = level >= 0.99f;
    for (int i = 0; i < ledSegments; ++i)
    {
        juce::Colour colour = palette::line;
        if (i < lit)
            colour = (i >= 8 && clipping) ? palette::red : palette::accent;
        g.setColour (colour);
        g.fillRoundedRectangle (ledSegment (area, i), 3.0f);
    }

    drawCaption (g, meterReadout (level), { x, y + h - 18.0f, w, 16.0f }, 11.0f, false, palette::muted,
                 juce::Justification::centred);
}
} // namespace hardware
