/*
 * Draws one effects pedal and its status light, with the whole geometry derived from the pedal's
 * index. bodyBounds() and lightCentre() share leftEdge() and the size constants, so the light
 * moves with the picture. paintBody() draws the picture or the plain body at the opacity from
 * bodyOpacity(), then the light on top without that fade.
 */
#include "ui/cards/SpacePedalBody.h"

#include "ui/Palette.h"

namespace spacePedals
{
namespace
{
constexpr float bodyTop = 56.0f, bodyWidth = 280.0f, bodyHeight = 406.0f;

float leftEdge (int pedal) noexcept
{
    // Bodies are 280 wide with gaps of 104, so the left edges are 42, 426 and 810.
    return 42.0f + 384.0f * static_cast<float> (pedal);
}
} // namespace

juce::Rectangle<float> bodyBounds (int pedal) noexcept
{
    return { leftEdge (pedal), bodyTop, bodyWidth, bodyHeight };
}

float bodyOpacity (int pedal, bool on) noexcept
{
    if (on)
        return 1.0f;
    return pedal == 1 ? 0.7f : 0.5f;
}

juce::Point<float> lightCentre (int pedal) noexcept
{
    // The height is a fraction of the body's: the delay's light sits at 56 + 406 * 0.07, about
    // 84.4, and centred across the body.
    const float r = pedal == 0 ? 0.07f : (pedal == 1 ? 0.075f : 0.1f);
    return { leftEdge (pedal) + 140.0f, bodyTop + bodyHeight * r };
}

void paintBody (juce::Graphics& g, int pedal, bool on, const juce::Image& image)
{
    const juce::Graphics::ScopedSaveState save (g);
    const auto body = bodyBounds (pedal);
    const float opacity = bodyOpacity (pedal, on);

    g.setOpacity (opacity);
    if (image.isValid())
    {
        g.drawImage (image, body, juce::RectanglePlacement::stretchToFit);
    }
    else
    {
        // The chorus carries dark lettering, so its stand-in body is light.
        const juce::Colour fill = pedal == 1 ? juce::Colour (0xffb9c6c4) : palette::raised;
        // setColour() replaces the opacity set above, so the fade must be part of the colour
        // itself.
        g.setColour (fill.withMultipliedAlpha (opacity));
        g.fillRoundedRectangle (body, 14.0f);
        g.setColour (palette::line.withMultipliedAlpha (opacity));
        g.drawRoundedRectangle (body, 14.0f, 1.0f);
    }
    g.setOpacity (1.0f);

    const auto c = lightCentre (pedal);
    const bool reverb = pedal == 2;
    if (on)
    {
        const juce::Colour light (reverb ? 0xff438dff : 0xffff4936);
        // The radial gradient ends 16 pixels out, the radius of the ellipse, so the glow has no
        // visible rim.
        g.setGradientFill (juce::ColourGradient (light.withAlpha (0.6f), c.x, c.y,
                                                 juce::Colours::transparentBlack, c.x + 16.0f, c.y, true));
        g.fillEllipse (c.x - 16.0f, c.y - 16.0f, 32.0f, 32.0f);
        g.setColour (light);
        g.fillEllipse (c.x - 3.4f, c.y - 3.4f, 6.8f, 6.8f);
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        g.fillEllipse (c.x - 1.6f, c.y - 2.0f, 2.6f, 2.6f);
    }
    else
    {
        g.setColour (juce::Colour (reverb ? 0xff13223b : 0xff3c1b1b));
        g.fillEllipse (c.x - 3.5f, c.y - 3.5f, 7.0f, 7.0f);
    }
}
} // namespace spacePedals
