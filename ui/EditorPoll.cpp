/*
 * Keeps the editor in step with the processor by polling: a timer tick reads atomics and
 * parameters and updates the controls that disagree with them. What was last shown is kept in
 * members such as shownAmpModel, referenceShown and meterShown, and the next tick compares against
 * those. Structural differences are handled first, because showWorkspace() rebuilds the page,
 * renews its records and runs a nested tick, after which the outer tick must stop. Timer rate,
 * spectra, status text and enabling follow, and many enabled states depend on learnState being
 * idle.
 */
#include "ui/Editor.h"

#include "processor/ParameterLayout.h"
#include "processor/Processor.h"
#include "ui/EditorLooks.h"
#include "ui/EditorText.h"
#include "ui/cabinet/MicCabinetEditor.h"
#include "ui/cabinet/MicPositionPad.h"
#include "ui/cards/AccountCard.h"
#include "ui/cards/EffectsCard.h"
#include "ui/cards/LooperCard.h"
#include "ui/cards/TunerCard.h"
#include "ui/eq/OutputEQView.h"
#include "ui/hardware/EditorPaint.h"
#include "ui/hardware/HardwareGeometry.h"
#include "ui/library/LibrarySidebar.h"
#include "ui/library/SongList.h"
#include "ui/setup/SetupCard.h"

#include <cmath>

namespace
{
// isEnabled() also answers false under a disabled parent, so a request for true still reaches
// setEnabled() there and sets the component's own flag.
void setEnabledIfChanged (juce::Component& c, bool enabled)
{
    if (c.isEnabled() != enabled)
        c.setEnabled (enabled);
}
} // namespace

// One poll tick: a short sequence of small updates, each touching only what changed. A step that
// re-shows a workspace ends the tick (showWorkspace runs a tick of its own).
void FretprintEditor::timerCallback()
{
    checkFirstRun();
    if (setupCard->isVisible())
        setupCard->refresh();

    metronomeButton->setToggleState (metronomeToggle.getToggleState(), juce::dontSendNotification);

    // The count depends on a parameter and on the slot types, so it can change while the board is
    // open. showWorkspace() stores the new count before its own tick, so the nested comparison
    // finds both equal and the recursion ends.
    if (currentWorkspace == hardware::pedalsWorkspace && shownPedalSlots != visiblePedalSlots())
    {
        showWorkspace (hardware::pedalsWorkspace);
        return;
    }

    if (accountCard->isVisible())
        accountCard->refresh();
    sidebar->refresh (false);
    refreshParts();

    if (pollDetectChanges())
        return;

    pollRate();
    pollSpectra();
    pollStatus();
    pollEnabling();

    if (tunerCard->isVisible())
        updateTuner();
    if (looperCard->isVisible())
        looperCard->refresh();
}

// Answers true once it has rebuilt the page, and the caller must then stop. One call handles one
// cause; a second is found by the nested tick inside showWorkspace().
bool FretprintEditor::pollDetectChanges()
{
    // Entry k of boardSlots belongs to slot k + 1, so entry 0 is checked against the type of slot
    // 1. Slot 0 is compared further down through firstPedalConfiguredType.
    for (int k = 0; k < boardSlotCount; ++k)
        if (slotTypeValue (k + 1) != boardSlots[(size_t) k].configuredType)
        {
            showWorkspace (currentWorkspace);
            return true;
        }
    const bool amp = processor.ampMode.load();
    if (amp != ampModeShown)
    {
        // Stored before the call, since showWorkspace() does not write ampModeShown. If it were
        // stored afterwards, the nested tick would see the same difference and call
        // showWorkspace() without end.
        ampModeShown = amp;
        showWorkspace (hardware::ampWorkspace);
        return true;
    }
    // showWorkspace() records all three itself, the pedal type by way of configurePedal(), so no
    // assignment is needed here.
    if (processor.ampVoice.load() != shownAmpVoice || (int) parameterValueOr ("amp", 0.0f) != shownAmpModel
        || slotTypeValue (0) != firstPedalConfiguredType)
    {
        showWorkspace (currentWorkspace);
        return true;
    }
    return false;
}

// Acts only when capturing starts or stops, because startTimerHz() restarts the countdown whenever
// it is called. At the start the live spectrum drops to -60, so that the easing in pollSpectra()
// rises from the floor and not from the previous take.
void FretprintEditor::pollRate()
{
    const bool learning = isCapture (processor.learnState.load());
    if (learning == capturing)
        return;
    capturing = learning;
    startTimerHz (learning ? 30 : 15);
    if (learning)
        liveSpectrum.fill (-60.0f);
}

