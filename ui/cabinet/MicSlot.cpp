/*
 * Builds one microphone strip and keeps its controls tied to the parameter tree. Initialise
 * derives the parameter names from the microphone's letter, fills the boxes, attaches the controls
 * and then replaces the knobs' texts with valueText and textValue. The knob table drives this loop
 * and the captions in paint, while resized places the knobs through the Knob enum, so table and
 * enum must keep one order. The layout depends on whether the speaker box is visible, and paint
 * puts the captions below wherever resized left the knobs.
 */
#include "ui/cabinet/MicSlot.h"

#include "engine/cabinet/MicTypes.h"

#include <cmath>

namespace
{
using Slot = fpAudio::MicCabinetEditor::Slot;

struct KnobSpec
{
    const char* control; // the parameter is "mic" + letter + control
    const char* name;    // for the tooltip
    const char* caption;
    int decimals;
    float resetA, resetB; // double-click values of microphone A and B
};

// Indexed by Slot::Knob: position, distance, level, pan. The control strings complete the
// parameter IDs, as in "micBPan".
const KnobSpec knobSpecs[Slot::knobCount] = {
    { "Position", "Position", "POSITION", 3, 0.4f, 0.7f },
    { "Distance", "Distance", "DISTANCE", 3, 0.5f, 0.25f },
    { "Level", "Level", "MIC LEVEL", 1, 0.0f, 0.0f },
    { "Pan", "Pan", "PAN", 1, 0.0f, 0.0f },
};

juce::String letterOf (int index)
{
    return index == 0 ? "A" : "B";
}
} // namespace

Slot::~Slot()
{
    // JUCE expects no component to refer to a look-and-feel that is being destroyed, so the knobs
    // let go of look before the members are torn down.
    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
}

juce::Colour Slot::accentOf (int micIndex) noexcept
{
    return juce::Colour (micIndex == 0 ? 0xffedb394 : 0xff9bd7c2);
}

juce::String Slot::valueText (int knob, double value)
{
    switch (knob)
    {
        case position:
        case distance:
            return juce::String (value, 3);
        case level:
            return juce::String (value, 1) + " dB";
        default:
            break;
    }
    // What remains is the pan. -12.4 reads "12 L", 30 reads "30 R", and a magnitude below 0.1
    // reads "C".
    const double magnitude = std::abs (value);
    if (magnitude < 0.1)
        return "C";
    return juce::String (std::lround (magnitude)) + (value < 0.0 ? " L" : " R");
}

double Slot::textValue (int knob, const juce::String& text)
{
    const auto t = text.trim();
    // JUCE reads the leading number and ignores what follows, so "-6 dB" gives -6. Text without a
    // number, such as "C", gives 0, the pan's centre.
    const double number = t.getDoubleValue();
    // The absolute value makes "12 L" and "-12 L" both mean -12.
    if (knob == pan && t.endsWithIgnoreCase ("L"))
        return -std::abs (number);
    return number;
}

