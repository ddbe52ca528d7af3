// The editor's control handlers: what each click, change and text entry does. Every handler
// runs on the message thread and acts through the processor's operations or, with a gesture,
// through its parameter tree; the poll brings everything else up to date.
#include "ui/Editor.h"

#include "engine/core/FixedEq.h"
#include "processor/ParameterLayout.h"
#include "processor/Processor.h"
#include "ui/ControlSettings.h"
#include "ui/EditorLooks.h"
#include "ui/EditorText.h"
#include "ui/cards/AccountCard.h"
#include "ui/cards/LooperCard.h"
#include "ui/cards/ToolCard.h"
#include "ui/cards/TunerCard.h"
#include "ui/eq/OutputEQView.h"
#include "ui/handlers/HandlerRules.h"
#include "ui/library/LibrarySidebar.h"
#include "ui/library/SongBrowser.h"
#include "ui/library/SongBrowserState.h"
#include "ui/library/SongParts.h"
#include "ui/setup/RoutingMenu.h"
#include "ui/setup/SetupCard.h"

namespace
{
// Every learn state other than learnIdle counts as busy, whether a capture has only been asked for
// or is already running. The answer holds just for the moment of the call, so each handler asks
// again when it runs instead of keeping a copy.
bool idle (const FretprintProcessor& p)
{
    return p.learnState.load() == FretprintProcessor::learnIdle;
}
} // namespace