void FretprintEditor::pollSpectra()
{
    bool changed = false;
    // Each tick covers 35% of the distance to the capture stored by the tick before. From -60
    // towards -20 the value goes to -46, then to -36.9. Steps of 0.01 or less do not count as a
    // change, so the easing stops asking for repaints once the gap is below about 0.03.
    if (capturing && captureShown.valid)
        for (size_t b = 0; b < liveSpectrum.size(); ++b)
        {
            const float before = liveSpectrum[b];
            liveSpectrum[b] += (captureShown.linked[b] - liveSpectrum[b]) * 0.35f;
            changed = changed || std::abs (liveSpectrum[b] - before) > 0.01f;
        }

    auto reference = processor.referenceCopy();
    auto capture = processor.captureCopy();
    const auto curves = processor.correctionCurveCopy();
    // These comparisons need the old copies, so they come before the moves below. correctionShown
    // must hold at least as many values as curves, because only its start is passed.
    changed = changed || reference.valid != referenceShown.valid || reference.linked != referenceShown.linked
              || capture.valid != captureShown.valid || capture.linked != captureShown.linked
              || !std::equal (curves.begin(), curves.end(), correctionShown.begin());
    referenceShown = std::move (reference);
    captureShown = std::move (capture);
    std::copy (curves.begin(), curves.end(), correctionShown.begin());

    // The spectra and curves are drawn on the match workspace only.
    if (changed && currentWorkspace == hardware::matchWorkspace)
        repaint();

    // Everything else the painting reads from the processor: repaint when any of it changed.
    const std::array<float, paintedValueCount> painted{
        parameterValueOr ("amp", 0.0f),         parameterValueOr ("cab", 0.0f),
        parameterValueOr ("cabOn", 0.0f),       parameterValueOr ("mode", 0.0f),
        parameterValueOr ("eq90", 0.0f),        parameterValueOr ("eq250", 0.0f),
        parameterValueOr ("eq750", 0.0f),       parameterValueOr ("eq2200", 0.0f),
        parameterValueOr ("eq6500", 0.0f),      (float) processor.ampVoice.load(),
        processor.ampMode.load() ? 1.0f : 0.0f, processor.matched.load() ? 1.0f : 0.0f,
        (float) processor.learnState.load(),    (float) processor.captureProgress.load(),
        processor.captureReadiness.load(),      processor.hostBpm.load(),
        (float) processor.currentTone.load(),
    };
    // The comparison is exact, so even a tiny parameter change repaints the whole editor. A newly
    // painted value needs its own entry in the array and a larger paintedValueCount, or its change
    // goes unnoticed here.
    if (painted != paintedShown)
    {
        paintedShown = painted;
        repaint();
    }

    // The meters: repaint their own areas when a level moved by half a decibel or more.
    const auto toDb = [] (float peak) { return juce::Decibels::gainToDecibels (peak, -60.0f); };
    const float input = toDb (processor.inputPeak.load()), output = toDb (processor.outputPeak.load());
    const auto repaintMeter = [this] (juce::Rectangle<float> panelBounds)
    {
        // Meter bounds are relative to the panel and are shifted to editor coordinates first.
        // Rounding outwards and adding two pixels per side keeps fractional edges inside the
        // repainted area.
        repaint (panelBounds.translated ((float) hardware::panelX, (float) hardware::panelY)
                     .getSmallestIntegerContainer()
                     .expanded (2));
    };
    // Levels are compared with the last stored pair, not with the previous tick, so slow drift
    // adds up: with -20.0 stored, -20.3 changes nothing and -20.6 repaints.
    const bool inputMoved = std::abs (input - meterShown[0]) >= 0.5f;
    const bool outputMoved = std::abs (output - meterShown[1]) >= 0.5f;
    if (inputMoved)
        repaintMeter (hardware::inputMeterBounds (currentWorkspace));
    if (outputMoved)
        repaintMeter (hardware::outputMeterBounds (currentWorkspace));
    if (inputMoved || outputMoved)
        meterShown = { input, output };
}

void FretprintEditor::pollStatus()
{
    const bool song = !processor.ampMode.load();
    const int tone = processor.currentTone.load();
    const auto line = customerUI::statusLine (processor.status(), song, processor.matched.load(),
                                              FretprintProcessor::displayToneName (tone));
    statusLabel.setText (line, juce::dontSendNotification);
}

