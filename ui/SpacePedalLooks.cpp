/*
 * Draws the effects pedals' knobs, value texts and footswitches over the pedal artwork. Both looks
 * find the pedal through a property of the control, so one look object can serve all three pedals.
 * For a knob, the layout method first splits the slider into a dial area and a value box; the dial
 * is then painted by the rotary method and the value by the label method, which reads its state
 * from the label's parent.
 */
#include "ui/SpacePedalLooks.h"

#include "ui/LookDrawing.h"
#include "ui/LookProperties.h"
#include "ui/Palette.h"
#include "ui/cards/SpacePedalBody.h"

namespace spacePedals
{
namespace
{
int pedalOf (const juce::Component& component)
{
    // A control without the property gives a void var, which converts to 0 and so counts as the
    // delay.
    return static_cast<int> (component.getProperties()[lookProperty::spacePedal]);
}

// Indexed by pedal number, so the rows must stay in the order delay, chorus, reverb.
const Lettering letterings[] = {
    { juce::Colour (0xfff0f1e7), juce::Colour (0xffc3cbc4), juce::Colours::transparentBlack }, // delay
    { juce::Colour (0xff102e34), juce::Colour (0xff1d3a3e), juce::Colour (0xffbcded5) },       // chorus
    { juce::Colour (0xfff0f1e7), juce::Colour (0xffc3cbc4), juce::Colours::transparentBlack }, // reverb
};
} // namespace

const Lettering& lettering (int pedal) noexcept
{
    // Out-of-range numbers take the nearest row: -1 gives row 0 and 7 gives row 2.
    return letterings[juce::jlimit (0, 2, pedal)];
}

void KnobLook::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float position,
                                 float startAngle, float endAngle, juce::Slider& slider)
{
    // The 4 pixel inset leaves room for the shadow, which sits 3 pixels lower than the knob. A 60
    // x 60 area gives a 52 x 52 square and R = 26.
    const auto area = lookDrawing::clippedRect (static_cast<float> (x + 4), static_cast<float> (y + 4),
                                                static_cast<float> (w - 8), static_cast<float> (h - 8));
    const float cx = area.getCentreX(), cy = area.getCentreY();
    const float R = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
    const int pedal = pedalOf (slider);
    const float angle = startAngle + position * (endAngle - startAngle);
    // Must stay a named local: it fades a disabled knob as one layer until the method returns, so
    // overlapping shapes do not show through each other.
    const lookDrawing::OpacityScope opacity (g, slider.isEnabled() ? 1.0f : 0.32f);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (cx - R, cy - R + 3.0f, 2.0f * R, 2.0f * R);

    juce::Colour pointer;
    if (pedal == 0)
    {
        g.setColour (juce::Colour (0xff11272f));
        g.fillEllipse (cx - R, cy - R, 2.0f * R, 2.0f * R);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff68ddf4), cx - R, cy - R,
                                                 juce::Colour (0xff0991c5), cx + R, cy + R, false));
        // Leaves a 3 pixel dark rim; clipping gives an empty ellipse rather than a negative one
        // when R is below 3.
        g.fillEllipse (
            lookDrawing::clippedRect (cx - R + 3.0f, cy - R + 3.0f, 2.0f * R - 6.0f, 2.0f * R - 6.0f));
        pointer = juce::Colour (0xff102c38);
    }
    else
    {
        juce::Path serrated;
        // Forty points, 9 degrees apart, alternate between R and 0.92 R, which makes 20 teeth.
        for (int i = 0; i < 40; ++i)
        {
            const float a = juce::MathConstants<float>::twoPi * static_cast<float> (i) / 40.0f;
            const auto p = lookDrawing::pointAt (cx, cy, a, i % 2 == 0 ? R : 0.92f * R);
            if (i == 0)
                serrated.startNewSubPath (p);
            else
                serrated.lineTo (p);
        }
        serrated.closeSubPath();
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff41474a), cx, cy - R,
                                                 juce::Colour (0xff111719), cx, cy + R, false));
        g.fillPath (serrated);
        g.setColour (juce::Colour (0xff626d71));
        g.strokePath (serrated, juce::PathStrokeType (1.0f));

        if (pedal == 1)
        {
            const float c = 0.62f * R;
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd1dedd), cx - c, cy - c,
                                                     juce::Colour (0xff687b81), cx + c, cy + c, false));
            g.fillEllipse (cx - c, cy - c, 2.0f * c, 2.0f * c);
        }
        pointer = juce::Colour (0xffe8efed);
    }

    g.setColour (pointer);
    // The chorus pointer starts outside its metal cap: with R = 26 the cap ends at 16.1 and the
    // pointer runs from 17.2 to 22.6.
    g.drawLine ({ lookDrawing::pointAt (cx, cy, angle, (pedal == 1 ? 0.66f : 0.36f) * R),
                  lookDrawing::pointAt (cx, cy, angle, 0.87f * R) },
                3.0f);
}