// Call this after the controls, cards and sidebar exist: it dereferences metronomeButton, the
// cards and sidebar without testing them for null. Most callbacks only forward to a named
// operation, so buttons and other callers share one path. They capture this, which holds because
// the controls are owned by the editor and go away with it.
void FretprintEditor::installHandlers()
{
    // Workspaces.
    matchTab.onClick = [this] { showWorkspace (hardware::matchWorkspace); };
    eqTab.onClick = [this] { showWorkspace (hardware::eqWorkspace); };
    effectsTab.onClick = [this] { showWorkspace (hardware::effectsWorkspace); };
    ampTab.onClick = [this] { showWorkspace (hardware::ampWorkspace); };
    cabinetTab.onClick = [this] { showWorkspace (hardware::cabinetWorkspace); };
    pedalsTab.onClick = [this] { showWorkspace (hardware::pedalsWorkspace); };
    // The workspace number is copied into each callback here, so the table is not consulted again
    // on a click. Entry i of the table must describe button i, and the table needs at least as
    // many entries as there are buttons.
    for (size_t i = 0; i < chainButtons.size(); ++i)
        chainButtons[i].onClick = [this, w = controlSettings::chainButtons()[i].workspace]
        { showWorkspace (w); };
    routingButton.onClick = [this] { showRouting(); };
    browseButton.onClick = [this] { showSongMenu(); };
    previousToneButton.onClick = [this] { selectAdjacentTone (-1); };
    nextToneButton.onClick = [this] { selectAdjacentTone (1); };
    songPartBox.onChange = [this]
    {
        // A pick is refused during a learn and in the amp studio; then, or when the part did
        // not load, the box names the part that plays again. The playing part itself (the box
        // refilled by another change before this notification came) loads nothing.
        const int tone = songParts::toneForItem (songPartBox.getSelectedId());
        // All tests come before the load, and a negative tone is never loaded. Without the
        // comparison with currentTone, refilling the box could load the playing part a second
        // time.
        if (idle (processor) && !processor.ampMode.load() && tone >= 0
            && tone != processor.currentTone.load())
            selectLibraryTone (tone);
        songParts::showPlaying (songPartBox, processor.currentTone.load());
    };

    // Modes and amps.
    modeButton.onClick = [this] { switchMode (!processor.ampMode.load()); };
    songTonesButton.onClick = [this] { switchMode (false); };
    ampStudioButton.onClick = [this] { switchMode (true); };
    ampModelBox.onChange = [this] { selectAmpFromBox(); };
    previousAmpButton.onClick = [this] { stepAmpModel (-1); };
    nextAmpButton.onClick = [this] { stepAmpModel (1); };

    // Pedal board.
    for (int k = 0; k < boardSlotCount; ++k)
    {
        boardSlots[(size_t) k].type.box.onChange = [this] { showWorkspace (currentWorkspace); };
        // boardSlots begins at the second pedal, so entry k is board slot k + 1: entry 0 toggles
        // slot 1 and entry 10 toggles slot 11. Slot 0 has its own footswitch, connected below.
        boardSlots[(size_t) k].footswitch.onClick = [this, k] { toggleBoardPedal (k + 1); };
    }
    pedalFootswitch.onClick = [this] { toggleBoardPedal (0); };
    for (int i = 0; i < pedalSlotTotal; ++i)
    {
        moveEarlierButtons[(size_t) i].onClick = [this, i] { moveBoardPedal (i, i - 1); };
        moveLaterButtons[(size_t) i].onClick = [this, i] { moveBoardPedal (i, i + 1); };
    }
    addPedalButton.onClick = [this] { addPedalSlot(); };

    // EQ.
    for (auto& fader : eqFaders)
        fader.slider.onValueChange = [this]
        {
            if (outputEqView != nullptr)
                outputEqView->repaint();
        };
    resetEqButton.onClick = [this] { flattenEq(); };

    // Learn and match.
    learnButton.onClick = [this] { startLearn(); };
    cancelButton.onClick = [this] { processor.cancelLearn(); };
    clearCalibrationButton.onClick = [this] { processor.clearMatch(); };
    gateToggle.onClick = [this]
    {
        // Switching the gate leaves the slider's value alone, so the slider would not rebuild its
        // text by itself. The direct poll tick then brings the rest up to date now instead of at
        // the next timer tick, about 67 ms away at 15 Hz.
        dials[(size_t) gateDial].slider.updateText();
        timerCallback();
    };

    // Tones, tempo and metronome.
    favouriteButton.onClick = [this] { toggleFavourite(); };
    transposeDial.slider.onValueChange = [this] { repaint(); };
    bpmLabel.onTextChange = [this] { enterTempo(); };
    bpmDownButton.onClick = [this] { stepTempo (-1); };
    bpmUpButton.onClick = [this] { stepTempo (1); };
    metronomeToggle.onClick = [this]
    {
        // The toggle already holds its new state when onClick runs, so a restart is requested on
        // switching on and not on switching off.
        if (metronomeToggle.getToggleState())
            processor.metronomeRestart.store (true);
    };
    metronomeButton->onClick = [this] { toggleMetronomeCard(); };
    metronomeCard->onClose = [this] { metronomeCard->setVisible (false); };

    // Cards.
    tunerButton.onClick = [this] { toggleToolCard (*tunerCard, tunerButton); };
    looperButton.onClick = [this] { toggleToolCard (*looperCard, looperButton); };
    // Closing from the card must also release its toolbar button. The state is set without
    // notification because a notified change would run the button's onClick, which toggles the
    // card again.
    tunerCard->onClose = [this]
    {
        tunerCard->setVisible (false);
        tunerButton.setToggleState (false, juce::dontSendNotification);
        repaint();
    };
    looperCard->onClose = [this]
    {
        looperCard->setVisible (false);
        looperButton.setToggleState (false, juce::dontSendNotification);
        repaint();
    };
    // The looper's buttons leave their request for the audio thread's next block.
    const std::pair<juce::Button*, int> looperRequests[] = {
        { &looperCard->recordButton, FretprintProcessor::looperRecordRequest },
        { &looperCard->playButton, FretprintProcessor::looperPlayRequest },
        { &looperCard->stopButton, FretprintProcessor::looperStopRequest },
        { &looperCard->clearButton, FretprintProcessor::looperClearRequest },
    };
    // One value holds the pending request, so a second click before it is collected replaces the
    // first. The init-capture copies the number into the callback; the array of pointers is needed
    // only while this loop runs.
    for (const auto& [button, request] : looperRequests)
        button->onClick = [this, request = request] { processor.looperRequest.store (request); };
    accountButton.onClick = [this] { toggleAccountCard(); };
    accountCard->onClose = [this]
    {
        accountCard->setVisible (false);
        repaint();
    };
    setupCard->onStartLearn = [this] { learnFromSetupGuide(); };

    // Presets.
    presetBox.onChange = [this] { loadPresetFromBox(); };
    savePresetButton.onClick = [this] { promptSaveCustomPreset(); };

    // The library.
    sidebar->onSelectTone = [this] (int tone) { selectLibraryTone (tone); };
    setupCard->onClose = [this] { setupCard->setVisible (false); };
}

