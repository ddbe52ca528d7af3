/*
 * Builds, wires and tears down the plug-in editor, and gathers the state its painting code draws.
 * The constructor runs in a fixed order: looks and pictures, controls, cards, the settings table,
 * then a pass that moves most children into the workspace panel, and finally the handlers and the
 * timer. Controls are tied to parameters through attachments, while looks are owned here and lent
 * to the controls as raw pointers. The destructor therefore detaches each look before the looks
 * are destroyed. Painting copies processor and control state into plain view structures and hands
 * them to the hardware drawing functions.
 */
#include "ui/Editor.h"

#include "processor/ParameterLayout.h"
#include "processor/Processor.h"
#include "ui/ControlSettings.h"
#include "ui/EditorLooks.h"
#include "ui/EditorText.h"
#include "ui/LookProperties.h"
#include "ui/Palette.h"
#include "ui/cabinet/MicCabinetEditor.h"
#include "ui/cabinet/MicPositionPad.h"
#include "ui/cards/AccountCard.h"
#include "ui/cards/EffectsCard.h"
#include "ui/cards/LooperCard.h"
#include "ui/cards/ResourceImage.h"
#include "ui/cards/ToolCard.h"
#include "ui/cards/TunerCard.h"
#include "ui/eq/OutputEQView.h"
#include "ui/hardware/EditorPaint.h"
#include "ui/hardware/GraphicEqFace.h"
#include "ui/hardware/HardwareGeometry.h"
#include "ui/hardware/PedalBoardDrawing.h"
#include "ui/library/LibrarySidebar.h"
#include "ui/library/SongBrowserState.h"
#include "ui/library/SongList.h"
#include "ui/library/SongNames.h"
#include "ui/library/SongParts.h"
#include "ui/setup/SetupCard.h"

namespace
{
using controlSettings::Look;

// The hardware pictures, in the order of `artwork`: four general pictures, six cabinet faces,
// twelve amp faces and seven pedals.
const char* const artworkNames[FretprintEditor::artworkCount] = {
    "ampheadv1_png",        "cabinetv1_png",       "pedalv1_png",      "heavymetalv1_png",
    "cabgreenbackv2_png",   "cabvintage30v2_png",  "cabmesav30v2_png", "cabevmv2_png",
    "cabcrunchv2_png",      "cabbluev2_png",       "ampcleanv3_png",   "ampbritishv3_png",
    "amp515rigv3_png",      "amp515redv3_png",     "amp515bluev3_png", "ampmegafourv3_png",
    "ampslow1000v3_png",    "ampsexiv3_png",       "ampsynthv3_png",   "ampcrunchlabv3_png",
    "ampbluecurrentv3_png", "ampheavymetalv3_png", "pedalgoldv3_png",  "pedalboostv3_png",
    "pedalwahv3_png",       "pedalgreen9v3_png",   "pedalsun1v3_png",  "pedalcompressorv3_png",
    "pedaloctavev3_png",
};

// Entry i is the knob cap for amp face i, in the same order as the twelve faces in the list above.
// Index 3, for example, pairs "ampknob515redv1_png" with "amp515redv3_png"; a face added to one
// list needs its cap at the same place here.
const char* const ampKnobNames[FretprintEditor::ampFaceCount] = {
    "ampknobcleanv1_png",   "ampknobbritishv1_png",   "ampknob515rigv1_png",      "ampknob515redv1_png",
    "ampknob515bluev1_png", "ampknobmegafourv1_png",  "ampknobslow1000v1_png",    "ampknobsexiv1_png",
    "ampknobsynthv1_png",   "ampknobcrunchlabv1_png", "ampknobbluecurrentv1_png", "ampknobheavymetalv1_png",
};

// Fills a box with ids counted from 1, because a ComboBox uses id 0 for "nothing selected". The
// shown text goes through customerUI::name, so compare selections by id or index and not by the
// raw item text.
void setChoiceItems (juce::ComboBox& box, const juce::StringArray& items)
{
    // Clearing silently keeps a refill from reaching listeners as if the user had removed the
    // selection.
    box.clear (juce::dontSendNotification);
    for (int i = 0; i < items.size(); ++i)
        box.addItem (customerUI::name (items[i]), i + 1);
}

// Every descendant of `root`, depth first.
template <typename Fn>
void forEachDescendant (juce::Component& root, Fn&& fn)
{
    // Each child is visited before its own children. The walk runs over the live child list, so
    // the callback must not add, remove or reparent components.
    for (auto* child : root.getChildren())
    {
        fn (*child);
        forEachDescendant (*child, fn);
    }
}
} // namespace

// Keeps the tracker between updates, so that a reading can build on earlier ones instead of
// starting anew at each poll.
struct FretprintEditor::TunerReading
{
    TunerCard::Tracker tracker;
};

// One tuner reading from the newest input samples (run by the poll while the tuner card shows).
void FretprintEditor::updateTuner()
{
    // The buffer gets its 4096 samples in buildControls, so this must not run before then; the
    // same length goes to the snapshot and to the detection.
    processor.tunerSnapshot (tunerSamples.data(), (int) tunerSamples.size());
    // Outside an audio device the rate is 0: the tracker counts that as a miss.
    tunerReading->tracker.detect (tunerSamples.data(), (int) tunerSamples.size(), processor.getSampleRate());
    tunerReading->tracker.show (*tunerCard);
    tunerCard->repaint();
}

