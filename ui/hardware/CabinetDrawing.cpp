/*
 * Paints the cabinet workspace's backdrop and the amp workspace's rig strip, in panel coordinates,
 * from values the caller passes in. Both painters depend on cabVisuals::includedWithAmp to learn
 * whether the amp model brings its own cabinet, and change their text when it does. Nothing is
 * kept between calls, though the graphics context is left with the last colour and font set.
 */
#include "ui/hardware/CabinetDrawing.h"

#include "ui/Palette.h"
#include "ui/hardware/DrawingText.h"
#include "ui/hardware/HardwareGeometry.h"

namespace hardware
{
void drawCabinet (juce::Graphics& g, int ampModel)
{
    drawCaption (g, "Cabinet", { 40.0f, 155.0f, 900.0f, 36.0f }, 26.0f, false, palette::text);
    g.setGradientFill (
        juce::ColourGradient (palette::raised, 590.0f, 342.0f, palette::background, 590.0f, 724.0f, false));
    g.fillRoundedRectangle (24.0f, 342.0f, 1132.0f, 382.0f, 12.0f);
    // Has to follow the backdrop: the note occupies y 342 to 366, inside the filled rectangle.
    if (cabVisuals::includedWithAmp (ampModel))
        drawCaption (g, "Cabinet and microphones are included in this full-rig capture.",
                     { 45.0f, 342.0f, 1090.0f, 24.0f }, 13.0f, false, palette::muted);
}

juce::String rigCabinetText (const RigSummaryView& view)
{
    // Tested before cabOn, so models 2, 5 and 6 read "Included with amp" even with the cabinet
    // switched off.
    if (cabVisuals::includedWithAmp (view.ampModel))
        return "Included with amp";
    return view.cabOn ? view.cabinetName : juce::String ("Off");
}

void drawRigSummary (juce::Graphics& g, const RigSummaryView& view)
{
    if (view.thumbnail.isValid())
    {
        g.setOpacity (1.0f); // images take the current colour's alpha as their opacity
        g.drawImageWithin (view.thumbnail, 40, 241, 66, 55, juce::RectanglePlacement::centred);
    }

    drawCaption (g, "CABINET", { 126.0f, 238.0f, 410.0f, 20.0f }, 12.0f, true, palette::muted);
    drawCaption (g, rigCabinetText (view), { 126.0f, 262.0f, 410.0f, 22.0f }, 15.0f, false, palette::text);
    drawCaption (g, "INPUT / TRANSPOSE", { 550.0f, 230.0f, 245.0f, 20.0f }, 12.0f, true, palette::muted);

    juce::String routing = "INPUT ROUTING";
    if (!view.ampMode)
        routing = view.matchApplied ? "YOUR GUITAR / CALIBRATED" : "START HERE: LEARN MY GUITAR";
    drawCaption (g, routing, { 822.0f, 230.0f, 310.0f, 20.0f }, 12.0f, true, palette::muted);
}
} // namespace hardware