//==================================================================================================
bool FretprintEditor::switchMode (bool toAmpMode)
{
    // A refusal returns before anything in the editor changes, so the current workspace stays up.
    // After acceptance the mode is read back from the processor instead of being taken from the
    // argument.
    if (!processor.setAmpMode (toAmpMode))
        return false;
    ampModeShown = processor.ampMode.load();
    showWorkspace (hardware::ampWorkspace);
    return true;
}

void FretprintEditor::selectAmpFromBox()
{
    const int id = ampModelBox.getSelectedId();
    // Combo box ids start at 1 because 0 means no selection, hence the subtraction: id 4 selects
    // model 3. Id 101 is the exception and goes through unchanged.
    processor.selectAmpModel (id == heavyMetalItem ? heavyMetalItem : id - 1);
    showWorkspace (currentWorkspace);
}

// Steps through the box, not the processor: setting the selected index with synchronous
// notification runs selectAmpFromBox before this returns, so a step and a pick by hand take the
// same path. An empty box or a learn in progress makes it do nothing.
void FretprintEditor::stepAmpModel (int direction)
{
    const int n = ampModelBox.getNumItems();
    if (n == 0 || !idle (processor))
        return;
    std::vector<bool> enabled;
    // isItemEnabled expects an item id while the loop counts positions, so each position is
    // translated first. The resulting flags are in item order, which lets the index found below be
    // used directly on the box.
    for (int i = 0; i < n; ++i)
        enabled.push_back (ampModelBox.isItemEnabled (ampModelBox.getItemId (i)));
    const int next =
        handlerRules::adjacentEnabledItem (enabled, ampModelBox.getSelectedItemIndex(), direction);
    // A negative index means there is no item to step to, and the selection stays as it is.
    if (next >= 0)
        ampModelBox.setSelectedItemIndex (next, juce::sendNotificationSync);
}

// Slots count from 0 here, and the parameter id is built from the slot number and "On". The pedal
// visuals are refreshed and repainted at once, without waiting for the poll.
void FretprintEditor::toggleBoardPedal (int slot)
{
    handlerRules::toggleWithGesture (processor.parameters, fpAudio::pedalSlotId (slot, "On"));
    refreshPedalVisualState();
    repaint();
}

void FretprintEditor::moveBoardPedal (int from, int to)
{
    // The board is shown again whatever came of the move, so the controls follow the processor's
    // order and not the requested one.
    processor.movePedal (from, to);
    showWorkspace (currentWorkspace);
}

void FretprintEditor::addPedalSlot()
{
    const int shown = visiblePedalSlots();
    // The board holds 12 slots, so 11 shown still allows one more and 12 shown does not.
    if (!idle (processor) || shown > 11)
        return;
    // The count is written before the workspace is shown again, so that the new slot is included.
    // Scrolling comes last because a viewport limits its position to the size its content has at
    // that moment. Note that shown is still the old count: with 4 slots, 5 is written and 4 goes
    // to the scroll rule.
    handlerRules::setWithGesture (processor.parameters, "pedalSlotCount", static_cast<float> (shown + 1));
    showWorkspace (currentWorkspace);
    pedalViewport.setViewPosition (handlerRules::pedalScrollAfterAdding (shown), 0);
}

void FretprintEditor::flattenEq()
{
    // Synchronous notification means the faders' own callbacks have finished before the parameters
    // are written below. The second loop writes 0 to every id in postEQ::ids directly, so a flat
    // EQ does not depend on the faders alone.
    for (auto& fader : eqFaders)
        fader.slider.setValue (0.0, juce::sendNotificationSync);
    for (const char* id : fpAudio::postEQ::ids)
        handlerRules::setWithGesture (processor.parameters, id, 0.0f);
    if (outputEqView != nullptr)
        outputEqView->repaint();
    repaint();
}

void FretprintEditor::startLearn()
{
    if (currentWorkspace != hardware::matchWorkspace)
        showWorkspace (hardware::matchWorkspace);
    processor.learn();
}

// Differs from startLearn in leaving the amp studio first. The mode changes before the workspace
// is shown and the learn starts last, so the match workspace is already up when it begins.
void FretprintEditor::learnFromSetupGuide()
{
    if (processor.ampMode.load())
        processor.setAmpMode (false);
    ampModeShown = false;
    showWorkspace (hardware::matchWorkspace);
    processor.learn();
}