// A requested start counts as a capture already, so the display does not fall back to its idle
// state between the request and the first captured audio.
bool FretprintEditor::isCapture (int learnState) noexcept
{
    return learnState == FretprintProcessor::learnStartRequested
           || learnState == FretprintProcessor::learnCapturing;
}

//==================================================================================================
FretprintEditor::FretprintEditor (FretprintProcessor& p)
    : processor (p)
{
    // Setting the size calls resized() straight away, while the looks, cards and sidebar are still
    // null. Layout code must accept that first call.
    setSize (designWidth, designHeight);

    // The looks come first because setLookAndFeel takes a plain pointer and no ownership:
    // buildControls passes what .get() returns, and a look made later would be handed over as
    // null.
    editorLook = std::make_unique<EditorLook>();
    cardButtonLook = std::make_unique<CardButtonLook>();
    songPickerLook = std::make_unique<SongPickerLook>();
    learnLook = std::make_unique<CircularLearnLook>();
    playerSliderLook = std::make_unique<PlayerSliderLook>();
    eqFaderLook = std::make_unique<EQFaderLook>();
    eqResetLook = std::make_unique<EQResetLook>();
    hardwareLook = std::make_unique<HardwareLook>();
    invisibleSwitchLook = std::make_unique<InvisibleSwitchLook>();
    meterLook = std::make_unique<MeterLook>();
    metronomeButton = std::make_unique<MetronomeButton> ("Metronome");
    metronomeButton->setComponentID ("metronomeButton");

    // The pictures and the knob caps.
    for (int i = 0; i < artworkCount; ++i)
        artwork[(size_t) i] = resourceImage (artworkNames[i]);
    pedalKnobLook = std::make_unique<ImageKnobLook> (resourceImage ("pedalknobcapv1_png"), 0.55f, 1.0f);
    for (int i = 0; i < ampFaceCount; ++i)
        ampKnobLooks[(size_t) i] =
            std::make_unique<ImageKnobLook> (resourceImage (ampKnobNames[i]), 0.9f, 0.78f);

    // The order of these three calls matters. The settings pass combines each row's visibility
    // with the control's current one, so the controls must already have been added to the editor
    // or to the metronome card.
    buildControls();
    buildCards();
    applyControlSettings();
    // The song list must exist before reparentIntoContent, which dereferences it to construct the
    // sidebar.
    songs = std::make_unique<toneLibrary::SongList> (toneLibrary::SongList::fromCatalogue());
    songBrowserState = std::make_unique<SongBrowserState>();

    setWantsKeyboardFocus (true);
    refreshCustomPresets();

    // Display state, then the first workspace.
    referenceShown = processor.referenceCopy();
    captureShown = processor.captureCopy();
    {
        const auto curves = processor.correctionCurveCopy();
        std::copy (curves.begin(), curves.end(), correctionShown.begin());
    }
    ampModeShown = processor.ampMode.load();

    // This moves just the children that exist at this moment, so it has to follow all the building
    // above. A control added to the editor later stays outside the panel unless it is added to the
    // panel directly.
    reparentIntoContent();
    installHandlers();

    // An editor can be opened while a capture is already running. It then starts from the captured
    // linked spectrum if that is valid; otherwise each band starts at -60.
    capturing = isCapture (processor.learnState.load());
    if (capturing && captureShown.valid)
        for (size_t b = 0; b < liveSpectrum.size(); ++b)
            liveSpectrum[b] = captureShown.linked[b];
    else
        liveSpectrum.fill (-60.0f);

    sidebar->refresh (true);
    showWorkspace (hardware::ampWorkspace);
    // Polls 30 times a second during a capture and 15 times otherwise, starting once the objects
    // built above are in place.
    startTimerHz (capturing ? 30 : 15);
}

// Tears down in the order of dependence: first the timer, then modal windows and menus, then the
// look pointers of all descendants, and last the editor's own. Members are destroyed after this
// body, so by then no component in the tree points at a look that is about to go.
FretprintEditor::~FretprintEditor()
{
    stopTimer();

    // Modal pop-ups first (the preset prompt, a browse call-out, message boxes): their callbacks
    // hold weak references, but they must not outlive the looks they are drawn with.
    if (auto* modal = juce::ModalComponentManager::getInstanceWithoutCreating())
        for (int i = modal->getNumModalComponents(); --i >= 0;)
            if (auto* c = modal->getModalComponent (i))
                if (c == this || isParentOf (c) || dynamic_cast<juce::CallOutBox*> (c) != nullptr
                    || dynamic_cast<juce::AlertWindow*> (c) != nullptr)
                {
                    // Leaving modal state takes the component out of the manager's active list.
                    // The loop counts down for that reason, so the indices still to be visited do
                    // not shift.
                    c->exitModalState (0);
                    c->setVisible (false);
                    c->setLookAndFeel (nullptr); // a dialog may hold the editor's look
                }
    // Open menus are windows of their own and not descendants of the editor, so the walk below
    // would not reach them.
    juce::PopupMenu::dismissAllActiveMenus();

    // No control, and not the editor itself, may refer to a look while the looks are destroyed.
    // (The pedal knobs too: they are children of the board's canvas, inside its viewport.)
    forEachDescendant (*this, [] (juce::Component& c) { c.setLookAndFeel (nullptr); });
    // A LookAndFeel that is destroyed while a component still uses it trips an assertion in debug
    // builds, and the editor's own reference is the last one left.
    setLookAndFeel (nullptr);
}

