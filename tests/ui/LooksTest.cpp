/*
 * Paints the looks of buttons, sliders, knobs and footswitches into transparent pictures and
 * compares chosen pixels with expected colours and opacities. Buttons go through render, which
 * paints the whole component; rotary knobs go through drawKnob, and linear sliders and
 * footswitches are drawn by calling the look's own method. The looks read their variant from the
 * component's state and named properties, so a test sets these before it paints. The layout tests
 * paint nothing and compare the rectangles from getSliderLayout. Sample points are fixed pixel
 * positions that belong to the component size set in the same test, so changing a size means
 * working them out again.
 */
#include "ui/EditorLooks.h"
#include "ui/LookProperties.h"
#include "ui/Palette.h"
#include "ui/SpacePedalLooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Editor = FretprintEditor;

juce::Image blankImage (int w, int h)
{
    // The last argument clears the picture to transparent, so an alpha of 0 at a pixel later means
    // that nothing was drawn there.
    return juce::Image (juce::Image::ARGB, w, h, true);
}

// Paints at one picture pixel per component unit with the component's corner at (0, 0), so sample
// points are the component's own coordinates. It needs no window, but the component must have its
// size already.
juce::Image render (juce::Component& component)
{
    auto image = blankImage (component.getWidth(), component.getHeight());
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

// Exact comparison, alpha included, with no tolerance. It suits only two pictures made by the same
// drawing calls.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Sizes are compared first, so the loop below reads the same positions in both pictures.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Adds up opacity in units of one full pixel. For one shape drawn at two opacities the sums are in
// the ratio of the opacities, so edge pixels need no special care.
double alphaSum (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getFloatAlpha();
    return sum;
}

// Colour channels within a tolerance, alpha checked separately (0..255).
void expectColour (juce::Colour actual, juce::Colour expected, int alpha, int tolerance = 3)
{
    EXPECT_NEAR (actual.getAlpha(), alpha, tolerance) << actual.toDisplayString (true);
    // A fully transparent pixel has no meaningful colour, so cases expecting alpha 0 can pass an
    // empty colour.
    if (alpha > 0)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toDisplayString (true);
    }
}

// A 120 x 40 button wired to its own CardButtonLook, ready to render. Tests may still change its
// state, properties and size before painting.
struct StyledButton
{
    explicit StyledButton (const juce::String& style, const juce::String& text = {})
    {
        button.setLookAndFeel (&look);
        button.setSize (120, 40);
        button.setButtonText (text);
        // An empty style leaves the property unset instead of storing an empty string, so the ""
        // cases show what the look does without one.
        if (style.isNotEmpty())
            button.getProperties().set (lookProperty::studioStyle, style);
    }
    // The button must let go of the look before the look is destroyed; JUCE does not own looks
    // that are set this way.
    ~StyledButton() { button.setLookAndFeel (nullptr); }

    // Declared before the button, so it is constructed first and destroyed last.
    Editor::CardButtonLook look;
    juce::TextButton button;
};

// A disc picture whose top half is red and bottom half blue, so turning it shows.
juce::Image twoToneDisc()
{
    auto image = blankImage (64, 64);
    juce::Graphics g (image);
    g.reduceClipRegion (0, 0, 64, 32);
    g.setColour (juce::Colours::red);
    g.fillEllipse (0.0f, 0.0f, 64.0f, 64.0f);
    // A clip region can only shrink within a context, so the lower half needs a second one that
    // starts with the full clip.
    juce::Graphics lower (image);
    lower.reduceClipRegion (0, 32, 64, 32);
    lower.setColour (juce::Colours::blue);
    lower.fillEllipse (0.0f, 0.0f, 64.0f, 64.0f);
    return image;
}

