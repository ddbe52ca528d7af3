/*
 * Draws a rotary slider as a full track arc, a value arc over it, a gradient body and a pointer
 * line, all centred in the given box and sized from its shorter side.
 */
#include "ui/cabinet/MicKnobLook.h"

#include "ui/LookDrawing.h"

#include <algorithm>

void fpAudio::MicCabinetEditor::MicKnobLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width,
                                                               int height, float proportion, float startAngle,
                                                               float endAngle, juce::Slider& slider)
{
    const float w = static_cast<float> (std::max (width - 10, 0));
    const float h = static_cast<float> (std::max (height - 10, 0));
    const float cx = static_cast<float> (x) + 5.0f + w / 2.0f;
    const float cy = static_cast<float> (y) + 5.0f + h / 2.0f;
    // A box of 88 by 57 gives w 78, h 47 and r 21.5. With a shorter side of 14 or less r is not
    // positive, and nothing is drawn.
    const float r = std::min (w, h) / 2.0f - 2.0f;
    if (r <= 0.0f)
        return;
    // A disabled knob is drawn whole at 28 %, so its overlapping parts do not show through.
    const lookDrawing::OpacityScope opacity (g, slider.isEnabled() ? 1.0f : 0.28f);

    const juce::PathStrokeType track (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path arc;
    arc.addCentredArc (cx, cy, r, r, 0.0f, startAngle, endAngle, true);
    g.setColour (juce::Colour (0xff435147));
    g.strokePath (arc, track);

    // Value arc and pointer share this angle. With a range of 3.927 to 8.639, a proportion of 0.5
    // gives 6.283, a full turn, so the pointer stands straight up.
    const float angle = startAngle + proportion * (endAngle - startAngle);
    juce::Path value;
    value.addCentredArc (cx, cy, r, r, 0.0f, startAngle, angle, true);
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    g.strokePath (value,
                  juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The body stays 6 px inside the arc. When r is 6 or less there is no room for it, and the
    // arcs alone are shown.
    const float body = r - 6.0f;
    if (body <= 0.0f)
        return;
    juce::ColourGradient fill (juce::Colour (0xff33453a), cx, cy - body, juce::Colour (0xff1b2820), cx,
                               cy + body, false);
    g.setGradientFill (fill);
    g.fillEllipse (cx - body, cy - body, 2.0f * body, 2.0f * body);
    g.setColour (juce::Colour (0xff66776b));
    g.drawEllipse (cx - body, cy - body, 2.0f * body, 2.0f * body, 1.0f);

    g.setColour (juce::Colour (0xffe4eee5));
    g.drawLine ({ lookDrawing::pointAt (cx, cy, angle, 0.42f * body),
                  lookDrawing::pointAt (cx, cy, angle, body - 3.0f) },
                2.0f);
}
