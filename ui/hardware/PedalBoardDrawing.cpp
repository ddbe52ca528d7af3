/*
 * Paints the pedal board slot by slot from a plain view structure. Each slot gets a panel, then
 * either a picture with its shadow, knob texts and lamp or a hint that it is empty, and last its
 * status line. Horizontal positions start from the slot's left edge, while vertical ones are fixed
 * board coordinates. The drawn picture width also sets the shadow, the image bounds and the lamp
 * size, so these scale together.
 */
#include "ui/hardware/PedalBoardDrawing.h"

#include "ui/LookDrawing.h"
#include "ui/Palette.h"
#include "ui/hardware/DrawingText.h"
#include "ui/hardware/HardwareGeometry.h"

namespace hardware
{
namespace
{
juce::Rectangle<float> disc (juce::Point<float> centre, float radius)
{
    return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
}

void drawSlot (juce::Graphics& g, int slot, const PedalSlotView& view)
{
    const int x0 = pedalVisuals::slotPitch * slot;
    g.setColour (palette::panel);
    g.fillRoundedRectangle ((float) x0 + 24.0f, 334.0f, 274.0f, 374.0f, 12.0f);
    // The half-pixel inset centres the 1-pixel outline on whole pixels, just inside the filled
    // panel.
    g.setColour (palette::line);
    g.drawRoundedRectangle ((float) x0 + 24.5f, 334.5f, 273.0f, 373.0f, 12.0f, 1.0f);

    if (view.type > 0)
    {
        const int p = pedalVisuals::pictureIndex (view.type);
        const int w = pedalVisuals::drawnWidth (view.picture);
        const auto bounds = pedalVisuals::imageBounds (slot, w);

        juce::Path shadowShape;
        // The shadow is a plain rectangle, not the picture's outline, and goes down first so that
        // the picture covers its middle. A width of 200 gives a shape from x0 + 72 that is 188
        // wide; the max keeps very narrow pictures from giving a negative width.
        shadowShape.addRectangle ((float) (x0 + 172 - w / 2), 396.0f, (float) std::max (w - 12, 0), 230.0f);
        juce::DropShadow (juce::Colours::black.withAlpha (0.5f), 9, { 3, 5 }).drawForPath (g, shadowShape);
        if (view.picture.isValid())
        {
            g.setOpacity (view.on ? 1.0f : 0.5f);
            g.drawImage (view.picture, bounds.toFloat(), juce::RectanglePlacement::stretchToFit);
            // Opacity is state of the graphics context, so the dimming of a bypassed pedal is
            // undone right after its picture.
            g.setOpacity (1.0f);
        }

        const int n = (int) view.knobs.size();
        if (n > 0)
        {
            // The knobs share 250 pixels evenly: four knobs give columns of 62.5 starting at x0 +
            // 36, 98.5, 161 and 223.5. The check on n above keeps this from dividing by zero.
            const float c = 250.0f / (float) n;
            for (int k = 0; k < n; ++k)
            {
                const float column = (float) x0 + 36.0f + c * (float) k;
                drawCaption (g, view.knobs[(size_t) k].label, { column, 636.0f, c, 15.0f }, 9.0f, false,
                             palette::muted, juce::Justification::centred);
                drawCaption (g, view.knobs[(size_t) k].value, { column, 651.0f, c, 15.0f }, 11.0f, false,
                             palette::text, juce::Justification::centred);
            }
        }
        // Drawn after the picture so that it lies on top, and drawn even when the picture is
        // invalid.
        drawStatusLamp (g, pedalVisuals::lampCentre (slot, p, w), 0.034f * (float) w, view.on);
    }
    else
    {
        drawCaption (g, "EMPTY SLOT", { (float) x0 + 78.0f, 470.0f, 190.0f, 30.0f }, 18.0f, false,
                     palette::muted, juce::Justification::centred);
        drawCaption (g, "Choose a pedal above", { (float) x0 + 62.0f, 504.0f, 220.0f, 22.0f }, 12.0f, false,
                     palette::muted, juce::Justification::centred);
    }

    drawCaption (g, slotStatus (slot, view.type, view.on), { (float) x0 + 75.0f, 675.0f, 170.0f, 22.0f },
                 12.0f, false, view.type > 0 && view.on ? palette::accent : palette::muted,
                 juce::Justification::centred);
}
} // namespace

juce::String slotStatus (int slot, int type, bool on)
{
    // Slots count from 0 in code and from 1 on screen: slot 0 with a bypassed pedal reads "1 /
    // Bypassed". An empty slot ignores its on flag.
    return juce::String (slot + 1) + " / " + (type <= 0 ? "Empty" : (on ? "On" : "Bypassed"));
}

void drawPedal (juce::Graphics& g)
{
    drawCaption (g, "Pedalboard", { 40.0f, 155.0f, 950.0f, 36.0f }, 26.0f, false, palette::text);
}

void drawPedalBoard (juce::Graphics& g, const PedalBoardView& view)
{
    for (size_t s = 0; s < view.slots.size(); ++s)
        drawSlot (g, (int) s, view.slots[s]);
}

void drawStatusLamp (juce::Graphics& g, juce::Point<float> centre, float u, bool on)
{
    // Written as a negation so that NaN is refused along with zero and negative units.
    if (!(u > 0.0f))
        return;
    if (on)
    {
        // A radial gradient whose second point lies on the rim of the glow, 4.5 units out, where
        // the alpha reaches 0 and the disc ends without a visible edge.
        juce::ColourGradient glow (juce::Colour (0xffffa52b).withAlpha (0.48f), centre,
                                   juce::Colour (0xffff7a08).withAlpha (0.0f),
                                   centre.translated (4.5f * u, 0.0f), true);
        glow.addColour (0.23, juce::Colour (0xffffae35).withAlpha (0.32f));
        glow.addColour (0.5, juce::Colour (0xffff8b15).withAlpha (0.12f));
        glow.addColour (0.78, juce::Colour (0xffff7a08).withAlpha (0.025f));
        g.setGradientFill (glow);
        g.fillEllipse (disc (centre, 4.5f * u));
    }

    const lookDrawing::OpacityScope opacity (g, on ? 1.0f : 0.5f);
    const auto bezel = disc (centre, 1.08f * u);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffb99054), bezel.getTopLeft(),
                                             juce::Colour (0xff3b2920), bezel.getBottomRight(), false));
    g.fillEllipse (bezel);

    // The gradient's centre sits up and left of the lamp's, but the lens disc itself stays
    // centred, which makes the light seem to fall from the upper left. The far rim lies beyond the
    // gradient's radius and simply keeps its last colour.
    const auto lensCentre = centre.translated (-0.22f * u, -0.27f * u);
    const float lensRadius = 0.88f * u;
    if (on)
    {
        juce::ColourGradient lens (juce::Colour (0xffffffe3), lensCentre, juce::Colour (0xffdc6510),
                                   lensCentre.translated (lensRadius, 0.0f), true);
        lens.addColour (0.35, juce::Colour (0xffffe69a));
        lens.addColour (0.7, juce::Colour (0xffffb436));
        g.setGradientFill (lens);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff30362c), lensCentre,
                                                 juce::Colour (0xff0a100d),
                                                 lensCentre.translated (lensRadius, 0.0f), true));
    }
    g.fillEllipse (disc (centre, lensRadius));

    if (on)
    {
        g.setColour (juce::Colour (0xffffffed).withAlpha (0.95f));
        g.fillEllipse (disc (centre.translated (-0.3f * u, -0.33f * u), 0.55f * u * 0.5f));
    }
    g.setColour (juce::Colours::white.withAlpha (on ? 0.85f : 0.16f));
    // This is the top left corner of the highlight's box, not its centre: the ellipse runs from
    // -0.5u to 0.1u across and from -0.65u to -0.37u down.
    const auto spot = centre.translated (-0.5f * u, -0.65f * u);
    g.fillEllipse (spot.x, spot.y, 0.6f * u, 0.28f * u);
}
} // namespace hardware
