/*
 * Decides what the editor shows, binds pedal knobs to parameters and places the controls.
 * showWorkspace() is the centre: it turns a request into a workspace the current mode allows,
 * records what is shown, sets visibility, lets configurePedal() rebuild changed knobs, runs the
 * layout and ends with one polling tick. That tick compares the processor with the records and
 * would call showWorkspace() again if they were stale, so recording has to come first. The layout
 * reads the same records and also checks which knobs have an attachment.
 */
#include "ui/ComponentLookup.h"
#include "ui/Editor.h"

#include "processor/ParameterLayout.h"
#include "processor/Processor.h"
#include "ui/ControlSettings.h"
#include "ui/EditorLayout.h"
#include "ui/EditorLooks.h"
#include "ui/EditorText.h"
#include "ui/LookProperties.h"
#include "ui/cabinet/MicCabinetEditor.h"
#include "ui/cabinet/MicPositionPad.h"
#include "ui/cards/AccountCard.h"
#include "ui/cards/EffectsCard.h"
#include "ui/cards/LooperCard.h"
#include "ui/cards/ToolCard.h"
#include "ui/cards/TunerCard.h"
#include "ui/eq/OutputEQView.h"
#include "ui/hardware/GraphicEqFace.h"
#include "ui/hardware/HardwareGeometry.h"
#include "ui/setup/SetupCard.h"

#include <cmath>

using componentLookup::findById;

namespace
{
// The knobs of each pedal type: parameter control and label.
struct PedalKnobSpec
{
    const char* control;
    const char* label;
};

// A list has at most three entries, one per knob of a slot, and its order is the knob order. The
// control becomes part of the parameter id, while the label is for display: Drive reads "Boost"
// for type 2 and "Oct up" for type 7. Type 0 and unknown types get no knobs.
std::vector<PedalKnobSpec> knobsForPedalType (int type)
{
    switch (type)
    {
        case 1:
            return { { "Level", "Output" }, { "Drive", "Distortion" } };
        case 2:
            return { { "Drive", "Boost" }, { "Tight", "Tight" } };
        case 3:
            return { { "Position", "Position" } };
        case 4:
        case 5:
            return { { "Drive", "Drive" }, { "Tone", "Tone" }, { "Level", "Level" } };
        case 6:
            return { { "Compression", "Compression" }, { "Attack", "Attack" }, { "Level", "Level" } };
        case 7:
            return { { "Drive", "Oct up" }, { "Tone", "Oct down" }, { "Level", "Dry" } };
        default:
            return {};
    }
}

// The main dials that sit on the amp face.
constexpr int ampFaceDials[] = { FretprintEditor::driveDial,    FretprintEditor::bassDial,
                                 FretprintEditor::middleDial,   FretprintEditor::trebleDial,
                                 FretprintEditor::presenceDial, FretprintEditor::resonanceDial,
                                 FretprintEditor::masterDial };
} // namespace

//==================================================================================================
bool FretprintEditor::heavyMetalVoice (bool ampMode, int ampModel, int ampVoice) noexcept
{
    // Voice 4 counts only together with model 3 in amp mode; the same voice number in song mode or
    // under another model does not bring up the heavy metal page.
    return ampMode && ampModel == 3 && ampVoice == 4;
}

float FretprintEditor::parameterValueOr (const char* id, float fallback) const
{
    // An id that is not in the parameter layout gives a null pointer, which the fallback covers.
    if (auto* v = processor.parameters.getRawParameterValue (id))
        return v->load();
    return fallback;
}

int FretprintEditor::slotTypeValue (int slot) const
{
    return (int) parameterValueOr (fpAudio::pedalSlotId (slot, "Type").toRawUTF8(), 0.0f);
}