void Slot::initialise (juce::AudioProcessorValueTreeState& tree, int micIndex)
{
    index = micIndex;
    accent = accentOf (micIndex);
    const juce::String id = "mic" + letterOf (micIndex);

    onToggle.setButtonText ("Mic " + letterOf (micIndex));
    onToggle.setColour (juce::ToggleButton::tickColourId, accent);
    addAndMakeVisible (onToggle);
    onAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, id + "On", onToggle);

    phaseToggle.setTooltip ("Invert this microphone's polarity before mixing it with the other microphone.");
    addAndMakeVisible (phaseToggle);
    phaseAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        tree, id + "Phase", phaseToggle);

    typeBox.setTitle (id + " model");
    // The items go in before the attachment is made, because that selects the entry for the
    // parameter's current value at once. Item IDs start at 1, as JUCE keeps 0 for no selection.
    for (int t = 0; t < fpAudio::numMicTypes; ++t)
        typeBox.addItem (fpAudio::micTypes[(size_t) t].label, t + 1);
    addAndMakeVisible (typeBox);
    typeAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (tree, id + "Type", typeBox);

    speakerBox.setTitle (id + " speaker");
    speakerBox.addItemList ({ "Speaker A", "Speaker B" }, 1);
    // Added without being shown; setSpeakerBoxVisible brings it up.
    addChildComponent (speakerBox);
    speakerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        tree, id + "Speaker", speakerBox);

    for (int k = 0; k < knobCount; ++k)
    {
        const auto& spec = knobSpecs[k];
        auto& knob = knobs[(size_t) k];
        const juce::String parameterId = id + spec.control;
        knob.setTitle (parameterId);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        // In radians clockwise from the top: 1.25 pi to 2.75 pi, a sweep of 270 degrees from lower
        // left over the top to lower right. The last argument stops the knob at its ends.
        knob.setRotaryParameters (3.926991f, 8.63938f, true);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 88, 19);
        knob.setColour (juce::Slider::rotarySliderFillColourId, accent);
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffe0e9e1));
        knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        knob.setTooltip (juce::String (spec.name)
                         + " / drag vertically or type a value. Double-click to reset.");
        knob.setLookAndFeel (&look);
        addAndMakeVisible (knob);
        knobAttachments[(size_t) k] =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterId, knob);
        knob.setNumDecimalPlacesToDisplay (spec.decimals);
        // Has to follow the attachment, which sets the parameter's default as the double-click
        // value. Position thus resets to 0.4 on A and 0.7 on B.
        knob.setDoubleClickReturnValue (true, micIndex == 0 ? spec.resetA : spec.resetB);
        // The attachment installs the parameter's own texts; these replace them.
        knob.textFromValueFunction = [k] (double value) { return valueText (k, value); };
        knob.valueFromTextFunction = [k] (const juce::String& text) { return textValue (k, text); };
        // The box still shows the text made by the attachment's functions until it is rebuilt
        // here.
        knob.updateText();
    }
}

void Slot::setSpeakerBoxVisible (bool visible)
{
    if (speakerBox.isVisible() == visible)
        return;
    // Visibility changes first, because resized reads it to choose the top of the knobs.
    speakerBox.setVisible (visible);
    resized();
}

void Slot::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    onToggle.setBounds (10, 7, 110, 26);
    phaseToggle.setBounds (w - 94, 7, 86, 26);
    typeBox.setBounds (12, 40, w - 24, 28);
    speakerBox.setBounds (12, 74, w - 24, 24);
    // With the speaker box hidden the knobs move up by 28 px into its place.
    const int t = speakerBox.isVisible() ? 102 : 74;
    const int d = (w - 24) / 2;
    // Two rows share the remaining height. For h 400 and a hidden box, e is (400 - 74 - 6) / 2 =
    // 160 and a knob is 142 high; the 18 px left over hold the 16 px caption drawn in paint.
    const int e = (h - t - 6) / 2;
    const int knobHeight = std::max (e - 18, 0);
    knobs[position].setBounds (12, t, d, knobHeight);
    knobs[distance].setBounds (12 + d, t, d, knobHeight);
    knobs[level].setBounds (12, t + e, d, knobHeight);
    knobs[pan].setBounds (12 + d, t + e, d, knobHeight);
}

void Slot::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff202e25));
    g.fillRoundedRectangle (bounds, 10.0f);
    g.setColour (accent.withAlpha (0.35f));
    g.fillRoundedRectangle (14.0f, 0.0f, std::max (bounds.getWidth() - 28.0f, 0.0f), 2.0f, 1.0f);

    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.setColour (juce::Colour (0xffacbcb0));
    for (int k = 0; k < knobCount; ++k)
    {
        const auto& knob = knobs[(size_t) k];
        g.drawText (knobSpecs[k].caption,
                    juce::Rectangle<int> (knob.getX(), knob.getBottom(), knob.getWidth(), 16),
                    juce::Justification::centred, false);
    }
}