void FretprintEditor::pollTempo (bool idle)
{
    const float host = processor.hostBpm.load();
    const bool hostTempo = host > 0.0f;
    setEnabledIfChanged (bpmLabel, idle && !hostTempo);
    setEnabledIfChanged (bpmDownButton, idle && !hostTempo);
    setEnabledIfChanged (bpmUpButton, idle && !hostTempo);
    // Label::setText() closes an open text editor and discards its contents, so the label is left
    // alone while someone types.
    if (!bpmLabel.isBeingEdited())
    {
        const auto text = tempoTools::display (processor.globalTempo());
        if (bpmLabel.getText() != text)
            bpmLabel.setText (text, juce::dontSendNotification);
    }
}

void FretprintEditor::pollFavourite()
{
    const int tone = processor.currentTone.load();
    const bool favourite = processor.toneIsFavorite (tone);
    // juce::String reads a plain char* as ASCII, so these multi-byte sequences have to pass
    // through CharPointer_UTF8.
    const juce::String text = favourite ? juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x85"))
                                        : juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x86"));
    if (favouriteButton.getButtonText() != text)
        favouriteButton.setButtonText (text);
    favouriteButton.setToggleState (favourite, juce::dontSendNotification);
    favouriteButton.setTitle (favourite ? "Remove current tone from favorites" : "Favorite current tone");
    setEnabledIfChanged (favouriteButton, true);
}

void FretprintEditor::pollLearnControls (int learnState, bool idle)
{
    const bool capturingNow = isCapture (learnState);
    const bool matchApplied = processor.matched.load();
    // Starts with the wording for the state between capturing and idle, in which the button is
    // also disabled below.
    juce::String text = "Calculating...";
    if (capturingNow)
        text = "Finish & match";
    else if (idle)
        text = matchApplied ? "Learn again" : "Learn my guitar";
    if (learnButton.getButtonText() != text)
        learnButton.setButtonText (text);
    setEnabledIfChanged (learnButton, idle || capturingNow);
    // showWorkspace() sets this too, but a capture can start or end while the match workspace
    // stays open.
    cancelButton.setVisible (currentWorkspace == hardware::matchWorkspace && capturingNow);
    setEnabledIfChanged (clearCalibrationButton, idle && (matchApplied || processor.cachedTake.load()));
}

