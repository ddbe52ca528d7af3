#pragma once

#include "ui/Editor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The fill of a quiet, mode or chain card button while it is on.
namespace cardButtonColours
{
inline const juce::Colour on{ 0xff354c3c };
} // namespace cardButtonColours

// The editor's look-and-feel classes. None holds state that changes after construction; the
// framework calls their drawing operations while painting the controls that use them.

// The editor's own look: the palette's colours (controlSettings::editorLookColours) on the
// framework's controls, and its dialogs (the preset prompt, the preset messages) drawn as the
// cards are: a rounded panel with an outline and the palette's text. A dialog made through it
// (an alert window whose associated component is the editor) takes this look itself.
class FretprintEditor::EditorLook : public juce::LookAndFeel_V4
{
public:
    EditorLook();

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
};

// The "Learn my guitar" button: a mint rounded block with its text drawn by the background.
class FretprintEditor::CircularLearnLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted,
                               bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// The vertical graphic-EQ faders: a slot, dB ticks every 3 dB and a lit thumb.
class FretprintEditor::EQFaderLook : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float minPosition, float maxPosition, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
};

// The round EQ reset push button; it shows no text.
class FretprintEditor::EQResetLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted,
                               bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Horizontal sliders with a value box on the right; the thumb keeps 10 pixels off both ends.
class FretprintEditor::PlayerSliderLook : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float minPosition, float maxPosition, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
};

// A drawn metal knob with a knurled edge, a scale arc and a pointer.
class FretprintEditor::HardwareLook : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;
};

// A knob drawn from a knob-cap picture turned by the value; without a valid picture it draws
// the metal knob. Reads "ampFaceMount" and "pedalBypassed".
class FretprintEditor::ImageKnobLook : public FretprintEditor::HardwareLook
{
public:
    ImageKnobLook() = default;
    ImageKnobLook (juce::Image image, float opacityWhenDisabled = 0.55f, float scaleOfRing = 1.0f)
        : knobImage (std::move (image))
        , disabledOpacity (opacityWhenDisabled)
        , ringScale (scaleOfRing)
    {
    }

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;

    juce::Image knobImage;
    float disabledOpacity = 0.55f;
    float ringScale = 1.0f;
};

// Text buttons styled by "studioStyle", showing "studioCaption" when it is not empty.
class FretprintEditor::CardButtonLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted,
                               bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// The song picker button (its texts are drawn by its owner) and its menus.
class FretprintEditor::SongPickerLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted,
                               bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    juce::Font getPopupMenuFont() override;
};

// An invisible click area over artwork that shows the state itself.
class FretprintEditor::InvisibleSwitchLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted,
                               bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// The metronome card's beats-per-bar and note-value boxes and their menus.
class FretprintEditor::MeterLook : public juce::LookAndFeel_V4
{
public:
    MeterLook();

    void drawComboBox (juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};

// The header button that opens the metronome card; its toggle state shows whether the
// metronome runs (pendulum to the right and mint when on, to the left and muted when off).
class FretprintEditor::MetronomeButton : public juce::Button
{
public:
    explicit MetronomeButton (const juce::String& name = {})
        : juce::Button (name)
    {
    }

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
