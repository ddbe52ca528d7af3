#pragma once

#include "ui/cabinet/MicCabinetEditor.h"

// The microphone strips' knobs: a thin arc track with the value arc in the slider's fill colour,
// a dark body and a light pointer; dimmed when disabled.
class fpAudio::MicCabinetEditor::MicKnobLook : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion,
                           float startAngle, float endAngle, juce::Slider& slider) override;
};
