#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The looks of the effects card's three pedals (delay, chorus, reverb). Both read the
// property "spacePedal" (0 delay, 1 chorus, 2 reverb) of the control they draw.
namespace spacePedals
{
// The lettering over a pedal's picture (knob captions and value texts): its colour on a live
// knob and on a disabled one, both drawn opaque, and the plate behind each value text (clear
// for none). The chorus's light face fades toward the dark card when the pedal is off, and its
// wave runs under the values, so its values sit on small plates of the face's own colour.
struct Lettering
{
    juce::Colour text, disabledText, valuePlate;

    // The lettering's colour on a live (enabled) knob or a disabled one.
    juce::Colour forKnob (bool enabled) const noexcept { return enabled ? text : disabledText; }
};
const Lettering& lettering (int pedal) noexcept;

// The eleven effects-pedal knobs, with their value box in the bottom 20 pixels. The value text
// is drawn in the pedal's lettering, on its plate (faded like the picture while the knob's
// "pedalBypassed" property is set).
class KnobLook : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// The footswitches: only a press shade and a hover or focus frame over the pedal artwork.
class FootLook : public juce::LookAndFeel_V4
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
};
} // namespace spacePedals
