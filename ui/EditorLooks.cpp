/*
 * Paints the editor's buttons, sliders, knobs, combo boxes and dialogs as JUCE look-and-feel
 * overrides. JUCE asks a look for the layout when a control is arranged, then calls the drawing
 * methods on repaint, so a picture is worked out afresh from the arguments, the control's state
 * and its named properties. A text button is painted in two calls, background first and text
 * second, and the looks that leave one of them empty rely on that. Changing a component property
 * does not repaint the control by itself, so whoever sets one also has to call repaint. A look has
 * to outlive the controls that use it.
 */
#include "ui/EditorLooks.h"

#include "ui/ControlSettings.h"
#include "ui/LookDrawing.h"
#include "ui/LookProperties.h"
#include "ui/Palette.h"

using lookDrawing::clippedRect;
using lookDrawing::OpacityScope;
using lookDrawing::pointAt;
using lookDrawing::reducedBy;

namespace
{
// Shared by the card buttons, the song picker's menu and the meter boxes, so a change of typeface
// here reaches all three.
juce::Font plainFont (float height)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain);
}

void strokeLine (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, float width)
{
    g.drawLine ({ a, b }, width);
}
} // namespace

//==============================================================================
FretprintEditor::EditorLook::EditorLook()
{
    // Colours set on the look serve as defaults: a control that sets the same colour id on itself
    // still wins.
    for (const auto& [id, colour] : controlSettings::editorLookColours())
        setColour (id, colour);
}

// Lets the base class build and size the window, then puts this look on it so that drawAlertBox
// below paints it.
juce::AlertWindow* FretprintEditor::EditorLook::createAlertWindow (
    const juce::String& title, const juce::String& message, const juce::String& button1,
    const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType,
    int numButtons, juce::Component* associatedComponent)
{
    auto* window = LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, iconType,
                                                      numButtons, associatedComponent);
    // A dialog without a parent component would otherwise fall back on JUCE's default look, even
    // though this look created it. The window only refers to the look and does not own it.
    window->setLookAndFeel (this);
    return window;
}

// Paints the panel, then the optional sign, then the message. The text area JUCE passes is
// ignored; the position is worked out from the window's own bounds.
void FretprintEditor::EditorLook::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                                const juce::Rectangle<int>&, juce::TextLayout& textLayout)
{
    // The window is opaque, so the whole of it is filled; the outline rounds its corners.
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat().reduced (1.0f), 6.0f, 1.0f);

    // A warning carries an amber sign in the 80 pixels the window keeps free for an icon.
    int iconSpace = 0;
    // Every icon type other than NoIcon gets the same amber triangle, questions and information
    // included.
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // The sign spans x 22 to 62, inside the 80 pixels kept free, and its top at y 30 is level
        // with the top of the message drawn below.
        const juce::Rectangle<float> sign (22.0f, 30.0f, 40.0f, 36.0f);
        juce::Path triangle;
        triangle.addTriangle (sign.getCentreX(), sign.getY(), sign.getRight(), sign.getBottom(), sign.getX(),
                              sign.getBottom());
        g.setColour (palette::amber);
        g.strokePath (triangle.createPathWithRoundedCorners (4.0f), juce::PathStrokeType (2.0f));
        g.setFont (juce::Font (20.0f, juce::Font::bold));
        // The triangle is narrow at the top, so the mark is centred in the part below the first 10
        // pixels, where there is room for it.
        g.drawText ("!", sign.withTrimmedTop (10.0f), juce::Justification::centred, false);
        iconSpace = 80;
    }
    // With this one-pixel inset the message starts at x 1 without a sign and at x 81 with one. The
    // height leaves out the button row, so the text area follows the look's button height.
    const auto bounds = alert.getLocalBounds().reduced (1);
    textLayout.draw (g, juce::Rectangle<int> (bounds.getX() + iconSpace, 30, bounds.getWidth(),
                                              bounds.getHeight() - getAlertWindowButtonHeight() - 20)
                            .toFloat());
}