//==================================================================================================
juce::LookAndFeel* FretprintEditor::lookNamed (int look) const
{
    // There is no default case, so a compiler can warn when a new Look value is not handled.
    // Inherited falls through to null, which setLookAndFeel takes as "use the parent's look".
    switch ((Look) look)
    {
        case Look::hardware:
            return hardwareLook.get();
        case Look::player:
            return playerSliderLook.get();
        case Look::eqFader:
            return eqFaderLook.get();
        case Look::eqReset:
            return eqResetLook.get();
        case Look::cardButton:
            return cardButtonLook.get();
        case Look::learn:
            return learnLook.get();
        case Look::songPicker:
            return songPickerLook.get();
        case Look::invisibleSwitch:
            return invisibleSwitchLook.get();
        case Look::meter:
            return meterLook.get();
        case Look::pedalKnob:
            return pedalKnobLook.get();
        case Look::inherited:
            break;
    }
    return nullptr;
}

// Creates the state of each control in place and adds it as a direct child of the editor;
// reparentIntoContent sorts them into panels later. Controls added with addChildComponent start
// hidden until a workspace shows them, and those added with addAndMakeVisible start shown. That
// choice matters, because applyControlSettings can hide a control but does not show one.
void FretprintEditor::buildControls()
{
    auto& tree = processor.parameters;

    // Every pedal slot's knobs: bound later by the pedal configuration.
    const auto setUpPedalKnob = [this] (juce::Slider& s, int slot, int knob)
    {
        // Slot 0 is the first pedal and slots 1 to 11 are the board, so the second knob of the
        // third board slot is "pedalSlot3Knob1".
        s.setComponentID ("pedalSlot" + juce::String (slot) + "Knob" + juce::String (knob));
        s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        s.setLookAndFeel (pedalKnobLook.get());
        // These knobs have no text box, so the value appears in a pop-up bubble while dragging and
        // hovering, for 2000 ms in the hover case.
        s.setPopupDisplayEnabled (true, true, nullptr, 2000);
        addChildComponent (s);
    };
    for (int k = 0; k < 3; ++k)
    {
        auto& s = pedalKnobs[(size_t) k].slider;
        setUpPedalKnob (s, 0, k);
        s.setDoubleClickReturnValue (true, 0.5);
    }

    // The eleven board slots.
    for (int k = 0; k < boardSlotCount; ++k)
    {
        auto& slot = boardSlots[(size_t) k];
        // Three numberings meet here: the array index k, the parameter slot k + 1, and the number
        // shown to the user, k + 2, because the first pedal is slot 1. The last one, k = 10, is
        // parameter slot 11 and reads "Pedal slot 12".
        const int n = k + 2;
        const auto typeId = fpAudio::pedalSlotId (k + 1, "Type");
        slot.type.box.setComponentID (typeId);
        slot.type.box.setTitle ("Pedal slot " + juce::String (n));
        setChoiceItems (slot.type.box, controlSettings::pedalNames());
        // The items must be in the box before the attachment is made, since its constructor
        // selects the entry for the parameter's current value at once.
        slot.type.attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            tree, typeId, slot.type.box);
        addChildComponent (slot.type.box);
        for (int j = 0; j < 3; ++j)
            setUpPedalKnob (slot.slotKnobs[(size_t) j].slider, k + 1, j);
        slot.footswitch.setComponentID ("board" + juce::String (n) + "Footswitch");
        slot.footswitch.setLookAndFeel (invisibleSwitchLook.get());
        slot.footswitch.setTitle ("Pedal slot " + juce::String (n) + " footswitch");
        slot.footswitch.setTooltip ("Enable or bypass this pedal");
        addChildComponent (slot.footswitch);
    }

    // The move buttons under each pedal position.
    for (int i = 0; i < pedalSlotTotal; ++i)
    {
        auto& earlier = moveEarlierButtons[(size_t) i];
        auto& later = moveLaterButtons[(size_t) i];
        earlier.setButtonText ("<");
        later.setButtonText (">");
        // Ids count from 0 and titles from 1, so "moveEarlier0" is announced as "Move pedal 1
        // earlier".
        earlier.setComponentID ("moveEarlier" + juce::String (i));
        later.setComponentID ("moveLater" + juce::String (i));
        earlier.setTitle ("Move pedal " + juce::String (i + 1) + " earlier");
        later.setTitle ("Move pedal " + juce::String (i + 1) + " later");
        earlier.setLookAndFeel (cardButtonLook.get());
        later.setLookAndFeel (cardButtonLook.get());
        addChildComponent (earlier);
        addChildComponent (later);
    }

    // The graphic EQ's faders.
    for (int j = 0; j < eqBandCount; ++j)
    {
        const auto& band = controlSettings::eqBands()[(size_t) j];
        auto& fader = eqFaders[(size_t) j];
        auto& s = fader.slider;
        fader.caption.setText (band.label, juce::dontSendNotification);
        s.setComponentID (band.parameter);
        s.setSliderStyle (juce::Slider::LinearVertical);
        s.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 90, 24);
        s.setLookAndFeel (eqFaderLook.get());
        s.setColour (juce::Slider::textBoxTextColourId, graphicEQFace::colours::valueText);
        s.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        s.setTitle (juce::String ("Output EQ ") + band.label);
        s.setTooltip (juce::String (band.label)
                      + " gain / drag or type a value. Double-click to return to 0 dB.");
        s.setDoubleClickReturnValue (true, 0.0);
        fader.attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, band.parameter, s);
        // The text functions are set after the attachment, because its constructor installs
        // functions of its own and would overwrite these.
        s.textFromValueFunction = [] (double v) { return graphicEQFace::gainText (v); };
        // The number at the start is read and the rest ignored, so "3.5 dB" gives 3.5; text
        // without a number gives 0.
        s.valueFromTextFunction = [] (const juce::String& t) { return t.trim().getDoubleValue(); };
        s.setNumDecimalPlacesToDisplay (1);
        // Assigning the functions does not redraw the text already in the box, so it is rebuilt
        // here.
        s.updateText();
        addChildComponent (s);
    }
    // The rate is passed as a function, so the view can ask for the current one instead of keeping
    // the value from when the editor opened.
    outputEqView = std::make_unique<OutputEQView> (tree, [this] { return processor.getSampleRate(); });
    outputEqView->setComponentID ("outputEqView");
    addChildComponent (*outputEqView);

    resetEqButton.setComponentID ("resetEqButton");
    pedalFootswitch.setComponentID ("pedalFootswitch");
    addChildComponent (resetEqButton);
    addChildComponent (pedalFootswitch);

    // The editor's own look, inherited by every control without a look of its own.
    setLookAndFeel (editorLook.get());
    for (const auto& [id, colour] : controlSettings::songPickerColours())
        songPickerLook->setColour (id, colour);

    // The eighteen dials.
    for (int i = 0; i < dialCount; ++i)
    {
        // Row and dial are paired by position alone; the component id set below is the parameter
        // id, which lookups by id rely on.
        const auto& row = controlSettings::dials()[(size_t) i];
        auto& dial = dials[(size_t) i];
        auto& s = dial.slider;
        s.setComponentID (row.parameter);
        dial.caption.setComponentID (juce::String (row.parameter) + "Caption");
        dial.caption.setText (row.caption, juce::dontSendNotification);
        dial.caption.setFont (juce::Font (12.0f));
        dial.caption.setColour (juce::Label::textColourId, palette::muted);
        dial.caption.setJustificationType (juce::Justification::centredLeft);
        s.setTitle (row.caption);
        if (row.style == controlSettings::Style::rotary)
            s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        else
            s.setSliderStyle (juce::Slider::LinearHorizontal);
        if (row.look == Look::player)
        {
            // The false here leaves the box editable, so player dials accept typed values; the
            // other dials have no box and are changed by dragging.
            s.setTextBoxStyle (juce::Slider::TextBoxRight, false, 64, 26);
            s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        }
        else
            s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        s.setLookAndFeel (lookNamed ((int) row.look));
        dial.attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, row.parameter, s);
        // A copy of the format is captured, so the lambdas do not depend on the loop's row
        // reference.
        const auto format = row.format;
        // The gate's text depends on its switch as well as on its value. Nothing in the slider
        // notices a change of the switch, so whoever changes it must call updateText on this dial.
        if (format == valueText::Format::gate)
            s.textFromValueFunction = [this] (double v)
            { return valueText::text (valueText::Format::gate, v, gateToggle.getToggleState()); };
        else if (format != valueText::Format::none)
            s.textFromValueFunction = [format] (double v) { return valueText::text (format, v); };
        // With Format::none both functions stay as the attachment installed them, as for the delay
        // time dial.
        if (format != valueText::Format::none)
            s.valueFromTextFunction = [format] (const juce::String& t)
            { return valueText::fromText (format, t); };
        s.setNumDecimalPlacesToDisplay (row.decimals);
        s.updateText();
        addAndMakeVisible (s);
        addAndMakeVisible (dial.caption);
    }

    // The gate's switch; the gate dial's text reads it.
    gateAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, "gateOn", gateToggle);
    // The dial's text was first made in the loop above, before the switch was bound to its
    // parameter. It is made again now that the toggle holds the real state.
    dials[gateDial].slider.updateText();

    // Amp-studio extras.
    auto setUpAmpDial = [&] (Dial& dial, const char* id, const char* title, const char* tooltip)
    {
        auto& s = dial.slider;
        s.setComponentID (id);
        s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        s.setLookAndFeel (hardwareLook.get());
        s.setTitle (title);
        s.setTooltip (tooltip);
        dial.attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, id, s);
        // As with the main dials, these replace the attachment's functions and so must come after
        // it.
        s.textFromValueFunction = [] (double v) { return valueText::text (valueText::Format::tenths, v); };
        s.valueFromTextFunction = [] (const juce::String& t)
        { return valueText::fromText (valueText::Format::tenths, t); };
        s.updateText();
        addChildComponent (s);
    };
    setUpAmpDial (ampTightDial, "ampTight", "Tight",
                  "Tight: cuts low frequencies before distortion, from 30 to 200 Hz.");
    setUpAmpDial (ampLevelDial, "ampLevel", "Amp output",
                  "Amp output: independent amp level. 5.0 is unity; global Output remains shared.");
    ampTubeBox.setComponentID ("ampTube");
    setChoiceItems (ampTubeBox, { "6L6-style", "EL34-style" });
    ampTubeBox.setTooltip ("Original EQ voicings, not Vestra DSP or physical valve models.");
    ampTubeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        tree, "ampTube", ampTubeBox);
    addChildComponent (ampTubeBox);
    // The loop runs over the editor's array, so the voicings table needs at least as many rows as
    // there are toggles.
    for (size_t v = 0; v < voicingToggles.size(); ++v)
    {
        const auto& row = controlSettings::voicings()[v];
        voicingToggles[v].setButtonText (row.text);
        voicingToggles[v].setComponentID (row.parameter);
        voicingAttachments[v] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            tree, row.parameter, voicingToggles[v]);
        addChildComponent (voicingToggles[v]);
    }

    // The six choices.
    for (int k = 0; k < choiceCount; ++k)
    {
        const auto& row = controlSettings::choices()[(size_t) k];
        auto& choice = choices[(size_t) k];
        auto items = row.items;
        // An empty row, as for "cab", takes the labels from the choice parameter. If the parameter
        // is missing or of another type, the cast gives null and the box stays empty.
        if (items.isEmpty())
            if (auto* parameter =
                    dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (row.parameter)))
                items = parameter->choices;
        choice.box.setComponentID (row.parameter);
        setChoiceItems (choice.box, items);
        choice.attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            tree, row.parameter, choice.box);
        addAndMakeVisible (choice.box);
    }

    // Learn, the on/off switches, the header, tabs, mode row and presets.
    ampAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, "ampOn", ampToggle);
    cabinetAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, "cabOn", cabinetToggle);
    pedalOnAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        tree, "pedalOn", pedalOnToggle);

    statusLabel.setComponentID ("statusLabel");
    songPartBox.setComponentID ("songPartBox");
    songPartBox.setTitle ("Song part");
    songPartBox.setTooltip ("Choose a tone / part within the current song");
    presetBox.setComponentID ("presetBox");
    presetBox.setTitle ("Custom amp presets");
    presetBox.setTextWhenNothingSelected ("Load a saved preset...");
    presetBox.setTooltip (
        "Load a saved Amp Studio rig. Global output, gate and audio routing stay unchanged.");
    ampModelBox.setComponentID ("ampModelBox");
    ampModelBox.setTitle ("Amplifier model");
    ampModelBox.setTooltip ("The only amp selector. Pedal and effect settings stay as you set them.");
    // This box lists the nine amp models under ids 1 to 9 and then one extra entry that the amp
    // choice does not have. It gets no attachment here for that reason: its selection is not a
    // plain copy of one parameter. The extra entry's id must stay clear of the nine.
    setChoiceItems (ampModelBox, controlSettings::choices()[ampChoice].items);
    ampModelBox.addItem ("Heavy Metal", heavyMetalItem);

    for (size_t i = 0; i < chainButtons.size(); ++i)
    {
        const auto& row = controlSettings::chainButtons()[i];
        chainButtons[i].setButtonText (row.text);
        // Gives ids such as "chainPedals" and "chainEQ", taken from the button's text and not from
        // its caption.
        chainButtons[i].setComponentID (juce::String ("chain") + row.text);
        chainButtons[i].setLookAndFeel (cardButtonLook.get());
        chainButtons[i].setColour (juce::TextButton::buttonOnColourId, palette::accent);
        chainButtons[i].getProperties().set (lookProperty::studioStyle, "chain");
        chainButtons[i].getProperties().set (lookProperty::studioCaption, row.caption);
    }

    // Favourite star, transpose, tempo and metronome.
    {
        auto& s = transposeDial.slider;
        s.setComponentID ("transpose");
        s.setSliderStyle (juce::Slider::LinearHorizontal);
        s.setTextBoxStyle (juce::Slider::TextBoxRight, false, 70, 28);
        s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        s.setLookAndFeel (playerSliderLook.get());
        s.setTitle ("Transpose");
        s.setTooltip (
            "Global pitch shift in semitones. Tarn's Main Riff includes -1 st; this control adds to "
            "it. Set +1 if your guitar is already tuned down. Double-click to reset global shift.");
        s.setDoubleClickReturnValue (true, 0.0);
        transposeDial.attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, "transpose", s);
        // Just the display function is replaced, so typed text still goes through the parser the
        // attachment installed.
        s.textFromValueFunction = [] (double v) { return valueText::text (valueText::Format::semitones, v); };
        s.updateText();
    }
    // A single or double click opens the tempo for typing. The last argument keeps what was typed
    // when the label loses focus instead of discarding it.
    bpmLabel.setEditable (true, true, false);
    bpmLabel.setJustificationType (juce::Justification::centredRight);
    bpmLabel.setColour (juce::Label::textColourId, palette::text);
    bpmLabel.setColour (juce::Label::backgroundColourId, palette::background);
    for (auto* b : { &bpmDownButton, &bpmUpButton })
    {
        // A held button repeats after 400 ms, then every 100 ms, speeding up to no less than 50 ms
        // between steps.
        b->setRepeatSpeed (400, 100, 50);
    }
    metronomeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        tree, "metronomeOn", metronomeToggle);
    beatsBox.setComponentID ("metronomeBeats");
    beatsBox.setTitle ("Metronome beats per bar");
    // Here the id equals the number of beats, so id 7 means seven clicks per bar. In the unit box
    // below, an id is just a position: "8" has id 3.
    for (int b = 1; b <= 16; ++b)
        beatsBox.addItem (juce::String (b), b);
    beatsBox.setTooltip (
        "Time-signature numerator: clicks per bar. Changing the signature starts a new bar.");
    beatsBox.setLookAndFeel (meterLook.get());
    unitBox.setComponentID ("metronomeUnit");
    unitBox.setTitle ("Metronome beat unit");
    setChoiceItems (unitBox, { "2", "4", "8", "16" });
    unitBox.setTooltip (
        "Time-signature denominator: note value per click. BPM counts quarter notes; 6/8 plays "
        "six eighth-note clicks per bar.");
    unitBox.setLookAndFeel (meterLook.get());
    beatsAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        tree, "metronomeBeats", beatsBox);
    unitAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        tree, "metronomeUnit", unitBox);
    accentAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        tree, "metronomeAccent", accentToggle);
    metronomeCaption.setText ("Beats per bar / note value", juce::dontSendNotification);
    metronomeCaption.setFont (juce::Font (16.0f));

    // This sets the length of the tuner's window; updateTuner reads it from the vector's size.
    tunerSamples.assign (4096, 0.0f);

    // Every control that is a direct child from here on; the header set stays in front of the
    // workspace panel, everything else moves into it (reparentIntoContent).
    for (auto* c : std::initializer_list<juce::Component*>{ &learnButton,        &clearCalibrationButton,
                                                            &cancelButton,       &statusLabel,
                                                            &ampToggle,          &cabinetToggle,
                                                            &pedalOnToggle,      &modeButton,
                                                            &browseButton,       &songTonesButton,
                                                            &ampStudioButton,    &previousAmpButton,
                                                            &nextAmpButton,      &ampModelBox,
                                                            &matchTab,           &eqTab,
                                                            &cabinetTab,         &pedalsTab,
                                                            &effectsTab,         &songPartBox,
                                                            &presetBox,          &savePresetButton,
                                                            &previousToneButton, &nextToneButton,
                                                            &favouriteButton,    &transposeDial.slider,
                                                            &bpmLabel,           &bpmDownButton,
                                                            &bpmUpButton,        metronomeButton.get(),
                                                            &tunerButton,        &looperButton,
                                                            &accountButton,      &routingButton,
                                                            &gateToggle })
        addAndMakeVisible (c);
    addChildComponent (ampTab);
    for (auto& b : chainButtons)
        addAndMakeVisible (b);
}

