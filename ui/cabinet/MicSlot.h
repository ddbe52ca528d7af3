#pragma once

#include "ui/cabinet/MicCabinetEditor.h"
#include "ui/cabinet/MicKnobLook.h"

// One microphone strip (A or B): on and phase switches, type and speaker boxes and the four
// knobs (position, distance, level, pan), bound to the microphone's parameters.
class fpAudio::MicCabinetEditor::Slot : public juce::Component
{
public:
    static constexpr int knobCount = 4;
    enum Knob
    {
        position,
        distance,
        level,
        pan
    };

    Slot() = default;
    ~Slot() override;

    // Sets up the strip of microphone `index` (0 A, 1 B) on the tree.
    void initialise (juce::AudioProcessorValueTreeState& tree, int index);

    void resized() override;
    void paint (juce::Graphics& g) override;

    // The value box text of a knob, and the value of typed text ("12 L" is -12 on the pan).
    static juce::String valueText (int knob, double value);
    static double textValue (int knob, const juce::String& text);
    static juce::Colour accentOf (int index) noexcept;

    // Shows or hides the speaker box, laying the strip out again when that changes.
    void setSpeakerBoxVisible (bool visible);

    int index = 0;
    juce::Colour accent;
    MicKnobLook look;
    juce::ToggleButton onToggle, phaseToggle{ "Phase" };
    juce::ComboBox typeBox, speakerBox;
    std::array<juce::Slider, knobCount> knobs;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> onAttachment, phaseAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> typeAttachment, speakerAttachment;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, knobCount>
        knobAttachments;
};