//==============================================================================
void FretprintEditor::CircularLearnLook::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                               const juce::Colour&, bool highlighted,
                                                               bool down)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // The first matching state wins: disabled, then pressed, then hovered. Pressing a hovered
    // button therefore dims it from 0.95 to 0.65.
    const float alpha = !button.isEnabled() ? 0.30f : down ? 0.65f : highlighted ? 0.95f : 0.85f;
    g.setColour (palette::accent.withAlpha (alpha));
    g.fillRoundedRectangle (reducedBy (bounds, 1.0f), 7.0f);

    // The text keeps its full opacity in each state; only the block behind it fades.
    g.setColour (palette::background);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 16.0f, juce::Font::bold));
    g.drawText (button.getButtonText(), bounds, juce::Justification::centred, true);
}

// Has to stay overridden: the base class would draw the text a second time, over the one above.
void FretprintEditor::CircularLearnLook::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
    // The background has drawn the text already.
}

//==============================================================================
void FretprintEditor::EQFaderLook::drawLinearSlider (juce::Graphics& g, int xi, int yi, int wi, int hi,
                                                     float position, float, float, juce::Slider::SliderStyle,
                                                     juce::Slider& slider)
{
    // The bounds are the ones getSliderLayout below returned as sliderBounds, not the whole
    // component. That is why the slot may reach 4 pixels beyond them at the top and the bottom.
    const auto x = static_cast<float> (xi), y = static_cast<float> (yi);
    const auto w = static_cast<float> (wi), h = static_cast<float> (hi);
    const float cx = x + w / 2.0f;
    const float cy = (2.0f * y + h) / 2.0f;
    // Declared before the first drawing call so that a disabled fader fades as a whole, slot,
    // ticks and thumb alike.
    const OpacityScope opacity (g, slider.isEnabled() ? 1.0f : 0.4f);

    g.setColour (juce::Colour (0xff7f8b86));
    g.fillRoundedRectangle (cx - 7.0f, y - 4.0f, 14.0f, h + 8.0f, 6.0f);
    g.setColour (juce::Colour (0xff161e1d));
    g.fillRoundedRectangle (cx - 5.0f, y - 2.0f, 10.0f, h + 4.0f, 4.0f);

    // One tick pair every 3 dB of the +-12 dB range (h / 24 per decibel).
    for (int k = 12; k >= -12; k -= 3)
    {
        // For h = 240 a decibel is 10 pixels, so ticks lie 30 pixels apart, from cy - 120 to cy +
        // 120. Positive k lies below the centre, which makes no difference because the ticks are
        // symmetric. They agree with the thumb only while the slider's range is linear from -12 to
        // +12.
        const float ty = cy + static_cast<float> (k) * h / 24.0f;
        // Multiples of 6 dB are drawn stronger. The remainder of a negative k is 0 or -3, so the
        // test against 0 holds on both sides of the centre.
        g.setColour (juce::Colour (0xff34433f).withAlpha (k % 6 == 0 ? 0.85f : 0.4f));
        const float thickness = k == 0 ? 1.5f : 1.0f;
        // The ticks reach 34 pixels from the centre whatever the width, so the component needs 68
        // pixels for them to show in full.
        g.drawLine (cx - 34.0f, ty, cx - 12.0f, ty, thickness);
        g.drawLine (cx + 12.0f, ty, cx + 34.0f, ty, thickness);
    }

    // JUCE passes the position as a pixel coordinate, here the y of the current value, not as a
    // fraction from 0 to 1.
    const float p = position;
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRoundedRectangle (cx - 7.0f, p - 10.0f, 18.0f, 24.0f, 2.0f);

    // The body is centred on the value; the shadow before it is the same size, moved 2 pixels
    // right and down.
    const juce::Rectangle<float> body (cx - 9.0f, p - 12.0f, 18.0f, 24.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffa3bbc1), body.getX(), body.getCentreY(),
                                             juce::Colour (0xff344649), body.getRight(), body.getCentreY(),
                                             false));
    g.fillRoundedRectangle (body, 2.0f);
    g.setColour (juce::Colour (0xffbacacd));
    g.drawRoundedRectangle (body, 2.0f, 1.0f);

    // The glow is translucent and larger than the body, so it is laid over it to tint it and spill
    // past its edges. The light bar comes after it to stay bright.
    g.setColour (juce::Colour (0xff72c9f1).withAlpha (0.25f));
    g.fillRoundedRectangle (cx - 13.0f, p - 16.0f, 26.0f, 32.0f, 5.0f);
    g.setColour (juce::Colour (0xff9cddff));
    g.fillRoundedRectangle (cx - 3.0f, p - 8.0f, 6.0f, 16.0f, 1.0f);
    // This line marks the exact value, at the height where the matching tick lies.
    g.setColour (juce::Colour (0xffeffaff));
    g.drawLine (cx - 6.0f, p, cx + 6.0f, p, 1.0f);
}

