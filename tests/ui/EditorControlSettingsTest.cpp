// The control-settings tables reach the real controls of an editor built on a real processor.
#include "processor/Processor.h"
#include "tests/support/TemporaryHome.h"
#include "ui/ComponentLookup.h"
#include "ui/ControlSettings.h"
#include "ui/Editor.h"
#include "ui/EditorLooks.h"
#include "ui/LookProperties.h"

#include <gtest/gtest.h>

#include <memory>

using componentLookup::findById;

namespace
{
template <typename Look>
bool uses (juce::Component& c)
{
    return dynamic_cast<Look*> (&c.getLookAndFeel()) != nullptr;
}

struct Built
{
    juce::TemporaryFile favourites{ ".json" };
    FretprintProcessor processor{ favourites.getFile() };
    FretprintEditor editor{ processor };
};
} // namespace

// Every row of the controls table names a control of the editor with that text, title,
// tooltip, look and properties.
TEST (EditorControlSettings, EveryRowReachesItsControl)
{
    Built b;
    for (const auto& row : controlSettings::controls())
    {
        SCOPED_TRACE (row.id);
        auto* c = findById (b.editor, row.id);
        ASSERT_NE (c, nullptr);
        // (The learn button and the two workspace buttons are re-labelled by the poll and the
        // workspace rules.)
        const juce::StringArray relabelled{ "learnButton", "matchTab", "ampTab" };
        if (auto* button = dynamic_cast<juce::Button*> (c);
            button != nullptr && row.text[0] != 0 && !relabelled.contains (row.id))
        {
            EXPECT_EQ (button->getButtonText(), row.text);
        }
        if (row.title[0] != 0)
        {
            EXPECT_EQ (c->getTitle(), row.title);
        }
        // (The mode switch's tooltip is rewritten per mode by the workspace rules.)
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (c);
            tip != nullptr && row.tooltip[0] != 0 && juce::String (row.id) != "modeButton")
        {
            EXPECT_EQ (tip->getTooltip(), row.tooltip);
        }
        if (row.look == controlSettings::Look::cardButton)
        {
            EXPECT_TRUE (uses<FretprintEditor::CardButtonLook> (*c));
        }
        if (row.studioStyle[0] != 0)
        {
            EXPECT_EQ (c->getProperties()[lookProperty::studioStyle].toString(), row.studioStyle);
        }
        if (row.binding[0] != 0)
        {
            // A bound switch writes its parameter.
            auto* toggle = dynamic_cast<juce::Button*> (c);
            ASSERT_NE (toggle, nullptr);
            const bool before = toggle->getToggleState();
            toggle->setToggleState (!before, juce::sendNotificationSync);
            EXPECT_EQ (b.processor.parameters.getRawParameterValue (row.binding)->load() > 0.5f, !before);
            toggle->setToggleState (before, juce::sendNotificationSync);
        }
    }
}

// The eighteen dials: bound to their parameters, with the look and text box of their row; the
// delay dials have neither look nor text box of their own.
TEST (EditorControlSettings, DialsAreBoundWithTheirLooksAndTexts)
{
    Built b;
    for (const auto& row : controlSettings::dials())
    {
        SCOPED_TRACE (row.parameter);
        auto* slider = dynamic_cast<juce::Slider*> (findById (b.editor, row.parameter));
        ASSERT_NE (slider, nullptr);
        EXPECT_EQ (slider->getTitle(), juce::String (row.parameter) == "drive" ? "Gain" : row.caption);
        const bool rotary = row.style == controlSettings::Style::rotary;
        EXPECT_EQ (slider->getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag, rotary);
        switch (row.look)
        {
            case controlSettings::Look::player:
                EXPECT_TRUE (uses<FretprintEditor::PlayerSliderLook> (*slider));
                EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::TextBoxRight);
                EXPECT_TRUE (slider->isTextBoxEditable());
                break;
            case controlSettings::Look::hardware:
                EXPECT_TRUE (uses<FretprintEditor::HardwareLook> (*slider));
                EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::NoTextBox);
                break;
            default:
                EXPECT_FALSE (uses<FretprintEditor::HardwareLook> (*slider));
                EXPECT_FALSE (uses<FretprintEditor::PlayerSliderLook> (*slider));
                EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::NoTextBox);
        }
        // The attachment carries a value to the parameter.
        auto* parameter = b.processor.parameters.getParameter (row.parameter);
        const auto range = parameter->getNormalisableRange();
        const double target = range.convertFrom0to1 (0.25f);
        slider->setValue (target, juce::sendNotificationSync);
        EXPECT_NEAR (b.processor.parameters.getRawParameterValue (row.parameter)->load(),
                     range.snapToLegalValue ((float) target), 1.0e-3f * (range.end - range.start));
    }
    // Value texts as the formats give them.
    auto& gate = dynamic_cast<juce::Slider&> (*findById (b.editor, "gate"));
    auto& gateOn = dynamic_cast<juce::Button&> (*findById (b.editor, "gateToggle"));
    gateOn.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (gate.getTextFromValue (-50.0), "Off");
    gateOn.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (gate.getTextFromValue (-50.0), "-50.0 dB");
    EXPECT_EQ (dynamic_cast<juce::Slider&> (*findById (b.editor, "bass")).getTextFromValue (0.5), "5.0");
    EXPECT_EQ (dynamic_cast<juce::Slider&> (*findById (b.editor, "amount")).getTextFromValue (0.5), "50%");
    EXPECT_EQ (dynamic_cast<juce::Slider&> (*findById (b.editor, "transpose")).getTextFromValue (2.0),
               "+2 st");
    EXPECT_EQ (dynamic_cast<juce::Slider&> (*findById (b.editor, "gEq1000")).getTextFromValue (0.04),
               "0.0 dB");
}