void FretprintEditor::toggleFavourite()
{
    // The tone is read once, so the flag that is inverted and the flag that is written belong to
    // the same tone even if currentTone changes in between.
    const int tone = processor.currentTone.load();
    processor.setToneFavorite (tone, !processor.toneIsFavorite (tone));
    timerCallback();
}

void FretprintEditor::enterTempo()
{
    const float host = processor.hostBpm.load();
    if (const auto bpm = handlerRules::acceptTempoText (bpmLabel.getText(), host))
        handlerRules::setWithGesture (processor.parameters, "globalBpm", static_cast<float> (*bpm));
    // Runs for accepted and rejected text alike: an entry that is not taken is replaced by the
    // tempo in force. Setting the text without notification keeps onTextChange from calling this
    // handler again.
    bpmLabel.setText (tempoTools::display (processor.globalTempo()), juce::dontSendNotification);
}

void FretprintEditor::stepTempo (int direction)
{
    // A positive host tempo takes precedence, so the buttons do nothing while there is one.
    if (processor.hostBpm.load() > 0.0f)
        return;
    // The step starts from the parameter's value, not from the label's text, so rounding for
    // display cannot build up over repeated clicks.
    handlerRules::setWithGesture (
        processor.parameters, "globalBpm",
        static_cast<float> (handlerRules::steppedTempo (processor.value ("globalBpm"), direction)));
    bpmLabel.setText (tempoTools::display (processor.globalTempo()), juce::dontSendNotification);
}

void FretprintEditor::toggleToolCard (ToolCard& card, juce::Button& button)
{
    using handlerRules::Card;
    // Visibility is sampled before any card changes, and the rule works out the new state from it.
    // Any card other than the tuner counts as the looper, so a further tool card would need its
    // own case here.
    const auto after = handlerRules::toggledCards (
        { tunerCard->isVisible(), looperCard->isVisible(), accountCard->isVisible() },
        &card == tunerCard.get() ? Card::tuner : Card::looper);
    accountCard->setVisible (false);
    tunerCard->setVisible (after.tuner);
    looperCard->setVisible (after.looper);
    tunerButton.setToggleState (false, juce::dontSendNotification);
    looperButton.setToggleState (false, juce::dontSendNotification);
    // By now the card has its new visibility, so this asks whether the click opened it. Both
    // buttons were released above, which leaves at most the clicked one lit.
    if (card.isVisible())
    {
        button.setToggleState (true, juce::dontSendNotification);
        card.toFront (false);
    }
    repaint();
}

void FretprintEditor::toggleAccountCard()
{
    if (accountCard->isVisible())
        accountCard->setVisible (false);
    else
    {
        accountCard->setVisible (true);
        tunerCard->setVisible (false);
        looperCard->setVisible (false);
        tunerButton.setToggleState (false, juce::dontSendNotification);
        looperButton.setToggleState (false, juce::dontSendNotification);
        accountCard->toFront (false);
        // The refresh of the cloud state is requested before the card is, so the card reads the
        // state as it stands after that request.
        processor.cloud.refresh();
        accountCard->refresh();
    }
    repaint();
}

// Independent of the other cards: opening it closes none of them. Passing false to toFront raises
// the card without taking keyboard focus.
void FretprintEditor::toggleMetronomeCard()
{
    if (metronomeCard->isVisible())
        metronomeCard->setVisible (false);
    else
    {
        metronomeCard->setVisible (true);
        metronomeCard->toFront (false);
    }
}

void FretprintEditor::loadPresetFromBox()
{
    // The item's position is used as an index into presetFiles, so the box must list the files in
    // the same order. No selection gives -1 and ends here.
    const int index = presetBox.getSelectedItemIndex();
    if (index < 0 || index >= presetFiles.size())
        return;
    const auto file = presetFiles[index];
    const auto result = processor.loadCustomPreset (file);
    // Cleared on success and failure alike. The box reports only changes, so a selection left in
    // place would make picking the same preset again do nothing; it would also hide the "Loaded:"
    // text, which shows only when nothing is selected.
    presetBox.setSelectedId (0, juce::dontSendNotification);
    if (result.failed())
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Couldn't load preset",
                                                result.getErrorMessage(), {}, this);
        return;
    }
    presetBox.setTextWhenNothingSelected ("Loaded: " + file.getFileNameWithoutExtension());
    showWorkspace (hardware::ampWorkspace);
}