// Fixes the travel of the fader as well as its picture, since JUCE turns mouse positions into
// values over sliderBounds.
juce::Slider::SliderLayout FretprintEditor::EQFaderLook::getSliderLayout (juce::Slider& slider)
{
    const auto b = slider.getLocalBounds();
    juce::Slider::SliderLayout layout;
    // A fader 288 pixels high gets a travel from y 12 to y 252, which is 240 pixels. The space
    // above and below leaves room for the thumb at the ends. Very small components end at a size
    // of 0 instead of a negative one.
    layout.sliderBounds = { b.getX() + 8, b.getY() + 12, juce::jmax (b.getWidth() - 16, 0),
                            juce::jmax (b.getHeight() - 48, 0) };
    // In the same example the value box runs from y 264 to y 286, 12 pixels below the end of the
    // travel.
    layout.textBoxBounds = { 0, slider.getHeight() - 24, slider.getWidth(), 22 };
    return layout;
}

//==============================================================================
void FretprintEditor::EQResetLook::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                         const juce::Colour&, bool highlighted, bool down)
{
    const OpacityScope opacity (g, button.isEnabled() ? 1.0f : 0.4f);
    // The margin keeps the shadow, which is moved 3 pixels down, within the component, where
    // painting is clipped.
    const auto r = reducedBy (button.getLocalBounds().toFloat(), 4.0f);

    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillEllipse (r.translated (1.0f, 3.0f));

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff0f3f1), r.getX(), r.getY(),
                                             juce::Colour (0xff788681), r.getRight(), r.getBottom(), false));
    g.fillEllipse (r);
    g.setColour (juce::Colour (0xff61716a));
    g.drawEllipse (r, 1.0f);

    // Only the inner cap moves when pressed; the rim and the shadow stay put, which makes the cap
    // appear to sink.
    auto c = reducedBy (r, 8.0f);
    if (down)
        c = c.translated (0.0f, 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (highlighted ? 0xfff5f8f5 : 0xffdbe2dd),
                                             r.getCentreX(), c.getY(), juce::Colour (0xff98a59d),
                                             r.getCentreX(), c.getBottom(), false));
    g.fillEllipse (c);
    g.setColour (juce::Colour (0xffeaf0eb));
    g.drawEllipse (reducedBy (c, 1.0f), 1.0f);
}

// Kept empty so that a name given to the button does not appear on the cap.
void FretprintEditor::EQResetLook::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
    // The reset button shows no text.
}

//==============================================================================
void FretprintEditor::PlayerSliderLook::drawLinearSlider (juce::Graphics& g, int xi, int yi, int wi, int hi,
                                                          float position, float, float,
                                                          juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto x = static_cast<float> (xi), y = static_cast<float> (yi);
    const auto w = static_cast<float> (wi), h = static_cast<float> (hi);
    const float cy = y + h / 2.0f;
    const bool enabled = slider.isEnabled();

    g.setColour (palette::line);
    g.fillRoundedRectangle (x, cy - 2.0f, w, 4.0f, 2.0f);

    // The drawn thumb keeps a 10-pixel margin at both ends of the track.
    const float q = w < 1.0f ? 0.0f : juce::jlimit (0.0f, 1.0f, (position - x) / w);
    // With x = 0 and w = 200, a position of 50 gives q = 0.25 and t = 10 + 0.25 * 180 = 55. The
    // drawn thumb is therefore up to 10 pixels away from the position JUCE uses for the mouse, and
    // matches it at the centre.
    float t = x + 10.0f + q * (w - 20.0f);
    // On a track narrower than 20 pixels the two limits cross; the outer jmax then decides, and
    // the thumb stays at x + 10.
    t = juce::jmax (x + 10.0f, juce::jmin (t, x + w - 10.0f));

    // The filled part ends at the drawn thumb's centre, not at the raw position, so the two cannot
    // drift apart.
    g.setColour (enabled ? palette::accent : palette::muted.withAlpha (0.5f));
    g.fillRoundedRectangle (clippedRect (x, cy - 2.0f, t - x, 4.0f), 2.0f);

    const juce::Rectangle<float> thumb (t - 7.0f, cy - 7.0f, 14.0f, 14.0f);
    g.setColour (enabled ? juce::Colours::white : juce::Colour (0xff8fa0ac));
    g.fillEllipse (thumb);
    g.setColour (enabled ? palette::accent : palette::muted);
    g.drawEllipse (thumb, 1.4f);
}