juce::Slider::SliderLayout KnobLook::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    // At a height of 90 the dial gets rows 0 to 69 and the value box 70 to 88, leaving the last
    // row free. Below 20 the dial height stops at zero.
    layout.sliderBounds = { 0, 0, slider.getWidth(), juce::jmax (0, slider.getHeight() - 20) };
    layout.textBoxBounds = { 0, slider.getHeight() - 20, slider.getWidth(), 19 };
    return layout;
}

void KnobLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The slider is the label's parent and carries the pedal properties and the enabled state used
    // below.
    const auto* knob = label.getParentComponent();
    if (knob == nullptr || label.isBeingEdited())
    {
        LookAndFeel_V4::drawLabel (g, label);
        return;
    }
    const auto& letters = lettering (pedalOf (*knob));
    const auto font = getLabelFont (label);
    const auto text = label.getText();
    const auto area = label.getLocalBounds().toFloat();
    if (!letters.valuePlate.isTransparent() && text.isNotEmpty())
    {
        const bool bypassed = knob->getProperties()[lookProperty::pedalBypassed];
        // Adds 6 pixels either side of the text, up to the label's full width: a 30 pixel text
        // gets a 42 pixel plate.
        const float width = juce::jmin (area.getWidth(), font.getStringWidthFloat (text) + 12.0f);
        // Only the plate fades with a bypassed pedal; the text drawn afterwards stays opaque.
        g.setColour (letters.valuePlate.withMultipliedAlpha (bodyOpacity (pedalOf (*knob), !bypassed)));
        g.fillRoundedRectangle (area.withSizeKeepingCentre (width, area.getHeight()), 4.0f);
    }
    g.setColour (letters.forKnob (knob->isEnabled()));
    g.setFont (font);
    g.drawText (text, area, juce::Justification::centred, false);
}

void FootLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    // The reverb's wider margin narrows its frame: a 240 pixel button gets one 80 pixels wide,
    // against 224 on the other pedals.
    const float m = pedalOf (button) == 2 ? 80.0f : 8.0f;
    const auto area = lookDrawing::clippedRect (m, 6.0f, static_cast<float> (button.getWidth()) - 2.0f * m,
                                                static_cast<float> (button.getHeight()) - 12.0f);
    if (down)
    {
        g.setColour (juce::Colours::black.withAlpha (0.22f));
        g.fillRoundedRectangle (area, 6.0f);
    }
    // Focus takes precedence over hover, so a focused switch keeps the stronger frame under the
    // mouse. The toggle state is not drawn here.
    const bool focused = button.hasKeyboardFocus (true);
    if (highlighted || focused)
    {
        g.setColour (palette::accent.withAlpha (focused ? 0.9f : 0.35f));
        g.drawRoundedRectangle (area, 6.0f, 1.5f);
    }
}
} // namespace spacePedals