// Makes the larger panels, gives them the parameter tree, processor or cloud object they work
// with, and adds them hidden. It runs after buildControls because the metronome card takes over
// controls that were set up there, and before reparentIntoContent, which moves the panels other
// than the metronome card into the workspace.
void FretprintEditor::buildCards()
{
    auto& tree = processor.parameters;
    micCabinetEditor = std::make_unique<fpAudio::MicCabinetEditor> (tree);
    micCabinetEditor->setComponentID ("micCabinetEditor");
    micPositionPad = std::make_unique<fpAudio::MicPositionPad> (tree);
    micPositionPad->setComponentID ("micPositionPad");
    addChildComponent (*micCabinetEditor);
    addChildComponent (*micPositionPad);

    tunerCard = std::make_unique<TunerCard>();
    tunerCard->setComponentID ("tunerCard");
    tunerCard->title = "TUNER";
    tunerReading = std::make_unique<TunerReading>();
    looperCard = std::make_unique<LooperCard>();
    looperCard->setComponentID ("looperCard");
    looperCard->title = "LOOPER";
    // The card reaches the processor through this pointer, so it is set before the first refresh.
    looperCard->processor = &processor;
    looperCard->refresh();
    effectsCard = std::make_unique<EffectsCard>();
    effectsCard->setComponentID ("effectsCard");
    effectsCard->setTitle ("Effects workspace");
    effectsCard->initialise (tree);
    for (auto* card :
         std::initializer_list<juce::Component*>{ tunerCard.get(), looperCard.get(), effectsCard.get() })
        addChildComponent (card);

    accountCard = std::make_unique<AccountCard>();
    accountCard->setComponentID ("accountCard");
    accountCard->initialise (processor.cloud);
    addChildComponent (*accountCard);
    setupCard = std::make_unique<SetupCard>();
    setupCard->setComponentID ("setupCard");
    setupCard->initialise (processor);
    addChildComponent (*setupCard);

    // The metronome card stays a child of the editor itself, in front of the workspace panel.
    metronomeCard = std::make_unique<ToolCard>();
    metronomeCard->setComponentID ("metronomeCard");
    metronomeCard->title = "METRONOME";
    metronomeCard->setTitle ("Metronome options");
    // These controls get the card as their parent and were not added to the editor, so they show
    // and hide with the card. The bounds below are therefore relative to the card's top left
    // corner and not to the editor's.
    for (auto* c : std::initializer_list<juce::Component*>{ &metronomeToggle, &metronomeCaption, &beatsBox,
                                                            &unitBox, &accentToggle })
        metronomeCard->addAndMakeVisible (c);
    metronomeToggle.setBounds (24, 54, 210, 32);
    metronomeCaption.setBounds (24, 94, 400, 24);
    beatsBox.setBounds (24, 124, 76, 32);
    unitBox.setBounds (112, 124, 76, 32);
    accentToggle.setBounds (24, 168, 360, 30);
    addChildComponent (*metronomeCard);
}