// The base class makes the label and the slider takes ownership of it; only the alignment is
// changed, which keeps the digits lined up at the right edge.
juce::Label* FretprintEditor::PlayerSliderLook::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setJustificationType (juce::Justification::centredRight);
    return label;
}

// Splits the width into track and value box for horizontal sliders with the box on the right.
juce::Slider::SliderLayout FretprintEditor::PlayerSliderLook::getSliderLayout (juce::Slider& slider)
{
    // Any other style or box position takes the standard layout, so this look can be set on such
    // sliders too.
    if (slider.getSliderStyle() != juce::Slider::LinearHorizontal
        || slider.getTextBoxPosition() != juce::Slider::TextBoxRight)
        return juce::LookAndFeel_V4::getSliderLayout (slider);

    const auto bounds = slider.getLocalBounds();
    // A slider 300 pixels wide has its strip from x 236 to 300 and a track of 300 - 64 - 8 = 228
    // pixels. Below 64 pixels the strip takes the whole width and the track shrinks to 0.
    const int boxStripWidth = juce::jmin (bounds.getWidth(), 64);
    const auto strip = bounds.withLeft (bounds.getRight() - boxStripWidth);

    juce::Slider::SliderLayout layout;
    // The box keeps its 64 by 26 size and is centred on the strip, so it overhangs a component
    // that is smaller than that.
    layout.textBoxBounds = juce::Rectangle<int> (64, 26).withCentre (strip.getCentre());
    layout.sliderBounds = bounds.withWidth (juce::jmax (0, bounds.getWidth() - boxStripWidth - 8));
    return layout;
}

//==============================================================================
void FretprintEditor::HardwareLook::drawRotarySlider (juce::Graphics& g, int xi, int yi, int wi, int hi,
                                                      float position, float startAngle, float endAngle,
                                                      juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (xi, yi, wi, hi).toFloat();
    // A square of 100 pixels gives d = 72 and r = 36. The remaining margin is for the scale arc,
    // whose outer edge is at r + 7; it fits inside the area from a side of 50 pixels upwards.
    const float d = 0.72f * juce::jmin (area.getWidth(), area.getHeight());
    const auto knob = juce::Rectangle<float> (d, d).withCentre (area.getCentre());
    const float r = d / 2.0f;
    const float cx = knob.getCentreX(), cy = knob.getCentreY();
    const float L = knob.getX(), T = knob.getY();
    // The position is a fraction from 0 to 1 here, unlike in the linear sliders. Angles are in
    // radians, clockwise from twelve o'clock: from 1 to 5, a position of 0.25 gives 2.
    const float angle = startAngle + position * (endAngle - startAngle);
    const bool enabled = slider.isEnabled();

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (L - 3.0f, T + 1.0f, d + 6.0f, d + 6.0f);

    juce::ColourGradient bodyFill (juce::Colour (0xff858b8c), L, T, juce::Colour (0xff22272a), L + d, T + d,
                                   false);
    bodyFill.addColour (0.45, juce::Colour (0xff42494c));
    g.setGradientFill (bodyFill);
    g.fillEllipse (knob);
    g.setColour (juce::Colour (0xff111619));
    g.drawEllipse (knob, 1.5f);

    g.setColour (juce::Colours::black.withAlpha (0.4f));
    // Forty marks, 9 degrees apart, between r - 4 and r - 1. They do not depend on the value, so
    // the edge stays still while the pointer turns.
    for (int i = 0; i < 40; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * static_cast<float> (i) / 40.0f;
        strokeLine (g, pointAt (cx, cy, a, r - 4.0f), pointAt (cx, cy, a, r - 1.0f), 1.0f);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3b4246), cx, cy - r, juce::Colour (0xff191e22),
                                             cx, cy + r, false));
    // The cap leaves a rim 6 pixels wide in which the marks stay visible. The size is held at 0
    // for knobs under 12 pixels across.
    g.fillEllipse (L + 6.0f, T + 6.0f, juce::jmax (0.0f, d - 12.0f), juce::jmax (0.0f, d - 12.0f));

    const float arcRadius = r + 6.0f;
    juce::Path scale;
    // The full range is drawn first and the value arc over it on the same radius, so the muted
    // line shows only beyond the current value.
    scale.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, startAngle, endAngle, true);
    g.setColour (palette::line);
    g.strokePath (scale, juce::PathStrokeType (2.0f));
    juce::Path value;
    value.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, startAngle, angle, true);
    // Looked up through the slider, so a single knob can have its own arc colour.
    g.setColour (enabled ? slider.findColour (juce::Slider::rotarySliderFillColourId) : palette::muted);
    g.strokePath (value, juce::PathStrokeType (2.0f));

    g.setColour (palette::text.withAlpha (enabled ? 1.0f : 0.4f));
    // With r = 36 the pointer runs from about 17 to 28 pixels from the centre, within the cap's
    // radius of 30.
    strokeLine (g, pointAt (cx, cy, angle, 0.48f * r), pointAt (cx, cy, angle, 0.78f * r), 2.5f);
}