FretprintEditor::Dial& FretprintEditor::slotKnob (int slot, int knob)
{
    // Slot 0 has members of its own and slot n is boardSlots[n - 1], so slot 3 is entry 2. Callers
    // must keep slot below pedalSlotTotal and knob below 3.
    return slot == 0 ? pedalKnobs[(size_t) knob] : boardSlots[(size_t) slot - 1].slotKnobs[(size_t) knob];
}

FretprintEditor::Choice& FretprintEditor::slotType (int slot)
{
    return slot == 0 ? choices[pedalChoice] : boardSlots[(size_t) slot - 1].type;
}

juce::Button& FretprintEditor::slotFootswitch (int slot)
{
    return slot == 0 ? static_cast<juce::Button&> (pedalFootswitch)
                     : boardSlots[(size_t) slot - 1].footswitch;
}

int FretprintEditor::visiblePedalSlots() const
{
    // The stored count is held between 4 and 12, then raised to reach the last filled slot, so a
    // low count never hides a pedal. A count of 5 with a pedal at slot index 8 gives 9.
    int n = std::min (12, (int) std::nearbyint (parameterValueOr ("pedalSlotCount", 4.0f)));
    n = std::max (n, 4);
    for (int k = 4; k < pedalSlotTotal; ++k)
        if (parameterValueOr (fpAudio::pedalSlotId (k, "Type").toRawUTF8(), 0.0f) > 0.0f)
            n = std::max (n, k + 1);
    return n;
}

void FretprintEditor::setAmpKnobLook (int face)
{
    // The sliders do not own the look; it stays with ampKnobLooks. showWorkspace() passes the last
    // index for the heavy metal voice and the model number otherwise.
    auto* look = ampKnobLooks[(size_t) juce::jlimit (0, ampFaceCount - 1, face)].get();
    for (int d : ampFaceDials)
        dials[(size_t) d].slider.setLookAndFeel (look);
    ampTightDial.slider.setLookAndFeel (look);
    ampLevelDial.slider.setLookAndFeel (look);
}