void FretprintEditor::promptSaveCustomPreset()
{
    if (!processor.ampMode.load() || !idle (processor))
        return;
    auto* prompt = new juce::AlertWindow (
        "Save custom amp preset",
        "Saves your amp, cabinet, pedalboard, effects and EQ. Global output, gate, audio routing and guitar "
        "calibration are not changed when loading.",
        juce::MessageBoxIconType::NoIcon, this);
    prompt->setLookAndFeel (editorLook.get());
    prompt->addTextEditor ("name", {});
    auto* field = prompt->getTextEditor ("name");
    field->setTitle ("Preset name");
    field->setInputRestrictions (64);
    prompt->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    prompt->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // The final true makes JUCE delete the prompt once it is dismissed, after the callback has
    // run. The callback can therefore still read the text field through the raw pointer, and
    // nothing here may delete the prompt.
    prompt->enterModalState (
        true,
        juce::ModalCallbackFunction::create (
            [safe = juce::Component::SafePointer<FretprintEditor> (this), prompt] (int result)
            {
                // The prompt is asynchronous, so the editor may be gone by the time it is
                // answered. Only Save returns 1; Cancel and Escape return 0.
                if (safe == nullptr || result != 1)
                    return;
                safe->saveCustomPreset (prompt->getTextEditorContents ("name"));
            }),
        true);
    field->grabKeyboardFocus();
}

void FretprintEditor::saveCustomPreset (const juce::String& name)
{
    // The trimmed name serves both the save and the confirmation text. It is not checked for being
    // empty here; the processor's result decides, and its message is shown on failure.
    const auto trimmed = name.trim();
    const auto result = processor.saveCustomPreset (trimmed, {});
    if (result.failed())
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Couldn't save preset",
                                                result.getErrorMessage(), {}, this);
        return;
    }
    refreshCustomPresets();
    presetBox.setTextWhenNothingSelected ("Saved: " + trimmed);
}

//==================================================================================================
void FretprintEditor::selectLibraryTone (int index)
{
    if (!idle (processor))
        return;
    // If leaving the amp studio is refused, the call ends with neither tone nor workspace changed.
    if (processor.ampMode.load() && !processor.setAmpMode (false))
        return;
    // Choosing the tone that already plays skips the load but still brings up the amp workspace
    // and refreshes the lists.
    if (index != processor.currentTone.load())
        processor.loadTone (index);
    ampModeShown = false;
    showWorkspace (hardware::ampWorkspace);
    refreshParts();
    sidebar->refresh (false);
}

void FretprintEditor::selectAdjacentTone (int step)
{
    if (!idle (processor))
        return;
    // A negative result means no neighbour, and the tone stays. Unlike selectLibraryTone, this
    // keeps the current workspace and leaves the lists to the poll.
    if (const int tone = songs->adjacentTone (processor.currentTone.load(), step); tone >= 0)
        processor.loadTone (tone);
}

void FretprintEditor::showSongMenu()
{
    // The button's bounds are relative to its parent, so they are converted to the editor's
    // coordinates before the browser is placed by them.
    songBrowser::show (
        { processor, *songs, *songBrowserState, this, [this] (int tone) { processor.loadTone (tone); } },
        *this, getLocalArea (browseButton.getParentComponent(), browseButton.getBounds()));
}

void FretprintEditor::showRouting()
{
    const auto& hooks = processor.audioSetupActions;
    auto& source = choices[(size_t) sourceChoice].box;
    // The menu returns at once and is answered later, so the callback captures only a safe pointer
    // and looks up the hooks and the source box again. Whether a learn was running is judged when
    // the menu is built, not when an item is picked.
    routingMenu::build (source.getSelectedId(), !idle (processor), hooks)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&routingButton),
                        [safe = juce::Component::SafePointer<FretprintEditor> (this)] (int result)
                        {
                            if (safe == nullptr)
                                return;
                            auto& editor = *safe;
                            routingMenu::handle (
                                result, editor.processor.audioSetupActions,
                                [&editor] (int id) {
                                    // Setting the box with notification sends the pick down the
                                    // same path as a choice made in the box itself, including its
                                    // parameter attachment.
                                    editor.choices[(size_t) sourceChoice].box.setSelectedId (
                                        id, juce::sendNotificationSync);
                                },
                                [&editor] { editor.showSetupGuide(); });
                        });
}