//==============================================================================
void FretprintEditor::ImageKnobLook::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h,
                                                       float position, float startAngle, float endAngle,
                                                       juce::Slider& slider)
{
    // A default-constructed look has no picture, so this is its normal path, not only the one for
    // a failed load.
    if (!knobImage.isValid())
    {
        HardwareLook::drawRotarySlider (g, x, y, w, h, position, startAngle, endAngle, slider);
        return;
    }

    const auto& properties = slider.getProperties();
    // The face-mount property moves only the centre. If JUCE passes 80 by 60 at the top of a
    // slider 84 pixels high, the knob is centred at y 42 instead of 30, while its diameter still
    // comes from the passed 60 pixels. A property that was never set reads as false.
    const auto passed = juce::Rectangle<int> (x, y, w, h).toFloat();
    const auto area = static_cast<bool> (properties[lookProperty::ampFaceMount])
                          ? slider.getLocalBounds().toFloat()
                          : passed;
    const float d = 0.88f * juce::jmin (passed.getWidth(), passed.getHeight());
    const auto knob = juce::Rectangle<float> (d, d).withCentre (area.getCentre());
    const float cx = knob.getCentreX(), cy = knob.getCentreY();
    const float angle = startAngle + position * (endAngle - startAngle);

    // Scales only the shadow and the dark disc under the picture; the picture itself stays d wide.
    const float e = d * ringScale;
    const auto ring = juce::Rectangle<float> (e, e).withCentre (knob.getCentre());
    const float I = ring.getX(), J = ring.getY();
    g.setColour (juce::Colours::black.withAlpha (0.28f));
    g.fillEllipse (I, J + 3.0f, e + 4.0f, e + 4.0f);
    const auto disc = clippedRect (I + 2.0f, J + 2.0f, e - 4.0f, e - 4.0f);
    g.setColour (juce::Colour (0xff101512));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xff656458));
    g.drawEllipse (disc, 0.8f);

    // The order matters: scaling works about the origin, so it comes before the move, and the turn
    // is about the knob's final centre, so it comes last. Width and height are scaled separately,
    // which squeezes a picture that is not square into d by d. At angle 0 the picture is drawn
    // unturned, so its mark has to point to twelve o'clock to agree with the slider's angles.
    const auto transform = juce::AffineTransform::scale (d / static_cast<float> (knobImage.getWidth()),
                                                         d / static_cast<float> (knobImage.getHeight()))
                               .translated (knob.getX(), knob.getY())
                               .rotated (angle, cx, cy);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Drawing an image uses the current opacity, so this has to come after the last setColour and
    // before the picture.
    g.setOpacity (slider.isEnabled() ? 1.0f : disabledOpacity);
    g.drawImageTransformed (knobImage, transform, false);

    if (static_cast<bool> (properties[lookProperty::pedalBypassed]))
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // The last argument makes the picture's alpha a mask for the current colour. The darkening
        // thus covers the shape of the knob and leaves the transparent corners alone. It uses the
        // same transform so that both passes line up.
        g.drawImageTransformed (knobImage, transform, true);
    }

    g.setOpacity (1.0f);
    // Only focus on the slider itself counts, not on a child such as its text box. The ring
    // follows the area chosen above, so it is centred on the knob.
    if (slider.hasKeyboardFocus (false))
    {
        g.setColour (palette::accent.withAlpha (0.7f));
        g.drawEllipse (reducedBy (area, 1.0f), 1.0f);
    }
}