void FretprintEditor::pollEnabling()
{
    const int learnState = processor.learnState.load();
    const bool idle = learnState == FretprintProcessor::learnIdle;
    const bool amp = processor.ampMode.load();
    const int w = currentWorkspace;
    const int model = (int) parameterValueOr ("amp", 0.0f);
    const bool separate = !cabVisuals::includedWithAmp (model); // the cabinet is chosen apart

    for (auto* c : std::initializer_list<juce::Component*>{ &modeButton, &songTonesButton, &ampStudioButton,
                                                            &previousAmpButton, &nextAmpButton,
                                                            &transposeDial.slider, &ampModelBox })
        setEnabledIfChanged (*c, idle);
    for (auto& b : chainButtons)
        setEnabledIfChanged (b, idle);
    setEnabledIfChanged (*outputEqView, idle);
    // The EQ view draws the parameters (a fader's change, or the editor's repaint for the post-EQ
    // gains, redraws it) at the processor's sample rate: redraw it here when that rate moved.
    if (const double rate = outputEqView->currentSampleRate(); rate != eqRateShown)
    {
        eqRateShown = rate;
        outputEqView->repaint();
    }

    pollTempo (idle);
    {
        const float host = processor.hostBpm.load();
        effectsCard->refresh (!idle, host > 0.0f ? host : parameterValueOr ("globalBpm", 120.0f),
                              host > 0.0f);
    }
    if (!amp)
        pollFavourite();

    for (auto& t : voicingToggles)
        setEnabledIfChanged (t, idle && amp);
    setEnabledIfChanged (ampTightDial.slider, idle && amp);
    setEnabledIfChanged (ampLevelDial.slider, idle && amp);
    setEnabledIfChanged (ampTubeBox, idle && amp);

    // Item ids are model numbers plus one, because JUCE reserves id 0 for no selection: model 3 is
    // item 4. The heavy metal voice belongs to model 3 too but has its own item, so it must be
    // tested first.
    const int selected = heavyMetalVoice (amp, model, processor.ampVoice.load()) ? heavyMetalItem : model + 1;
    if (ampModelBox.getSelectedId() != selected)
        ampModelBox.setSelectedId (selected, juce::dontSendNotification);

    pollLearnControls (learnState, idle);

    setEnabledIfChanged (browseButton, idle);
    setEnabledIfChanged (songPartBox, idle && !amp);
    const int song = songIndexForTone (processor.currentTone.load());
    const bool severalTones = song < songs->size() && songs->tones[(size_t) song].size() > 1;
    setEnabledIfChanged (previousToneButton, idle && severalTones);
    setEnabledIfChanged (nextToneButton, idle && severalTones);

    setEnabledIfChanged (choices[ampChoice].box, idle && ampPageInAmpMode);
    setEnabledIfChanged (choices[cabChoice].box, idle && w == hardware::cabinetWorkspace && separate);
    setEnabledIfChanged (choices[sourceChoice].box, idle && amp);
    setEnabledIfChanged (choices[modeChoice].box, idle);
    setEnabledIfChanged (choices[durationChoice].box, idle && ampPageInAmpMode);
    setEnabledIfChanged (choices[pedalChoice].box,
                         idle && (ampPageInAmpMode || w == hardware::pedalsWorkspace));

    setEnabledIfChanged (ampToggle, idle && ampPageInAmpMode);
    setEnabledIfChanged (cabinetToggle, idle && w == hardware::cabinetWorkspace && separate);
    setEnabledIfChanged (pedalFootswitch, idle && w == hardware::pedalsWorkspace && slotTypeValue (0) != 0);

    const bool micOn =
        amp && idle && w == hardware::cabinetWorkspace && separate && cabinetToggle.getToggleState();
    micCabinetEditor->refresh (micOn);
    micPositionPad->setCabinetPicture (selectedCabArtwork());
    setEnabledIfChanged (*micPositionPad, micOn && parameterValueOr ("cabMicMode", 0.0f) > 0.5f);

    setEnabledIfChanged (addPedalButton, idle && shownPedalSlots < pedalSlotTotal);
    for (int slot = 0; slot < pedalSlotTotal; ++slot)
    {
        const bool live = slotTypeValue (slot) != 0 && slot < shownPedalSlots;
        setEnabledIfChanged (slotType (slot).box, idle);
        // Slot 0's footswitch is pedalFootswitch, which was set above with a workspace test of its
        // own.
        if (slot > 0)
            setEnabledIfChanged (slotFootswitch (slot), idle && live);
        for (int k = 0; k < 3; ++k)
            setEnabledIfChanged (slotKnob (slot, k).slider, idle && live);
        setEnabledIfChanged (moveEarlierButtons[(size_t) slot], idle);
        setEnabledIfChanged (moveLaterButtons[(size_t) slot], idle);
    }
    for (auto& f : eqFaders)
        setEnabledIfChanged (f.slider, idle);
    setEnabledIfChanged (resetEqButton, idle);

    const int outputMode = choices[modeChoice].box.getSelectedItemIndex();
    for (int d = 0; d < dialCount; ++d)
    {
        bool on = false;
        if (idle)
        {
            // A dial first gets its general rule, then link, doubler and gate are narrowed. When
            // idle on the EQ workspace, mode index 0 leaves link and doubler off, 1 enables only
            // the doubler and 2 enables both. The final else needs amp mode, so in song mode the
            // knobs on the amp face are visible but disabled.
            if (d == outputDial || d == gateDial || d == amountDial || d == doublerDial
                || (d == reverbDial && amp))
                on = true;
            else if (d == inputDial || d == linkDial)
                on = ampPageInAmpMode || w == hardware::eqWorkspace;
            else
                on = ampPageInAmpMode;
            if (d == linkDial)
                on = on && w == hardware::eqWorkspace && outputMode == 2;
            if (d == doublerDial)
                on = on && outputMode != 0;
            if (d == gateDial)
                on = on && gateToggle.getToggleState();
        }
        setEnabledIfChanged (dials[(size_t) d].slider, on);
    }
    setEnabledIfChanged (gateToggle, idle);

    // showWorkspace() first shows this dial in song mode, and its closing tick hides it here until
    // a match is applied. In amp mode it is hidden already.
    if (!amp)
        dials[amountDial].slider.setVisible (processor.matched.load());
}