void FretprintEditor::showWorkspace (int requested)
{
    accountCard->setVisible (false);
    const bool amp = processor.ampMode.load();
    const bool song = !amp;

    // Requests are limited to 0..5 and then fitted to the mode: song mode has only the match and
    // amp workspaces, and amp mode has no match workspace. Asking for the cabinet in song mode
    // therefore opens the amp workspace.
    int w = juce::jlimit (0, 5, requested);
    if (song)
        w = w == hardware::matchWorkspace ? hardware::matchWorkspace : hardware::ampWorkspace;
    else if (w == hardware::matchWorkspace)
        w = hardware::ampWorkspace;

    // The layout and the closing tick read these members, so they are set first. If shownAmpVoice
    // or shownAmpModel were stale when timerCallback() runs, pollDetectChanges() would come
    // straight back here.
    ampPageInAmpMode = amp && w == hardware::ampWorkspace;
    currentWorkspace = w;
    shownAmpVoice = processor.ampVoice.load();
    shownAmpModel = (int) parameterValueOr ("amp", 0.0f);

    const bool heavy = heavyMetalVoice (amp, shownAmpModel, shownAmpVoice);
    setAmpKnobLook (heavy ? ampFaceCount - 1 : shownAmpModel);
    const bool heavyPage = heavy && w == hardware::ampWorkspace;
    ampTightDial.slider.setVisible (heavyPage);
    ampLevelDial.slider.setVisible (heavyPage);
    ampTubeBox.setVisible (heavyPage);
    for (auto& t : voicingToggles)
        t.setVisible (false);

    // Texts.
    modeButton.setTooltip (song ? "Click Strumvale to create your own amp sound"
                                : "Click Strumvale to return to song tones");
    matchTab.setButtonText (song ? "EQ Match" : "Amp");
    ampTab.setButtonText ("Tone");
    matchTab.setVisible (song);
    ampTab.setVisible (song);
    matchTab.setToggleState (w == hardware::matchWorkspace || ampPageInAmpMode, juce::dontSendNotification);
    ampTab.setToggleState (w == hardware::ampWorkspace, juce::dontSendNotification);
    ampModelBox.setTooltip ("Select an amplifier.");
    // The heavy metal item cannot be picked in song mode, where heavyMetalVoice() is never true.
    ampModelBox.setItemEnabled (heavyMetalItem, amp);
    ampModelBox.setSelectedId (heavy ? heavyMetalItem : shownAmpModel + 1, juce::dontSendNotification);
    dials[driveDial].slider.setTitle ("Gain");

    // Visibility.
    presetBox.setVisible (amp);
    savePresetButton.setVisible (amp);
    songTonesButton.setVisible (true);
    ampStudioButton.setVisible (true);
    songTonesButton.setToggleState (song, juce::dontSendNotification);
    ampStudioButton.setToggleState (amp, juce::dontSendNotification);
    ampModelBox.setVisible (ampPageInAmpMode);
    previousAmpButton.setVisible (ampPageInAmpMode);
    nextAmpButton.setVisible (ampPageInAmpMode);
    for (size_t i = 0; i < chainButtons.size(); ++i)
    {
        chainButtons[i].setVisible (amp);
        chainButtons[i].setToggleState (w == controlSettings::chainButtons()[i].workspace,
                                        juce::dontSendNotification);
    }
    for (auto* tab : { &effectsTab, &eqTab, &cabinetTab, &pedalsTab })
        tab->setVisible (false);
    routingButton.setVisible (true);
    browseButton.setVisible (song);
    songPartBox.setVisible (song);
    favouriteButton.setVisible (song);

    // All dials are hidden first and the ones that belong here are shown again, so a dial not
    // named below stays hidden.
    for (auto& d : dials)
    {
        d.caption.setVisible (false);
        d.slider.setVisible (false);
    }
    for (int d : ampFaceDials)
        dials[(size_t) d].slider.setVisible (w == hardware::ampWorkspace);
    for (int d : { outputDial, gateDial, doublerDial })
        dials[(size_t) d].slider.setVisible (true);
    dials[inputDial].slider.setVisible (w == hardware::eqWorkspace);
    dials[linkDial].slider.setVisible (w == hardware::eqWorkspace);
    dials[amountDial].slider.setVisible (song);
    dials[reverbDial].slider.setVisible (amp);

    choices[ampChoice].box.setVisible (false);
    choices[cabChoice].box.setVisible (w == hardware::cabinetWorkspace);
    choices[sourceChoice].box.setVisible (amp);
    choices[modeChoice].box.setVisible (true);
    choices[durationChoice].box.setVisible (false);
    choices[pedalChoice].box.setVisible (w == hardware::pedalsWorkspace);

    ampToggle.setVisible (ampPageInAmpMode);
    cabinetToggle.setVisible (w == hardware::cabinetWorkspace);
    pedalOnToggle.setVisible (false);
    micCabinetEditor->setVisible (amp && w == hardware::cabinetWorkspace);
    micPositionPad->setVisible (amp && w == hardware::cabinetWorkspace);
    pedalViewport.setVisible (w == hardware::pedalsWorkspace);
    addPedalButton.setVisible (w == hardware::pedalsWorkspace);

    for (auto& f : eqFaders)
        f.slider.setVisible (w == hardware::eqWorkspace);
    resetEqButton.setVisible (w == hardware::eqWorkspace);
    outputEqView->setVisible (w == hardware::eqWorkspace);

    const bool capturingNow = isCapture (processor.learnState.load());
    learnButton.setVisible (song && (w == hardware::matchWorkspace || w == hardware::ampWorkspace));
    clearCalibrationButton.setVisible (w == hardware::matchWorkspace);
    cancelButton.setVisible (w == hardware::matchWorkspace && capturingNow);
    effectsCard->setVisible (w == hardware::effectsWorkspace);
    transposeDial.slider.setVisible (amp || w == hardware::ampWorkspace);
    transposeDial.slider.toFront (false);
    // Showing a workspace closes the tuner and the looper; their buttons keep a separate toggle
    // state and have to be reset with them.
    tunerCard->setVisible (false);
    looperCard->setVisible (false);
    tunerButton.setToggleState (false, juce::dontSendNotification);
    looperButton.setToggleState (false, juce::dontSendNotification);

    // Both calls come before the loop below, which needs the slot count and shows a knob only if
    // configurePedal() has given it an attachment.
    shownPedalSlots = visiblePedalSlots();
    configurePedal();

    // The slots of the pedal board.
    for (int slot = 0; slot < pedalSlotTotal; ++slot)
    {
        const bool shown = w == hardware::pedalsWorkspace && slot < shownPedalSlots;
        const int type = slotTypeValue (slot);
        slotType (slot).box.setVisible (shown);
        for (int k = 0; k < 3; ++k)
        {
            auto& knob = slotKnob (slot, k);
            knob.slider.setVisible (shown && knob.attachment != nullptr);
        }
        // Slot 0 shows its footswitch only with a pedal chosen; the other shown slots have one
        // even when empty.
        slotFootswitch (slot).setVisible (shown && (slot > 0 || type != 0));
        moveEarlierButtons[(size_t) slot].setVisible (shown);
        moveLaterButtons[(size_t) slot].setVisible (shown);
    }

    // setSize() calls resized() only when the size really changes, so on later switches the layout
    // has to be run by hand. The tick follows and settles enabled states and texts for the new
    // page.
    setSize (designWidth, designHeight);
    resized();
    timerCallback();
    repaint();
}

