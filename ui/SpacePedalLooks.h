#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The looks of the effects card's three pedals (delay, chorus, reverb). Both read the
// property "spacePedal" (0 delay, 1 chorus, 2 reverb) of the control they draw.
namespace spacePedals
{
// The eleven effects-pedal knobs, with their value box in the bottom 20 pixels.
class KnobLook : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
};

// The footswitches: only a press shade and a hover or focus frame over the pedal artwork.
class FootLook : public juce::LookAndFeel_V4
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
};
} // namespace spacePedals