// Items and ids of the boxes.
TEST (EditorControlSettings, BoxItems)
{
    Built b;
    auto& amp = dynamic_cast<juce::ComboBox&> (*findById (b.editor, "ampModelBox"));
    ASSERT_EQ (amp.getNumItems(), 10);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (amp.getItemId (i), i + 1);
    EXPECT_EQ (amp.getItemId (9), 101);
    EXPECT_EQ (amp.getItemText (9), "Heavy Metal");

    auto& beats = dynamic_cast<juce::ComboBox&> (*findById (b.editor, "metronomeBeats"));
    auto& unit = dynamic_cast<juce::ComboBox&> (*findById (b.editor, "metronomeUnit"));
    EXPECT_EQ (beats.getNumItems(), 16);
    EXPECT_EQ (beats.getItemId (15), 16);
    EXPECT_EQ (beats.getItemText (15), "16");
    EXPECT_EQ (unit.getItemText (3), "16");
    EXPECT_EQ (unit.getItemId (3), 4);

    // The cabinet box lists the parameter's own labels.
    auto& cab = dynamic_cast<juce::ComboBox&> (*findById (b.editor, "cab"));
    auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (b.processor.parameters.getParameter ("cab"));
    ASSERT_NE (parameter, nullptr);
    ASSERT_EQ (cab.getNumItems(), parameter->choices.size());
    for (int i = 0; i < cab.getNumItems(); ++i)
        EXPECT_EQ (cab.getItemText (i), parameter->choices[i]);

    // Pedal slot type boxes: the eight pedal names, bound to "board<n>Type".
    auto& slot5 = dynamic_cast<juce::ComboBox&> (*findById (b.editor, "board5Type"));
    EXPECT_EQ (slot5.getTitle(), "Pedal slot 5");
    EXPECT_EQ (slot5.getNumItems(), 8);
    EXPECT_EQ (slot5.getItemText (7), "Orbit octave");
    slot5.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ ((int) b.processor.parameters.getRawParameterValue ("board5Type")->load(), 2);
}

// The preset box lists the saved presets by name, in the processor's order, or says there are
// none.
TEST (EditorControlSettings, PresetBoxListsSavedPresets)
{
    testHome::TemporaryHome home;
    ASSERT_TRUE (home.directory().isDirectory());
    {
        Built b;
        auto& box = dynamic_cast<juce::ComboBox&> (*findById (b.editor, "presetBox"));
        EXPECT_EQ (box.getNumItems(), 0);
        EXPECT_EQ (box.getTextWhenNothingSelected(), "No saved presets yet");

        ASSERT_TRUE (b.processor.setAmpMode (true));
        ASSERT_TRUE (b.processor.saveCustomPreset ("Crunch", {}).wasOk());
        ASSERT_TRUE (b.processor.saveCustomPreset ("Air lead", {}).wasOk());
        FretprintEditor second (b.processor);
        auto& listed = dynamic_cast<juce::ComboBox&> (*findById (second, "presetBox"));
        const auto files = b.processor.customPresetFiles ({});
        ASSERT_EQ (listed.getNumItems(), 2);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (listed.getItemText (i), files[i].getFileNameWithoutExtension());
            EXPECT_EQ (listed.getItemId (i), i + 1);
            EXPECT_FALSE (listed.getItemText (i).endsWith (".svamp"));
        }
        EXPECT_EQ (listed.getTextWhenNothingSelected(), "Load a saved preset...");
    }
}