void FretprintEditor::bindPedalKnob (int slot, int knob, const juce::String& control,
                                     const juce::String& label)
{
    auto& dial = slotKnob (slot, knob);
    auto& s = dial.slider;
    const bool attack = control == "Attack";
    dial.caption.setText (label, juce::dontSendNotification);
    s.setTitle (slot == 0 ? "Pedal " + label : "Pedal slot " + juce::String (slot + 1) + " " + label);
    s.setTooltip (label + ": drag to adjust; double-click to reset.");
    dial.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        processor.parameters, fpAudio::pedalSlotId (slot, control), s);
    // A SliderAttachment installs its own text functions and double-click value when it is
    // created, so these are set after it. Attack resets to 10 ms and the others to 0.5, which
    // reads as 5.0. updateText() then replaces the text written in the attachment's format.
    s.setDoubleClickReturnValue (true, attack ? 10.0 : 0.5);
    s.textFromValueFunction = [attack] (double v) { return valueText::pedalKnobText (attack, v); };
    s.valueFromTextFunction = [attack] (const juce::String& t)
    { return valueText::pedalKnobFromText (attack, t); };
    s.updateText();
}

void FretprintEditor::configurePedal()
{
    // Runs before the type check, because bypass can change while the pedal types stay the same.
    refreshPedalVisualState();
    for (int slot = 0; slot < pedalSlotTotal; ++slot)
    {
        const int type = slotTypeValue (slot);
        // Held by reference, so the assignment below updates the record that pollDetectChanges()
        // compares with. A slot of unchanged type is skipped and keeps its attachments.
        int& stored = slot == 0 ? firstPedalConfiguredType : boardSlots[(size_t) slot - 1].configuredType;
        if (type == stored)
            continue;
        stored = type;
        for (int k = 0; k < 3; ++k)
        {
            auto& dial = slotKnob (slot, k);
            // The old attachment must be gone before a new one is made; if still alive, it would
            // pass the new parameter's value on to the old parameter.
            dial.attachment.reset();
            dial.slider.setVisible (false);
            dial.caption.setText ({}, juce::dontSendNotification);
        }
        const auto specs = knobsForPedalType (type);
        for (size_t k = 0; k < specs.size(); ++k)
            bindPedalKnob (slot, (int) k, specs[k].control, specs[k].label);
    }
}