// Joins the rows of the settings table to the member controls by id. Empty strings and zero
// colours in a row mean "leave as it is", so this can follow the individual set-up in
// buildControls without undoing it. A new row has no effect until its control is listed here too.
void FretprintEditor::applyControlSettings()
{
    const std::vector<std::pair<const char*, juce::Component*>> named{
        { "modeButton", &modeButton },
        { "browseButton", &browseButton },
        { "bpmLabel", &bpmLabel },
        { "bpmDownButton", &bpmDownButton },
        { "bpmUpButton", &bpmUpButton },
        { "metronomeButton", metronomeButton.get() },
        { "tunerButton", &tunerButton },
        { "looperButton", &looperButton },
        { "accountButton", &accountButton },
        { "routingButton", &routingButton },
        { "metronomeToggle", &metronomeToggle },
        { "accentToggle", &accentToggle },
        { "songTonesButton", &songTonesButton },
        { "ampStudioButton", &ampStudioButton },
        { "previousAmpButton", &previousAmpButton },
        { "nextAmpButton", &nextAmpButton },
        { "matchTab", &matchTab },
        { "eqTab", &eqTab },
        { "cabinetTab", &cabinetTab },
        { "pedalsTab", &pedalsTab },
        { "effectsTab", &effectsTab },
        { "ampTab", &ampTab },
        { "savePresetButton", &savePresetButton },
        { "previousToneButton", &previousToneButton },
        { "nextToneButton", &nextToneButton },
        { "favouriteButton", &favouriteButton },
        { "learnButton", &learnButton },
        { "clearCalibrationButton", &clearCalibrationButton },
        { "cancelButton", &cancelButton },
        { "ampToggle", &ampToggle },
        { "cabinetToggle", &cabinetToggle },
        { "pedalOnToggle", &pedalOnToggle },
        { "gateToggle", &gateToggle },
        { "pedalFootswitch", &pedalFootswitch },
        { "addPedalButton", &addPedalButton },
        { "resetEqButton", &resetEqButton },
    };
    for (const auto& [id, component] : named)
    {
        const auto* row = controlSettings::find (id);
        // An id without a row stops a debug build here; a release build skips that control and
        // leaves it unstyled.
        jassert (row != nullptr);
        if (row == nullptr || component == nullptr)
            continue;
        component->setComponentID (id);
        if (row->title[0] != 0)
            component->setTitle (row->title);
        // Tooltips are set through a cast because plain components have none; one without that
        // interface is passed over.
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (component);
            tip != nullptr && row->tooltip[0])
            tip->setTooltip (row->tooltip);
        if (row->look != Look::inherited)
            component->setLookAndFeel (lookNamed ((int) row->look));
        if (auto* button = dynamic_cast<juce::Button*> (component))
        {
            if (row->text[0] != 0)
                button->setButtonText (row->text);
            // Read after the text has been set, so a button without a title of its own is
            // announced by its label: the tuner button has an empty title and gets "Tuner".
            if (row->title[0] == 0)
                button->setTitle (button->getButtonText());
        }
        // Zero is the marker for "unchanged", so fully transparent black cannot be asked for
        // through the table.
        if (row->onColour != 0)
            component->setColour (juce::TextButton::buttonOnColourId, juce::Colour (row->onColour));
        if (row->textOnColour != 0)
            component->setColour (juce::TextButton::textColourOnId, juce::Colour (row->textOnColour));
        if (row->buttonColour != 0)
            component->setColour (juce::TextButton::buttonColourId, juce::Colour (row->buttonColour));
        if (row->studioStyle[0] != 0)
            component->getProperties().set (lookProperty::studioStyle, row->studioStyle);
        if (row->studioCaption[0] != 0)
            component->getProperties().set (lookProperty::studioCaption, row->studioCaption);
        // The table can hide a control but not reveal one. The previous-tone button was made
        // visible earlier and its row says false, so it ends hidden; a control that is still
        // hidden stays so even if its row says true. isVisible() reads the control's own flag, so
        // a hidden parent card does not affect the result.
        component->setVisible (row->visible && component->isVisible());
    }
    statusLabel.setFont (juce::Font (12.0f));
    statusLabel.setColour (juce::Label::textColourId, palette::muted);
    statusLabel.setJustificationType (juce::Justification::centredLeft);
}