// Calls the look directly, so the slider needs no look set. The knob area is always 100 x 100 at
// the corner, while the picture has the slider's size and crops whatever goes beyond it. The
// angles run from 0 to pi, so position 0 is unturned, 0.5 a quarter turn and 1 half a revolution.
juce::Image drawKnob (juce::LookAndFeel_V4& look, juce::Slider& slider, float position)
{
    auto image = blankImage (slider.getWidth(), slider.getHeight());
    juce::Graphics g (image);
    look.drawRotarySlider (g, 0, 0, 100, 100, position, 0.0f, juce::MathConstants<float>::pi, slider);
    return image;
}
} // namespace

// Pixels of each "studioStyle" in the off, on, hovered and disabled states.
TEST (CardButtonLook, StylesDrawTheirBackgrounds)
{
    // Given to the button in each case, but expected only for the default style when on; the
    // "chain" and "mode" boxes are expected in their own colour despite it.
    const auto onColour = juce::Colour (0xffff0000);
    const struct
    {
        const char* style;
        bool on, over, enabled;
        // Sample point in the 120 x 40 button: (10, 20) is inside the box near its left side, and
        // row 39 is the bottom row, where the filter's underline lies.
        int x, y;
        juce::Colour colour;
        // Expected opacity from 0 to 255: 0.14 x 255 = 35.7 gives 36, and half opacity gives 128
        // for the disabled button.
        int alpha;
    } cases[] = {
        { "filter", true, false, true, 60, 39, palette::accent, 255 }, // underline, full width
        { "filter", true, false, true, 1, 38, palette::accent, 255 },
        { "filter", true, false, true, 60, 36, {}, 0 }, // no box above it
        { "filter", false, false, true, 60, 39, {}, 0 },
        { "chain", false, false, true, 10, 20, {}, 0 }, // nothing until hovered or on
        { "chain", false, true, true, 10, 20, palette::raised, 255 },
        { "chain", true, false, true, 10, 20, juce::Colour (0xff354c3c), 255 },
        { "quiet", false, false, true, 10, 20, {}, 0 },
        { "mode", true, false, true, 10, 20, juce::Colour (0xff354c3c), 255 },
        { "", false, false, true, 10, 20, palette::raised, 255 }, // default card button
        { "unknown", false, false, true, 10, 20, palette::raised, 255 },
        { "unknown", false, false, false, 10, 20, palette::raised, 128 },
        { "", true, false, true, 10, 20, onColour, 36 }, // on-colour at 0.14
        { "star", false, false, true, 60, 20, {}, 0 },   // only a ring
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.style << " on " << c.on << " over " << c.over << " enabled "
                                         << c.enabled << " at " << c.x << "," << c.y);
        // No text is passed, so no glyph can cover a sample point, not even the star's at the
        // centre.
        StyledButton b (c.style);
        b.button.setColour (juce::TextButton::buttonOnColourId, onColour);
        b.button.setToggleState (c.on, juce::dontSendNotification);
        b.button.setEnabled (c.enabled);
        if (c.over)
            b.button.setState (juce::Button::buttonOver);
        expectColour (render (b.button).getPixelAt (c.x, c.y), c.colour, c.alpha);
    }
}

// The chain button's outline when on is lighter than the quiet button's plain box.
TEST (CardButtonLook, ChainOutlineWhenOn)
{
    StyledButton chain ("chain"), quiet ("quiet");
    chain.button.setToggleState (true, juce::dontSendNotification);
    quiet.button.setToggleState (true, juce::dontSendNotification);
    // Column 1 at mid-height lies on the left edge, where the outline runs. Both buttons are on,
    // so the style is the only difference between the two samples.
    const auto withOutline = render (chain.button).getPixelAt (1, 20);
    const auto plain = render (quiet.button).getPixelAt (1, 20);
    EXPECT_GT (withOutline.getPerceivedBrightness(), plain.getPerceivedBrightness() + 0.05f);
}

