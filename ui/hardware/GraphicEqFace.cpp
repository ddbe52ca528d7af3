/*
 * Paints the equalizer's metal plate from back to front: shadow, rim, inner plate, grain,
 * outlines, screws, lettering. The fills are opaque, so changing that order would hide the finer
 * layers. The geometry is fixed in panel coordinates and nothing is kept between calls; paint
 * takes its screw positions from screwBounds.
 */
#include "ui/hardware/GraphicEqFace.h"

#include "ui/hardware/DrawingText.h"

#include <cmath>

namespace graphicEQFace
{
juce::Rectangle<float> screwBounds (int index) noexcept
{
    // The index's parity picks the column and an index below 2 the top row: 2 gives (37, 701).
    const float x = (index % 2 == 0) ? 37.0f : 1133.0f;
    const float y = (index < 2) ? 358.0f : 701.0f;
    return { x, y, 10.0f, 10.0f };
}

void paint (juce::Graphics& g)
{
    juce::Path shadowShape;
    shadowShape.addRectangle (28.0f, 346.0f, 1124.0f, 374.0f);
    // The shadow's shape lies 4 pixels inside the rim on each side, so only its blur, dropped by 5
    // pixels, shows once the rim is painted.
    juce::DropShadow (juce::Colours::black.withAlpha (0.4f), 10, { 0, 5 }).drawForPath (g, shadowShape);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffecf0ee), 24.0f, 342.0f,
                                             juce::Colour (0xff87928f), 1156.0f, 724.0f, false));
    g.fillRoundedRectangle (24.0f, 342.0f, 1132.0f, 382.0f, 15.0f);
    const juce::Rectangle<float> inner (31.0f, 349.0f, 1118.0f, 368.0f);
    g.setGradientFill (
        juce::ColourGradient (colours::plateTop, 0.0f, 349.0f, colours::plateBottom, 0.0f, 717.0f, false));
    g.fillRoundedRectangle (inner, 10.0f);

    {
        // Confines the grain to the plate's rounded corners; the clip ends with this block, so the
        // outlines below are not cut.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (inner, 10.0f);
        g.reduceClipRegion (clip);
        for (int y = 349; y <= 715; y += 2)
        {
            // The strength depends on y alone, so every repaint gives the same grain, from 0.018
            // to about 0.042. For y = 349, 12913 % 17 is 10, giving about 0.033.
            const float alpha = 0.018f + 0.026f * (float) (((37 * y) % 65536) % 17) / 17.0f;
            g.setColour ((y % 4 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha (alpha));
            g.drawHorizontalLine (y, 31.0f, 1149.0f);
        }
    }

    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.drawRoundedRectangle (26.0f, 344.0f, 1128.0f, 378.0f, 13.0f, 1.5f);
    g.setColour (juce::Colour (0xff6d7976));
    g.drawRoundedRectangle (inner, 10.0f, 1.0f);

    for (int i = 0; i < 4; ++i)
    {
        const auto screw = screwBounds (i);
        g.setColour (juce::Colour (0xff798783));
        g.fillEllipse (screw);
        g.setColour (juce::Colour (0xffe1e7e4));
        g.drawEllipse (screw.reduced (1.0f), 1.0f);
        g.setColour (juce::Colour (0xff48544f));
        g.drawLine (screw.getX() + 3.0f, screw.getY() + 7.0f, screw.getX() + 7.0f, screw.getY() + 3.0f, 1.3f);
    }

    const auto& lettering = colours::lettering;
    hardware::drawCaption (g, "STRUMVALE", { 62.0f, 365.0f, 300.0f, 35.0f }, 29.0f, true, lettering);
    hardware::drawCaption (g, "G10  /  TEN-BAND EQUALIZER", { 64.0f, 401.0f, 300.0f, 20.0f }, 12.0f, true,
                           lettering);

    g.setColour (juce::Colour (0xff4d696c));
    g.drawEllipse (587.0f, 646.0f, 6.0f, 6.0f, 1.0f);
    hardware::drawCaption (g, "FLAT / RESET", { 531.0f, 704.0f, 118.0f, 12.0f }, 10.0f, true,
                           juce::Colour (0xff34443e), juce::Justification::centred);
}
} // namespace graphicEQFace