void FretprintEditor::refreshParts()
{
    songParts::fill (songPartBox, *songs, processor.currentTone.load(), shownPartTone);
}

void FretprintEditor::checkFirstRun()
{
    // isShowing() is true just when the editor and its parents are visible in a window, so the
    // card can tell a displayed editor from one that was merely constructed.
    setupCard->checkFirstRun (isShowing());
}

void FretprintEditor::showSetupGuide()
{
    setupCard->open();
}

int FretprintEditor::songIndexForTone (int tone) const
{
    return songs->songIndexForTone (tone);
}
// Splits the editor's flat list of children into layers: header controls stay on the editor, the
// rest move into the content panel, and the pedal controls move on into a scrolling canvas. Adding
// a component to a new parent removes it from the old one, so each has one parent throughout.
// Bounds are relative to the parent, so layout code must use the coordinates of the final one.
void FretprintEditor::reparentIntoContent()
{
    // The header set is matched by address and its order has no effect. A new header control must
    // be listed here, or it is moved into the panel with the rest.
    const std::initializer_list<juce::Component*> header{
        metronomeButton.get(),
        &bpmLabel,
        &bpmDownButton,
        &bpmUpButton,
        &beatsBox,
        &unitBox,
        &accentToggle,
        metronomeCard.get(),
        &modeButton,
        &browseButton,
        &choices[modeChoice].box,
        &accountButton,
        &routingButton,
        &tunerButton,
        &looperButton,
    };
    // The children are copied out first because moving one alters the list being walked. The copy
    // is also taken before the panel is added, so the panel cannot be moved into itself.
    juce::Array<juce::Component*> before;
    for (auto* child : getChildren())
        before.add (child);

    content.setComponentID ("content");
    // The panel lets clicks on its empty areas pass through to what lies behind, while its
    // children still receive theirs.
    content.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (content);
    for (auto* child : before)
        if (std::find (header.begin(), header.end(), child) == header.end())
            content.addChildComponent (child); // keeps its visibility

    // The canvas paints through its owner, and its paint method draws nothing until this is set.
    pedalCanvas.owner = this;
    pedalCanvas.setComponentID ("pedalCanvas");
    pedalCanvas.setTitle ("Scrollable pedalboard");
    pedalViewport.setComponentID ("pedalViewport");
    pedalViewport.setTitle ("Pedalboard horizontal scroll");
    // Shows just the horizontal bar; the last two flags allow horizontal scrolling even without a
    // visible bar and rule out vertical scrolling.
    pedalViewport.setScrollBarsShown (false, true, false, true);
    pedalViewport.setScrollBarThickness (12);
    // The false keeps ownership of the canvas with the editor, so the viewport does not try to
    // delete a member object.
    pedalViewport.setViewedComponent (&pedalCanvas, false);
    pedalViewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                                      palette::accent.withAlpha (0.35f));
    pedalViewport.getHorizontalScrollBar().setColour (juce::ScrollBar::trackColourId, palette::background);
    content.addChildComponent (pedalViewport);

    // From here the pedal controls leave the panel for the canvas, so they scroll together with
    // the painted board. They keep their visibility but are now positioned in canvas coordinates.
    pedalCanvas.addChildComponent (choices[pedalChoice].box);
    pedalCanvas.addChildComponent (pedalFootswitch);
    for (auto& knob : pedalKnobs)
        pedalCanvas.addChildComponent (knob.slider);
    for (auto& slot : boardSlots)
    {
        pedalCanvas.addChildComponent (slot.type.box);
        pedalCanvas.addChildComponent (slot.footswitch);
        for (auto& knob : slot.slotKnobs)
            pedalCanvas.addChildComponent (knob.slider);
    }
    for (auto& b : moveEarlierButtons)
        pedalCanvas.addChildComponent (b);
    for (auto& b : moveLaterButtons)
        pedalCanvas.addChildComponent (b);

    // The add button stays on the panel and not on the canvas, so it does not scroll away with the
    // pedals.
    content.addChildComponent (addPedalButton);

    sidebar = std::make_unique<LibrarySidebar> (processor, *songs, *cardButtonLook);
    sidebar->setComponentID ("sidebar");
    addAndMakeVisible (*sidebar);

    // The panel and the sidebar were added after these controls and would otherwise lie over them.
    // The false argument raises them without taking the keyboard focus.
    modeButton.toFront (false);
    browseButton.toFront (false);
    choices[modeChoice].box.toFront (false);
}