// The star's ring is faint (muted at 0.45) when off and full accent when on.
TEST (CardButtonLook, StarRingBrightensWhenOn)
{
    StyledButton off ("star"), on ("star");
    on.button.setToggleState (true, juce::dontSendNotification);
    // The buttons have no text, so the sums hold the ring alone. Going from 0.45 to full opacity
    // should multiply the sum by 1 / 0.45, about 2.22.
    const double ratio = alphaSum (render (on.button)) / alphaSum (render (off.button));
    EXPECT_NEAR (ratio, 1.0 / 0.45, 0.15);
}

// A non-empty caption replaces the button's text; an empty one leaves it.
TEST (CardButtonLook, CaptionReplacesText)
{
    StyledButton captioned ("chain", "x"), plain ("chain", "PEDALS"), emptyCaption ("chain", "PEDALS");
    captioned.button.getProperties().set (lookProperty::studioCaption, "PEDALS");
    emptyCaption.button.getProperties().set (lookProperty::studioCaption, "");
    StyledButton uncaptioned ("chain", "x");

    EXPECT_TRUE (sameImage (render (captioned.button), render (plain.button)));
    EXPECT_TRUE (sameImage (render (emptyCaption.button), render (plain.button)));
    // The control case: it proves that the text does change the picture, without which the two
    // equalities above would say nothing.
    EXPECT_FALSE (sameImage (render (uncaptioned.button), render (plain.button)));
}

// The star's text is drawn at 30 points, the others at 16.
TEST (CardButtonLook, StarTextIsLarger)
{
    // Measures the height of a drawn "W" in whole rows, from the first to the last row with a
    // pixel more than half opaque. With no such pixel it returns 1, so if neither style drew text
    // the ratio would be 1 and miss the expected 1.875.
    const auto inkHeight = [] (const juce::String& style)
    {
        StyledButton b (style, "W");
        b.button.setSize (120, 60);
        const auto image = render (b.button);
        int top = -1, bottom = -1;
        for (int y = 10; y < 50; ++y) // inside the star's ring
            for (int x = 40; x < 80; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        return bottom - top + 1;
    };
    const int star = inkHeight ("star"), quiet = inkHeight ("quiet");
    // Glyph height grows in proportion to the point size; the tolerance takes up the rounding of
    // both heights to whole rows.
    EXPECT_NEAR (static_cast<double> (star) / quiet, 30.0 / 16.0, 0.25);
}

// The drawn thumb keeps 10 pixels inside both ends of the track, whatever position it gets.
TEST (PlayerSliderLook, ThumbKeepsMargin)
{
    Editor::PlayerSliderLook look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    const struct
    {
        // The track runs from x = 20 to 220, so the thumb's centre is held between 30 and 210.
        // Position 20 becomes 30, 400 becomes 210, and 120 lies inside the limits and stays.
        float position;
        int thumbCentre;
    } cases[] = { { 20.0f, 30 }, { 220.0f, 210 }, { -50.0f, 30 }, { 400.0f, 210 }, { 120.0f, 120 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        auto image = blankImage (240, 30);
        {
            // The inner block ends the drawing context before the picture is read, since a native
            // image may finish its drawing only then.
            juce::Graphics g (image);
            look.drawLinearSlider (g, 20, 0, 200, 30, c.position, 20.0f, 220.0f,
                                   juce::Slider::LinearHorizontal, slider);
        }
        expectColour (image.getPixelAt (c.thumbCentre, 15), juce::Colours::white, 255);
        // Nine pixels to either side of the centre is already past the thumb. At the lowest
        // centre, 30, this reads x = 21, so a little of the fill shows even there.
        expectColour (image.getPixelAt (c.thumbCentre - 9, 15), palette::accent, 255); // fill
        // Skips the right-hand check for centre 210, since 222 is not below 218; centres 30 and
        // 120 are checked.
        if (c.thumbCentre + 12 < 218) // clear of the track's rounded end
            expectColour (image.getPixelAt (c.thumbCentre + 9, 15), palette::line, 255); // track
        expectColour (image.getPixelAt (c.thumbCentre, 5), {}, 0);
    }
}

TEST (PlayerSliderLook, LayoutPutsBoxOnTheRight)
{
    Editor::PlayerSliderLook look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    slider.setSize (300, 40);
    auto layout = look.getSliderLayout (slider);
    // The 64 x 26 box sits flush right, at x = 300 - 64 = 236, and is centred vertically, at y =
    // (40 - 26) / 2 = 7. The track gets the rest less a gap of 8: 236 - 8 = 228.
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (236, 7, 64, 26));
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 228, 40));

    slider.setSize (40, 40); // narrower than the box: no room left for the track
    layout = look.getSliderLayout (slider);
    // The track's width must stop at 0 and not go negative.
    EXPECT_EQ (layout.sliderBounds.getWidth(), 0);
    EXPECT_EQ (layout.textBoxBounds.getCentre(), juce::Point<int> (20, 20));

    juce::LookAndFeel_V4 plain;
    juce::Slider vertical (juce::Slider::LinearVertical, juce::Slider::TextBoxBelow);
    vertical.setSize (60, 200);
    // A vertical slider must get the same track area as from the stock JUCE look, so the special
    // layout is for horizontal sliders only.
    EXPECT_EQ (look.getSliderLayout (vertical).sliderBounds, plain.getSliderLayout (vertical).sliderBounds);
}