void FretprintEditor::refreshPedalVisualState()
{
    for (int slot = 0; slot < pedalSlotTotal; ++slot)
    {
        const bool bypassed = parameterValueOr (fpAudio::pedalSlotId (slot, "On").toRawUTF8(), 0.0f) <= 0.5f;
        for (int k = 0; k < 3; ++k)
        {
            auto& s = slotKnob (slot, k).slider;
            auto& props = s.getProperties();
            // An absent property reads as false, so without the contains() test a slot that is not
            // bypassed would not get it written at first. Setting a property draws nothing, hence
            // the repaint.
            if (!props.contains (lookProperty::pedalBypassed)
                || (bool) props[lookProperty::pedalBypassed] != bypassed)
            {
                props.set (lookProperty::pedalBypassed, bypassed);
                s.repaint();
            }
        }
    }
}

juce::Image FretprintEditor::selectedCabArtwork() const
{
    // The call receives a pointer and a count, so the cabinet pictures must lie in one run from
    // firstCabinetPicture on.
    return cabVisuals::cabinetPicture ((int) parameterValueOr ("amp", 0.0f), parameterValueOr ("cab", 0.0f),
                                       &artwork[firstCabinetPicture], cabinetPictureCount,
                                       artwork[fullRigPicture]);
}

void FretprintEditor::refreshCustomPresets()
{
    presetBox.clear (juce::dontSendNotification);
    // Item ids are positions in this list plus one, so item 1 is presetFiles[0]. The list and the
    // box must be refilled together, or an id would lead to the wrong file.
    presetFiles = processor.customPresetFiles ({});
    for (int i = 0; i < presetFiles.size(); ++i)
        presetBox.addItem (presetFiles[i].getFileNameWithoutExtension(), i + 1);
    presetBox.setTextWhenNothingSelected (presetFiles.isEmpty() ? "No saved presets yet"
                                                                : "Load a saved preset...");
}

bool FretprintEditor::keyPressed (const juce::KeyPress& key)
{
    // Other keys, and Escape with a modifier held, are passed on. Plain Escape is consumed even
    // when no card is open.
    if (key != juce::KeyPress::escapeKey)
        return false;
    for (auto* card : std::initializer_list<juce::Component*>{
             setupCard.get(), metronomeCard.get(), accountCard.get(), tunerCard.get(), looperCard.get() })
        if (card != nullptr)
            card->setVisible (false);
    tunerButton.setToggleState (false, juce::dontSendNotification);
    looperButton.setToggleState (false, juce::dontSendNotification);
    repaint();
    return true;
}

//==================================================================================================
void FretprintEditor::resized()
{
    // The workspace layout runs second, so a control placed by both ends up with the workspace's
    // bounds.
    layOutFixed();
    layOutWorkspace();
}

void FretprintEditor::place (const editorLayout::Placement& placement)
{
    // An id that matches no component is skipped silently, so a misspelt one leaves its control
    // where it was.
    if (auto* c = findById (*this, placement.id))
        c->setBounds (placement.bounds);
}

void FretprintEditor::layOutFixed()
{
    const bool amp = processor.ampMode.load();
    for (const auto& placement :
         editorLayout::fixedPlacements (currentWorkspace == hardware::effectsWorkspace, amp))
        place (placement);
    // The first and second workspace buttons.
    matchTab.setBounds (380, 917, 110, 30);
    ampTab.setBounds (500, 917, 80, 30);
}