void FretprintEditor::PedalCanvas::paint (juce::Graphics& g)
{
    if (owner == nullptr)
        return;
    // The board is drawn in editor coordinates, while the canvas starts at 0, 0. The shift puts
    // the point (boardLeft, boardTop) on the canvas's own corner.
    g.addTransform (juce::AffineTransform::translation ((float) -pedalVisuals::boardLeft,
                                                        (float) -pedalVisuals::boardTop));
    owner->paintPedalBoard (g);
}

// Fills the view in two steps: the processor gives the state of the slots, then each slot gets its
// picture and knob texts from what the editor holds. The drawing function thus needs no access to
// sliders or images.
void FretprintEditor::paintPedalBoard (juce::Graphics& g)
{
    hardware::PedalBoardView board;
    hardware::readPedalBoard (processor, shownPedalSlots, board);
    for (size_t slot = 0; slot < board.slots.size(); ++slot)
    {
        auto& view = board.slots[slot];
        // The artwork array holds several groups one after another, so the pedal's own picture
        // index is added to where the pedal group starts.
        view.picture = artwork[firstPedalPicture + (size_t) pedalVisuals::pictureIndex (view.type)];
        for (int k = 0; k < 3; ++k)
        {
            // Slot 0 has its knobs in a separate array, so board slot n is found at n - 1: slot 11
            // reads boardSlots[10].
            auto& knob = slot == 0 ? pedalKnobs[(size_t) k] : boardSlots[slot - 1].slotKnobs[(size_t) k];
            // A knob without an attachment is not bound to a parameter and is left out, so a pedal
            // may show fewer than three. The text comes from the slider's own formatter, so the
            // painted value matches the one in its pop-up.
            if (knob.attachment != nullptr)
                view.knobs.push_back (
                    { knob.caption.getText(), knob.slider.getTextFromValue (knob.slider.getValue()) });
        }
    }
    hardware::drawPedalBoard (g, board);
}

juce::String FretprintEditor::songTitleOf (int tone)
{
    return launchPresentation::releaseName (FretprintProcessor::toneSong (tone));
}

// Collects what is to be drawn before drawing any of it: processor state first, then what the
// editor alone knows, such as the workspace, the live spectrum and the pictures.
void FretprintEditor::paint (juce::Graphics& g)
{
    hardware::EditorView view;
    hardware::readProcessor (processor, view);
    view.workspace = currentWorkspace;
    view.songTitle = songTitleOf (processor.currentTone.load());
    std::copy (liveSpectrum.begin(), liveSpectrum.end(), view.match.live.begin());
    // The model and the heavy flag were filled in by readProcessor above, so the face must be
    // chosen after that call. Both are needed, since the heavy setting can select a face of its
    // own.
    const int model = view.amp.ampModel;
    view.amp.face = artwork[firstAmpFacePicture + (size_t) ampFace::faceIndex (model, view.amp.heavy)];
    // Taking the name from the box shows the cabinet under the same customer-facing wording as the
    // selector.
    view.rig.cabinetName = choices[cabChoice].box.getText();
    view.rig.thumbnail = selectedCabArtwork();
    hardware::paintEditor (g, view);
}