// A disabled fader is drawn at 40 % opacity, and drawing after it is at full opacity again.
TEST (EQFaderLook, DisabledAtFortyPercentThenFullOpacity)
{
    Editor::EQFaderLook look;
    for (const bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled);
        juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        slider.setEnabled (enabled);
        auto image = blankImage (100, 300);
        {
            juce::Graphics g (image);
            // The thumb's position, 260, is near the lower end at 280, which leaves row 100 well
            // clear of it for sampling the bare slot.
            look.drawLinearSlider (g, 10, 20, 80, 260, 260.0f, 280.0f, 20.0f, juce::Slider::LinearVertical,
                                   slider);
            // Drawn through the same context after the fader: if the look left its reduced opacity
            // set, this square would come out at alpha 102 instead of 255.
            g.setColour (juce::Colours::red);
            g.fillRect (0, 0, 4, 4);
        }
        expectColour (image.getPixelAt (44, 100), juce::Colour (0xff7f8b86), enabled ? 255 : 102); // slot rim
        // The area starts at x = 10 and is 80 wide, so x = 50 is the middle of the slot. Disabled,
        // 0.4 x 255 = 102.
        expectColour (image.getPixelAt (50, 100), juce::Colour (0xff161e1d), enabled ? 255 : 102); // slot
        expectColour (image.getPixelAt (1, 1), juce::Colours::red, 255);

        // Nine tick marks cross the column left of the slot.
        int ticks = 0;
        bool inTick = false;
        for (int y = 0; y < 300; ++y)
        {
            const bool ink = image.getPixelAt (25, y).getAlpha() > 0;
            // Counts only the change from blank to ink going down the column, so a mark several
            // rows thick counts once.
            ticks += ink && !inTick ? 1 : 0;
            inTick = ink;
        }
        EXPECT_EQ (ticks, 9);
    }
}

TEST (EQFaderLook, Layout)
{
    Editor::EQFaderLook look;
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::TextBoxBelow);
    slider.setSize (60, 300);
    const auto layout = look.getSliderLayout (slider);
    // Side margins of 8 leave 60 - 16 = 44. The track runs from 12 to 264, and after another gap
    // of 12 the box runs from 276 to 298, 2 above the bottom.
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (8, 12, 44, 252));
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 276, 60, 22));
    // Narrower than the two side margins together, so no track area is left.
    slider.setSize (10, 30);
    EXPECT_TRUE (look.getSliderLayout (slider).sliderBounds.isEmpty());
}