void FretprintEditor::layOutWorkspace()
{
    const bool amp = processor.ampMode.load();
    const int w = currentWorkspace;

    if (w == hardware::eqWorkspace)
    {
        for (const auto& placement : editorLayout::eqPlacements())
            place (placement);
        // showWorkspace() shows these two dials on the EQ workspace only, so their horizontal
        // style and editable text box are set here.
        for (int d : { inputDial, linkDial })
        {
            auto& s = dials[(size_t) d].slider;
            s.setSliderStyle (juce::Slider::LinearHorizontal);
            s.setTextBoxStyle (juce::Slider::TextBoxRight, false, 64, 26);
            s.setColour (juce::Slider::textBoxTextColourId, graphicEQFace::colours::valueText);
        }
    }

    if (w == hardware::ampWorkspace)
    {
        const bool heavy = heavyMetalVoice (amp, shownAmpModel, shownAmpVoice);
        const int face = heavy ? ampFace::heavyMetalFace : juce::jlimit (0, ampFaceCount - 1, shownAmpModel);
        std::vector<juce::Slider*> knobs;
        if (heavy)
            knobs = { &dials[driveDial].slider,    &ampTightDial.slider,         &dials[bassDial].slider,
                      &dials[middleDial].slider,   &dials[trebleDial].slider,    &dials[masterDial].slider,
                      &dials[presenceDial].slider, &dials[resonanceDial].slider, &ampLevelDial.slider };
        else
            knobs = { &dials[driveDial].slider,  &dials[bassDial].slider,     &dials[middleDial].slider,
                      &dials[trebleDial].slider, &dials[presenceDial].slider, &dials[resonanceDial].slider,
                      &dials[masterDial].slider };
        // An ordinary face carries seven knobs and the heavy metal face nine. The place in the
        // list is the index given to knobBounds(), so reordering the list moves the knobs.
        const int m = (int) knobs.size();
        for (int i = 0; i < m; ++i)
        {
            knobs[(size_t) i]->setBounds (ampFace::knobBounds (face, i, m));
            knobs[(size_t) i]->getProperties().set (lookProperty::ampFaceMount, true);
        }
        for (const auto& placement : editorLayout::ampPlacements (!amp))
            place (placement);
        int shownVoicing = 0;
        for (size_t v = 3; v < voicingToggles.size(); ++v)
            if (voicingToggles[v].isVisible())
                voicingToggles[v].setBounds (editorLayout::voicingToggle (shownVoicing++));
    }

    if (w == hardware::cabinetWorkspace)
        for (const auto& placement : editorLayout::cabinetPlacements())
            place (placement);
    if (amp)
        choices[sourceChoice].box.setBounds (822, 254, 310, 36);

    if (w == hardware::pedalsWorkspace)
    {
        pedalViewport.setBounds (24, 334, 1132, 390);
        // The canvas width depends on the number of shown slots while the viewport keeps its size,
        // so a longer board is reached by scrolling sideways.
        pedalCanvas.setSize (editorLayout::pedalCanvasWidth (shownPedalSlots), 374);
        addPedalButton.setBounds (1096, 155, 36, 36);
        for (int slot = 0; slot < pedalSlotTotal; ++slot)
        {
            slotType (slot).box.setBounds (editorLayout::pedalTypeBox (slot));
            const int picture = pedalVisuals::pictureIndex (slotTypeValue (slot));
            const int width = pedalVisuals::drawnWidth (artwork[firstPedalPicture + (size_t) picture]);
            // Knobs are bound from index 0 upwards, so the number of attachments also tells which
            // ones are in use: type 1 has two, and knobs 0 and 1 are placed as a pair.
            int bound = 0;
            for (int k = 0; k < 3; ++k)
                if (slotKnob (slot, k).attachment != nullptr)
                    ++bound;
            for (int k = 0; k < bound; ++k)
                slotKnob (slot, k).slider.setBounds (
                    pedalVisuals::knobBounds (slot, picture, width, k, bound));
            // Uses the same picture and drawn width as the knobs, so both follow a change of pedal
            // type together.
            slotFootswitch (slot).setBounds (pedalVisuals::footswitchBounds (slot, picture, width));
            moveEarlierButtons[(size_t) slot].setBounds (editorLayout::moveEarlierButton (slot));
            moveLaterButtons[(size_t) slot].setBounds (editorLayout::moveLaterButton (slot));
        }
    }
    else
        for (auto& b : chainButtons)
            b.toFront (false);
}