//==============================================================================
void FretprintEditor::CardButtonLook::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                            const juce::Colour&, bool highlighted, bool down)
{
    const auto r = reducedBy (button.getLocalBounds().toFloat(), 1.0f);
    // A button without the property yields an empty string, passes all the branches below and gets
    // the standard card at the end.
    const auto style = button.getProperties()[lookProperty::studioStyle].toString();
    const bool on = button.getToggleState();
    const bool enabled = button.isEnabled();

    if (style == "star")
    {
        // A star shows only its toggle state; hovering, pressing and disabling leave its circle
        // unchanged.
        g.setColour (on ? palette::accent : palette::muted.withAlpha (0.45f));
        g.drawEllipse (reducedBy (r, 2.0f), 1.0f);
        return;
    }

    if (style == "filter")
    {
        if (highlighted)
        {
            g.setColour (palette::accent.withAlpha (0.04f));
            g.fillRect (r);
        }
        // The underline does not depend on hovering, so a selected filter under the mouse shows
        // both the wash and the line.
        if (on)
        {
            g.setColour (palette::accent);
            g.fillRect (0, button.getHeight() - 2, button.getWidth(), 2);
        }
        return;
    }

    if (style == "quiet" || style == "mode" || style == "chain")
    {
        // An idle button of these styles has no background at all. When it is on, that colour
        // takes precedence over the hover colour.
        if (on || highlighted || down)
        {
            g.setColour (on ? cardButtonColours::on : palette::raised);
            g.fillRoundedRectangle (r, 2.0f);
        }
        if (style == "chain" && on)
        {
            g.setColour (juce::Colour (0xff617d66));
            g.drawRoundedRectangle (r, 2.0f, 1.0f);
        }
        return;
    }

    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const float enabledAlpha = enabled ? 1.0f : 0.5f;
    // Pressing deepens the fill only while the button is on, from 0.14 to 0.28. Disabling fades
    // the fill only while it is off, but the outline in both cases.
    g.setColour (on ? onColour.withAlpha (down ? 0.28f : 0.14f) : palette::raised.withAlpha (enabledAlpha));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour ((on || highlighted ? onColour : palette::line).withAlpha (enabledAlpha));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
}

void FretprintEditor::CardButtonLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto& properties = button.getProperties();
    const bool star = properties[lookProperty::studioStyle].toString() == "star";
    const auto caption = properties[lookProperty::studioCaption].toString();

    g.setOpacity (1.0f);
    // The colours are the reverse of the background's: a button that is off has accent text, one
    // that is on has plain text over its tinted fill.
    g.setColour ((button.getToggleState() ? palette::text : palette::accent)
                     .withAlpha (button.isEnabled() ? 1.0f : 0.35f));
    g.setFont (plainFont (star ? 30.0f : 16.0f));
    const juce::Rectangle<int> area (6, 2, juce::jmax (0, button.getWidth() - 12),
                                     juce::jmax (0, button.getHeight() - 4));
    // The caption property replaces the button's text on screen only; getButtonText keeps its
    // value. A caption that is too long is squeezed or shortened to stay on one line.
    g.drawFittedText (caption.isNotEmpty() ? caption : button.getButtonText(), area,
                      juce::Justification::centred, 1);
}

