#include "ui/EditorLooks.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Editor = FretprintEditor;

juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

int inkedPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}

// A text button with a look attached for the life of the fixture.
struct LookedButton
{
    LookedButton (juce::LookAndFeel& lookToUse, const juce::String& text, int w, int h)
        : look (lookToUse)
    {
        button.setLookAndFeel (&look);
        button.setButtonText (text);
        button.setSize (w, h);
    }
    ~LookedButton() { button.setLookAndFeel (nullptr); }

    juce::LookAndFeel& look;
    juce::TextButton button;
};
} // namespace

// The learn button's mint block fades by state: disabled, pressed, hovered, resting.
TEST (CircularLearnLook, BlockAlphaByState)
{
    Editor::CircularLearnLook look;
    const struct
    {
        bool enabled;
        juce::Button::ButtonState state;
        int alpha;
    } cases[] = {
        { false, juce::Button::buttonNormal, 77 },
        { true, juce::Button::buttonDown, 166 },
        { true, juce::Button::buttonOver, 242 },
        { true, juce::Button::buttonNormal, 217 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "enabled " << c.enabled << " state " << c.state);
        LookedButton b (look, "Learn my guitar", 200, 50);
        b.button.setEnabled (c.enabled);
        b.button.setState (c.state);
        const auto image = render (b.button);
        const auto block = image.getPixelAt (6, 25);
        EXPECT_NEAR (block.getAlpha(), c.alpha, 3);
        EXPECT_NEAR (block.getGreen(), palette::accent.getGreen(), 4);
        EXPECT_EQ (image.getPixelAt (0, 25).getAlpha(), 0); // inset by 1
    }

    // The text is drawn by the background, in the dark background colour, in the middle.
    LookedButton withText (look, "Learn my guitar", 200, 50), withoutText (look, "", 200, 50);
    const auto a = render (withText.button), b = render (withoutText.button);
    int darker = 0;
    for (int x = 40; x < 160; ++x)
        darker += a.getPixelAt (x, 25).getPerceivedBrightness()
                  < b.getPixelAt (x, 25).getPerceivedBrightness() - 0.2f;
    EXPECT_GT (darker, 5);
}

// The reset button is a round knob: its cap moves down 2 pixels when pressed and lightens on hover.
TEST (EQResetLook, CapMovesWhenPressedAndLightensOnHover)
{
    Editor::EQResetLook look;
    const auto capTop = [&] (juce::Button::ButtonState state, float* brightness)
    {
        LookedButton b (look, "Reset", 60, 60);
        b.button.setState (state);
        const auto image = render (b.button);
        *brightness = image.getPixelAt (30, 30).getPerceivedBrightness();
        // The cap's ring (0xffeaf0eb) is the brightest thing on the centre column near the top.
        int top = -1;
        float best = 0.0f;
        for (int y = 4; y < 30; ++y)
            if (const float v = image.getPixelAt (30, y).getPerceivedBrightness(); v > best + 0.01f)
            {
                best = v;
                top = y;
            }
        return top;
    };
    float normal = 0, over = 0, down = 0;
    const int normalTop = capTop (juce::Button::buttonNormal, &normal);
    const int overTop = capTop (juce::Button::buttonOver, &over);
    const int downTop = capTop (juce::Button::buttonDown, &down);
    EXPECT_EQ (overTop, normalTop);
    EXPECT_EQ (downTop, normalTop + 2);
    EXPECT_GT (over, normal + 0.02f);

    LookedButton b (look, "Reset", 60, 60);
    EXPECT_EQ (render (b.button).getPixelAt (30, 1).getAlpha(), 0); // inset by 4
}

// The song picker shows only a hover outline; the invisible switch shows nothing at all.
TEST (ButtonLooks, PickerOutlineAndInvisibleSwitch)
{
    Editor::SongPickerLook picker;
    Editor::InvisibleSwitchLook invisible;
    for (const auto state :
         { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        SCOPED_TRACE (state);
        LookedButton p (picker, "Song title", 160, 40), s (invisible, "Switch", 160, 40);
        p.button.setState (state);
        s.button.setState (state);
        s.button.setToggleState (true, juce::dontSendNotification);
        const auto pickerImage = render (p.button);
        if (state == juce::Button::buttonNormal)
            EXPECT_EQ (inkedPixels (pickerImage), 0);
        else
            EXPECT_GT (pickerImage.getPixelAt (80, 1).getAlpha(), 0); // outline at the top edge
        EXPECT_EQ (pickerImage.getPixelAt (80, 20).getAlpha(), 0);    // no text, no fill
        EXPECT_EQ (inkedPixels (render (s.button)), 0);
    }
    EXPECT_NEAR (picker.getPopupMenuFont().getHeight(), 13.0f, 0.01f);
}

// The meter boxes: dark fill, a chevron at the right and the text placed left of it.
TEST (MeterLook, BoxChevronAndLabel)
{
    Editor::MeterLook look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.setSize (80, 24);
    box.addItem ("4", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    const auto image = render (box);
    EXPECT_EQ (image.getPixelAt (20, 12), juce::Colour (0xff233127));
    EXPECT_GT (image.getPixelAt (70, 14).getPerceivedBrightness(), 0.5f); // chevron's tip

    juce::Label* label = nullptr;
    for (auto* child : box.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (3, 1, 59, 22));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xffe2ece3));
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff385440));
    box.setLookAndFeel (nullptr);
}

// The metal knob's value arc takes the slider's fill colour when enabled and muted when not.
TEST (HardwareLook, ValueArcColour)
{
    Editor::HardwareLook look;
    for (const bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled);
        juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider.setSize (100, 100);
        slider.setEnabled (enabled);
        slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        {
            juce::Graphics g (image);
            // A full value arc from twelve o'clock to six, radius 36 + 6 = 42 about (50, 50).
            look.drawRotarySlider (g, 0, 0, 100, 100, 1.0f, 0.0f, juce::MathConstants<float>::pi, slider);
        }
        const auto arc = image.getPixelAt (92, 50); // three o'clock on the arc
        const auto expected = enabled ? juce::Colours::red : palette::muted;
        EXPECT_NEAR (arc.getRed(), expected.getRed(), 30);
        EXPECT_NEAR (arc.getGreen(), expected.getGreen(), 30);
        EXPECT_EQ (image.getPixelAt (50, 2).getAlpha(), 0); // nothing beyond the arc
    }
}