// Without a valid picture the knob is the drawn metal knob; with one it is the picture.
TEST (ImageKnobLook, MissingPictureDrawsMetalKnob)
{
    Editor::HardwareLook metal;
    Editor::ImageKnobLook missing, withPicture (twoToneDisc(), 0.9f, 0.78f);
    juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    slider.setSize (100, 100);
    const auto expected = drawKnob (metal, slider, 0.3f);
    EXPECT_TRUE (sameImage (drawKnob (missing, slider, 0.3f), expected));
    EXPECT_FALSE (sameImage (drawKnob (withPicture, slider, 0.3f), expected));
    // Guards the comparisons above, as two blank pictures would also be equal.
    EXPECT_GT (expected.getPixelAt (50, 50).getAlpha(), 250); // a knob was drawn
}

// The picture turns with the value, is darkened when bypassed and dimmed when disabled.
TEST (ImageKnobLook, PictureTurnsDarkensAndDims)
{
    Editor::ImageKnobLook look (twoToneDisc(), 0.9f, 0.78f);
    const struct
    {
        float position;
        bool bypassed, enabled;
        // Expected colour 20 pixels above the knob's centre, in the half of the disc that is
        // uppermost after turning. Bypassing halves the channels: 255 becomes 128, or 0x80.
        juce::Colour top;
        int alpha;
    } cases[] = {
        { 0.0f, false, true, juce::Colours::red, 255 },
        { 1.0f, false, true, juce::Colours::blue, 255 }, // turned half a revolution
        { 0.0f, true, true, juce::Colour (0xff800000), 255 },
        { 1.0f, true, true, juce::Colour (0xff000080), 255 },
        { 0.0f, false, false, juce::Colour (231, 2, 2), 255 }, // red at 0.9 over the dark disc
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << c.position << " bypassed " << c.bypassed << " enabled " << c.enabled);
        juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider.setSize (100, 100);
        slider.setEnabled (c.enabled);
        slider.getProperties().set (lookProperty::pedalBypassed, c.bypassed);
        const auto image = drawKnob (look, slider, c.position);
        expectColour (image.getPixelAt (50, 30), c.top, c.alpha, 4); // inside the ring disc
    }
}