//==============================================================================
void FretprintEditor::SongPickerLook::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                            const juce::Colour&, bool highlighted, bool)
{
    // At rest nothing is painted and whatever lies behind shows through. Focus on a child
    // component counts as well, so keyboard users see the same outline as the mouse gives.
    if (!highlighted && !button.hasKeyboardFocus (true))
        return;
    g.setColour (juce::Colour (0xff68d7c8).withAlpha (0.55f));
    g.drawRoundedRectangle (reducedBy (button.getLocalBounds().toFloat(), 1.0f), 7.0f, 1.0f);
}

void FretprintEditor::SongPickerLook::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
    // The picker's owner draws its texts.
}

juce::Font FretprintEditor::SongPickerLook::getPopupMenuFont()
{
    return plainFont (13.0f);
}

//==============================================================================
void FretprintEditor::InvisibleSwitchLook::drawButtonBackground (juce::Graphics&, juce::Button&,
                                                                 const juce::Colour&, bool, bool)
{
    // An invisible click area: the artwork underneath shows the state.
}

// Kept empty because the base class would print the button's text over the artwork.
void FretprintEditor::InvisibleSwitchLook::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

//==============================================================================
FretprintEditor::MeterLook::MeterLook()
{
    // A combo box hands its look to the menu it opens, so these colours reach the menus of the
    // meter boxes.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff202d24));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffe2ece3));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff385440));
}

void FretprintEditor::MeterLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int,
                                               int, juce::ComboBox&)
{
    const auto W = static_cast<float> (width), H = static_cast<float> (height);
    g.setColour (juce::Colour (0xff233127));
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, 3.0f);
    g.setColour (juce::Colour (0xff3c4d40));
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp and
    // inside the box.
    g.drawRoundedRectangle (clippedRect (0.5f, 0.5f, W - 1.0f, H - 1.0f), 3.0f, 1.0f);

    juce::Path chevron;
    // Placed from the right edge, not from the button area JUCE passes; the label's width in
    // positionComboBoxText depends on these offsets.
    chevron.startNewSubPath (W - 15.0f, H / 2.0f - 2.0f);
    chevron.lineTo (W - 10.0f, H / 2.0f + 2.0f);
    chevron.lineTo (W - 5.0f, H / 2.0f - 2.0f);
    g.setColour (juce::Colour (0xffc1d5c7));
    g.strokePath (chevron, juce::PathStrokeType (1.5f));
}

void FretprintEditor::MeterLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // In a box 100 pixels wide the label runs from x 3 to 82 and the chevron from 85 to 95, which
    // leaves 3 pixels between them. Moving the chevron means changing the 21 as well.
    label.setBounds (3, 1, juce::jmax (0, box.getWidth() - 21), juce::jmax (0, box.getHeight() - 2));
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setFont (plainFont (14.0f));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffe2ece3));
}

//==============================================================================
void FretprintEditor::MetronomeButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const bool on = getToggleState();
    const auto c = on ? palette::accent : palette::muted;

    // The toggle state outranks hovering, so a running metronome looks the same with the mouse
    // over it.
    const float backgroundAlpha = on ? 0.18f : highlighted ? 0.10f : 0.0f;
    if (backgroundAlpha > 0.0f)
    {
        g.setColour (c.withAlpha (backgroundAlpha));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    }

    g.setColour (c);
    // The drawing uses fixed coordinates and does not scale: it is symmetric about x 16 and ends
    // near y 27, which suits a button about 32 pixels wide and high.
    juce::Path body;
    body.startNewSubPath (9.0f, 25.0f);
    body.lineTo (13.0f, 5.0f);
    body.lineTo (19.0f, 5.0f);
    body.lineTo (23.0f, 25.0f);
    body.closeSubPath();
    g.strokePath (body, juce::PathStrokeType (1.5f));
    g.drawLine (8.0f, 26.0f, 24.0f, 26.0f, 1.5f);
    // The rod swings from a fixed foot at (16, 23) to (23, 9) or (12, 9).
    g.drawLine (16.0f, 23.0f, on ? 23.0f : 12.0f, 9.0f, 1.5f);
    // The weight is 5 pixels across, centred at x 22.5 or 11.5 and y 9.5, so it sits at the rod's
    // tip; the two lines have to be changed together.
    g.fillEllipse (on ? 20.0f : 9.0f, 7.0f, 5.0f, 5.0f);
}
