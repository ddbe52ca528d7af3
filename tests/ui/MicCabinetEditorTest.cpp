/*
 * Checks the two-microphone cabinet editor from its text conversions up to its pixels. Conversions
 * and picture lookups run from tables alone, while the binding and enabling tests build the editor
 * on a real processor, change one side and read the other. Parameters are set before refresh(),
 * whose effect on the controls is then checked. The paint tests read single pixels, where alpha
 * tells whether and how strongly something was drawn.
 */
#include "ui/cabinet/MicCabinetEditor.h"
#include "ui/cabinet/MicArtwork.h"
#include "ui/cabinet/MicSlot.h"

#include "CardTestKit.h"
#include "processor/Processor.h"

#include <gtest/gtest.h>

namespace
{
using Studio = fpAudio::MicCabinetEditor;
using Slot = Studio::Slot;

// Takes the value in the parameter's own units and normalises it, since setValueNotifyingHost
// expects 0 to 1. The id must name a parameter of the processor.
void set (FretprintProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

TEST (MicCabinetEditor, KnobValueTexts)
{
    const struct
    {
        // Pan replaces the sign with a side letter and rounds to whole numbers, -12.4 to 12 L and
        // 12.5 to 13 R; values close to the middle, such as 0.0999, read C.
        int knob;
        double value;
        const char* text;
    } cases[] = {
        { Slot::position, 0.4, "0.400" },  { Slot::distance, 0.25, "0.250" },
        { Slot::level, -3.25, "-3.2 dB" }, { Slot::level, 6.0, "6.0 dB" },
        { Slot::pan, -0.05, "C" },         { Slot::pan, 0.0999, "C" },
        { Slot::pan, -12.4, "12 L" },      { Slot::pan, 30.0, "30 R" },
        { Slot::pan, -50.0, "50 L" },      { Slot::pan, 12.5, "13 R" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Slot::valueText (c.knob, c.value), c.text) << c.knob << " " << c.value;

    const struct
    {
        // The way back: a trailing L makes the number negative, C means 0, and a bare number keeps
        // its own sign.
        int knob;
        const char* text;
        double value;
    } typed[] = { { Slot::pan, "12 L", -12.0 },   { Slot::pan, "30 R", 30.0 },
                  { Slot::pan, "C", 0.0 },        { Slot::pan, "-7", -7.0 },
                  { Slot::level, "-6 dB", -6.0 }, { Slot::position, "0.75", 0.75 } };
    for (const auto& t : typed)
        EXPECT_DOUBLE_EQ (Slot::textValue (t.knob, t.text), t.value) << t.text;
}

// Built on a real processor's tree: titles, bindings in both directions and the double-click
// values of each microphone.
TEST (MicCabinetEditor, StripsAreBound)
{
    FretprintProcessor processor;
    // Declared after the processor so that it is destroyed first, while the parameters it is bound
    // to still exist.
    Studio studio (processor.parameters);
    studio.setSize (1100, 420);

    const struct
    {
        Slot& slot;
        const char* letter;
        double positionReset, distanceReset;
    } slots[] = { { *studio.slotA, "A", 0.4, 0.5 }, { *studio.slotB, "B", 0.7, 0.25 } };
    for (const auto& s : slots)
    {
        SCOPED_TRACE (s.letter);
        const juce::String id = juce::String ("mic") + s.letter;
        EXPECT_EQ (s.slot.onToggle.getButtonText(), "Mic " + juce::String (s.letter));
        EXPECT_EQ (s.slot.typeBox.getTitle(), id + " model");
        EXPECT_EQ (s.slot.typeBox.getNumItems(), 11);
        EXPECT_EQ (s.slot.knobs[Slot::pan].getTitle(), id + "Pan");
        EXPECT_NEAR (s.slot.knobs[Slot::position].getDoubleClickReturnValue(), s.positionReset, 1.0e-6);
        EXPECT_NEAR (s.slot.knobs[Slot::distance].getDoubleClickReturnValue(), s.distanceReset, 1.0e-6);
        EXPECT_DOUBLE_EQ (s.slot.knobs[Slot::level].getDoubleClickReturnValue(), 0.0);

        // Types count from 0 but combo box ids from 1, as JUCE keeps 0 for no selection, so type 9
        // selects id 10. The temporary string lives until set() returns, which keeps the raw
        // pointer valid.
        set (processor, (id + "Type").toRawUTF8(), 9.0f);
        EXPECT_EQ (s.slot.typeBox.getSelectedId(), 10);
        EXPECT_EQ (s.slot.typeBox.getText(), "Ribbon 121 sideways");
        s.slot.knobs[Slot::pan].setValue (-12.4, juce::sendNotificationSync);
        EXPECT_NEAR (processor.parameters.getRawParameterValue (id + "Pan")->load(), -12.4f, 1.0e-4f);
    }
    EXPECT_EQ (studio.slotA->getBounds(), juce::Rectangle<int> (0, 50, 252, 370));
    // B is flush with the right edge: 1100 - 252 = 848. Both strips leave the top 50 pixels free.
    EXPECT_EQ (studio.slotB->getBounds(), juce::Rectangle<int> (848, 50, 252, 370));
    // Speaker box hidden: knobs start at 74; cells (252 - 24) / 2 = 114 wide, (370 - 80) / 2 = 145 high.
    EXPECT_EQ (studio.slotB->knobs[Slot::pan].getBounds(), juce::Rectangle<int> (126, 219, 114, 127));
}

TEST (MicCabinetEditor, RefreshEnablesBySourceAndSwitch)
{
    const struct
    {
        const char* what;
        bool enabled, studioOn, privateSource;
        // The strips need an editable editor, the studio switch on and no private source. The
        // switch itself follows only the first, so it can be turned back on.
        bool slotsEnabled;
        const char* note;
    } cases[] = {
        { "editable, studio on", true, true, false, true,
          "Original voicings / approximate mic styles, not reference captures" },
        { "editable, studio off", true, false, false, false,
          "Original voicings / approximate mic styles, not reference captures" },
        { "not editable", false, true, false, false,
          "Original voicings / approximate mic styles, not reference captures" },
        { "private source from a saved state", true, true, true, false,
          "Reference pack unavailable / fixed cabinet fallback" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FretprintProcessor processor;
        Studio studio (processor.parameters);
        studio.setSize (1100, 420);
        set (processor, "cabMicMode", c.studioOn ? 1.0f : 0.0f);
        set (processor, "cabMicSource", c.privateSource ? 1.0f : 0.0f);
        studio.refresh (c.enabled);
        EXPECT_EQ (studio.studioSwitch.isEnabled(), c.enabled);
        EXPECT_EQ (studio.slotA->isEnabled(), c.slotsEnabled);
        EXPECT_EQ (studio.slotB->isEnabled(), c.slotsEnabled);
        EXPECT_EQ (studio.statusNote(), c.note);
        EXPECT_FALSE (studio.sourceBox.isVisible());
        EXPECT_FALSE (studio.bankBox.isVisible());
        EXPECT_FALSE (studio.slotA->speakerBox.isVisible());
        // Item 2 stays disabled in every case, yet the source parameter can still hold 1, as the
        // last case shows.
        EXPECT_FALSE (studio.sourceBox.isItemEnabled (2));
        // The private source offers no type without a grid set.
        EXPECT_EQ (studio.slotA->typeBox.isItemEnabled (1), !c.privateSource);
    }
}

TEST (MicArtwork, TypesToPictures)
{
    const struct
    {
        // Types 0 and 1 share picture 0, the second tilted; 8 and 9 share picture 7, the second
        // turned a quarter. Types outside 0 to 10 are held at the nearest end: -3 gives picture 0,
        // 99 gives picture 8.
        int type, image;
        float turn;
    } cases[] = {
        { 0, 0, 0.0f },  { 1, 0, -0.35f },
        { 2, 1, 0.0f },  { 3, 2, 0.0f },
        { 4, 3, 0.0f },  { 5, 4, 0.0f },
        { 6, 5, 0.0f },  { 7, 6, 0.0f },
        { 8, 7, 0.0f },  { 9, 7, juce::MathConstants<float>::halfPi },
        { 10, 8, 0.0f }, { -3, 0, 0.0f },
        { 11, 8, 0.0f }, { 99, 8, 0.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (fpAudio::micArtwork::imageIndex (c.type), c.image) << c.type;
        EXPECT_FLOAT_EQ (fpAudio::micArtwork::rotation (c.type), c.turn) << c.type;
    }
}

// A quarter turn lays a tall bar picture on its side; the tilt of -0.35 rad leans its top left.
TEST (MicArtwork, TurnedPicturesPixels)
{
    // Centred in the 60 pixel box at scale 1, the bar covers x 45 to 55 and y 20 to 80; a quarter
    // turn swaps the two ranges.
    juce::Image bar (juce::Image::ARGB, 10, 60, true);
    bar.clear (bar.getBounds(), juce::Colours::white);
    const auto drawn = [&bar] (float turn)
    {
        juce::Image canvas (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (canvas);
        fpAudio::micArtwork::drawPicture (g, bar, turn, { 20.0f, 20.0f, 60.0f, 60.0f }, 1.0f);
        return canvas;
    };
    const auto upright = drawn (0.0f);
    const auto sideways = drawn (juce::MathConstants<float>::halfPi);
    // At 25 pixels above the centre the bar's middle has shifted by 25 * tan (0.35), about 9, to x
    // = 41; as far below, it lies near 59.
    const auto tilted = drawn (-0.35f);
    EXPECT_EQ (upright.getPixelAt (50, 25).getAlpha(), 255);
    EXPECT_EQ (upright.getPixelAt (25, 50).getAlpha(), 0);
    EXPECT_EQ (sideways.getPixelAt (25, 50).getAlpha(), 255);
    EXPECT_EQ (sideways.getPixelAt (50, 25).getAlpha(), 0);
    // Leaning left at the top: the bar's top end lies left of centre, its bottom end right.
    EXPECT_EQ (tilted.getPixelAt (40, 25).getAlpha(), 255);
    EXPECT_EQ (tilted.getPixelAt (60, 25).getAlpha(), 0);
    EXPECT_EQ (tilted.getPixelAt (60, 75).getAlpha(), 255);
}

// The knob look draws a disabled knob at 28 %: the value arc at twelve o'clock of a full knob.
TEST (MicKnobLook, DisabledKnobAt28Percent)
{
    // Declared before the knob so that it outlives it: a component does not own its look.
    Studio::MicKnobLook look;
    juce::Slider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&look);
    // 1.25 pi to 2.75 pi, clockwise from the top: the middle of the sweep, 2 pi, is twelve
    // o'clock, so the arc covers it at value 1.
    knob.setRotaryParameters (3.926991f, 8.63938f, true);
    knob.setRange (0.0, 1.0);
    knob.setValue (1.0);
    knob.setColour (juce::Slider::rotarySliderFillColourId, Slot::accentOf (0));
    knob.setSize (100, 100); // centre (50, 50), arc radius 43: twelve o'clock at (50, 7)
    for (bool enabled : { true, false })
    {
        knob.setEnabled (enabled);
        const auto pixel = cardTest::render (knob).getPixelAt (50, 7);
        // 28 % of 255 is 71. Dimming changes the alpha alone, so the red read back stays the
        // accent's, within rounding.
        EXPECT_NEAR (pixel.getAlpha(), enabled ? 255 : 71, 4) << (enabled ? "enabled" : "disabled");
        EXPECT_NEAR (pixel.getRed(), Slot::accentOf (0).getRed(), 4);
    }
    knob.setLookAndFeel (nullptr);
}