// "ampFaceMount" centres the knob on the whole component; its size stays that of the knob area.
TEST (ImageKnobLook, AmpFaceMountCentresOnComponent)
{
    // The component is 100 x 140 but the knob area is its top 100 x 100, so the centre moves from
    // y = 50 to y = 70 when mounted.
    Editor::ImageKnobLook look (twoToneDisc());
    for (const bool mounted : { false, true })
    {
        SCOPED_TRACE (mounted);
        juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider.setSize (100, 140);
        slider.getProperties().set (lookProperty::ampFaceMount, mounted);
        const auto image = drawKnob (look, slider, 0.0f);
        int top = -1, bottom = -1;
        for (int y = 0; y < 140; ++y)
        {
            const auto p = image.getPixelAt (50, y);
            // Either bright colour counts, so the scan spans both halves of the disc.
            if (p.getRed() > 200 || p.getBlue() > 200)
            {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        // Adding 1 accounts for the last row's own height: rows 6 to 93 give a centre of (6 + 93 +
        // 1) / 2 = 50 and a height of 88.
        EXPECT_NEAR ((top + bottom + 1) / 2.0, mounted ? 70.0 : 50.0, 1.5);
        EXPECT_NEAR (bottom - top + 1, 88, 2);
    }
}

// The metronome pictogram: pendulum weight right and mint when on, left and muted when off.
TEST (MetronomeButton, PendulumShowsState)
{
    const struct
    {
        bool on, over;
        int weightX;
        juce::Colour colour;
        int backgroundAlpha;
    } cases[] = {
        { true, false, 22, palette::accent, 46 },
        { false, false, 11, palette::muted, 0 },
        { false, true, 11, palette::muted, 26 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "on " << c.on << " over " << c.over);
        Editor::MetronomeButton button ("metronome");
        button.setSize (32, 32);
        button.setToggleState (c.on, juce::dontSendNotification);
        if (c.over)
            button.setState (juce::Button::buttonOver);
        const auto image = render (button);
        expectColour (image.getPixelAt (c.weightX, 9), c.colour, 255);
        expectColour (image.getPixelAt (c.on ? 11 : 22, 9).withAlpha (1.0f), c.colour, 255, 255);
        // Looks at the mirrored place on the weight's row. The limit is not 0, because the
        // background or a thin line may leave some ink there.
        EXPECT_LT (image.getPixelAt (c.on ? 10 : 23, 9).getAlpha(), 140); // the weight is not there
        // A corner point clear of the pictogram. At such low alpha the stored channels are coarse:
        // at 26 one step is worth about 10 of 255 once converted back, hence the wider tolerance.
        expectColour (image.getPixelAt (29, 2), c.colour, c.backgroundAlpha, 8);
    }
}

// Each effects pedal has its own knob face, chosen by "spacePedal".
TEST (SpacePedalKnobLook, FacePerPedal)
{
    spacePedals::KnobLook look;
    const struct
    {
        int pedal;
        // Half-way between the two ends of the face's gradient; for pedal 0 the red channel is
        // (104 + 9) / 2, about 56.
        juce::Colour centre;
    } cases[] = {
        { 0, juce::Colour (0xff68ddf4).interpolatedWith (juce::Colour (0xff0991c5), 0.5f) },
        { 1, juce::Colour (0xffd1dedd).interpolatedWith (juce::Colour (0xff687b81), 0.5f) },
        { 2, juce::Colour (0xff41474a).interpolatedWith (juce::Colour (0xff111719), 0.5f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pedal);
        juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider.setSize (88, 88);
        slider.getProperties().set (lookProperty::spacePedal, c.pedal);
        const auto image = drawKnob (look, slider, 0.5f);
        // The sample is 2 pixels off the centre, slightly before the gradient's middle, which the
        // tolerance of 8 allows for. The 88 x 88 picture crops the area's right and bottom edges
        // but not this point.
        expectColour (image.getPixelAt (48, 48), c.centre, 255, 8); // 100 x 100 area: centre (50, 50)
    }
}

TEST (SpacePedalKnobLook, Layout)
{
    spacePedals::KnobLook look;
    juce::Slider slider;
    slider.setSize (70, 90);
    const auto layout = look.getSliderLayout (slider);
    // The knob gets a 70 x 70 square at the top, and the box starts right under it, using 19 of
    // the 20 rows left.
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 70, 70));
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 70, 70, 19));
}

// A pressed footswitch is shaded inside its margin: 80 pixels for the reverb, 8 otherwise.
TEST (SpacePedalFootLook, PressShadeWithinMargin)
{
    spacePedals::FootLook look;
    for (const int pedal : { 0, 2 })
    {
        SCOPED_TRACE (pedal);
        juce::ToggleButton button;
        button.setSize (300, 100);
        button.getProperties().set (lookProperty::spacePedal, pedal);
        auto image = blankImage (300, 100);
        {
            juce::Graphics g (image);
            // The last two arguments are highlighted and down: the switch is drawn pressed without
            // the pointer over it.
            look.drawToggleButton (g, button, false, true);
        }
        // x = 40 is inside the reverb's margin of 80 and so stays clear, but is past the margin of
        // 8 of the other pedal. The 80 can apply only to the sides: a height of 100 would leave
        // nothing to shade, yet (150, 50) is shaded for both.
        EXPECT_NEAR (image.getPixelAt (40, 50).getAlpha(), pedal == 2 ? 0 : 56, 2);
        EXPECT_NEAR (image.getPixelAt (150, 50).getAlpha(), 56, 2);
        EXPECT_EQ (image.getPixelAt (150, 2).getAlpha(), 0);
    }
}
