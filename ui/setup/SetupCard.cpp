/*
 * Runs the three-step setup guide card. Clicks change the step, the levelSeen flag or the mute
 * state; refresh passes these, with the input peak and the learn state, to setupGuide::viewFor and
 * copies the resulting view into the child components. initialise has to run first, because
 * refresh returns at once without a processor.
 */
#include "ui/setup/SetupCard.h"

#include "processor/Processor.h"
#include "ui/setup/SetupSteps.h"

FretprintEditor::SetupCard::SetupCard() = default;
FretprintEditor::SetupCard::~SetupCard() = default;

void FretprintEditor::SetupCard::initialise (FretprintProcessor& p)
{
    processor = &p;
    title = "QUICK SETUP";
    setTitle ("Guitar setup guide");

    for (auto* label : { &heading, &body, &levelLabel })
    {
        label->setColour (juce::Label::textColourId, juce::Colour (0xffeef0e7));
        label->setFont (juce::Font (18.0f));
        label->setJustificationType (juce::Justification::topLeft);
        addAndMakeVisible (label);
    }
    heading.setFont (juce::Font (28.0f, juce::Font::bold));
    for (auto* button :
         { &chooseInterfaceButton, &enableInputButton, &nextButton, &backButton, &notNowButton })
        addAndMakeVisible (button);

    // The click handlers keep a reference to the hooks inside the processor, so hooks set or
    // replaced later take effect, and the processor must still exist whenever a button is clicked.
    const auto& hooks = p.audioSetupActions;
    chooseInterfaceButton.onClick = [this, &hooks]
    {
        // Going to the interface settings voids the earlier level check: Next on step 1 needs a
        // usable level to be seen again.
        levelSeen = false;
        if (hooks.showAudioSettings)
            hooks.showAudioSettings();
    };
    enableInputButton.onClick = [this, &hooks]
    {
        if (hooks.setInputMuted)
            hooks.setInputMuted (false);
        refresh();
    };
    backButton.onClick = [this]
    {
        step = juce::jmax (step - 1, 0);
        refresh();
    };
    nextButton.onClick = [this]
    {
        if (step < 2)
        {
            ++step;
            refresh();
        }
        else
            finish();
    };
    notNowButton.onClick = [this] { setVisible (false); };
    onClose = [this] { setVisible (false); };
    refresh();
}

void FretprintEditor::SetupCard::finish()
{
    // A marker that cannot be written only means the guide opens again at the next start; the
    // status line says why after the learn's instruction, which the user needs now.
    const auto recorded = setupGuide::writeFinished (marker);
    setVisible (false);
    // The learn starts before the status is read below, so that statusWithLearn can put its note
    // after whatever instruction the learn has left there.
    if (onStartLearn)
        onStartLearn();
    if (recorded.failed() && processor != nullptr)
        processor->setStatus (recorded.statusWithLearn (processor->status()));
}

void FretprintEditor::SetupCard::refresh()
{
    if (processor == nullptr)
        return;
    const auto& hooks = processor->audioSetupActions;
    setupGuide::Inputs in;
    in.step = step;
    // Without the query hook the input counts as live.
    in.muted = hooks.isInputMuted && hooks.isInputMuted();
    in.level = processor->inputPeak.load();
    in.hostless = !hooks.showAudioSettings;
    in.canUnmute = static_cast<bool> (hooks.setInputMuted);
    in.levelSeen = levelSeen;
    in.learning = processor->learnState.load() != FretprintProcessor::learnIdle;
    const auto view = setupGuide::viewFor (in);
    // The flag goes back into the card so that a level seen in one refresh still counts in the
    // next, when the strings may be silent.
    levelSeen = view.levelSeen;

    heading.setText (view.heading, juce::dontSendNotification);
    body.setText (view.body, juce::dontSendNotification);
    chooseInterfaceButton.setVisible (view.showChooseInterface);
    enableInputButton.setVisible (view.showEnableInput);
    enableInputButton.setEnabled (view.enableInputEnabled);
    levelLabel.setVisible (view.showLevel);
    levelLabel.setText (view.levelText, juce::dontSendNotification);
    nextButton.setButtonText (view.nextText);
    nextButton.setEnabled (view.nextEnabled);
    backButton.setEnabled (view.backEnabled);
    resized();
}

void FretprintEditor::SetupCard::open()
{
    // Both fields are reset before refresh, which would otherwise draw the step on which the guide
    // was last left and accept its old level check.
    step = 0;
    levelSeen = false;
    refresh();
    setVisible (true);
    toFront (false);
}

void FretprintEditor::SetupCard::checkFirstRun (bool editorShowing)
{
    const bool standalone = processor != nullptr && processor->audioSetupActions.showAudioSettings != nullptr;
    if (firstRun.shouldOpenGuide (editorShowing, standalone, marker))
        open();
}

void FretprintEditor::SetupCard::resized()
{
    const int w = getWidth(), h = getHeight();
    heading.setBounds (36, 64, w - 72, 44);
    body.setBounds (36, 124, w - 72, 112);
    // The level text and the interface button share this area. viewFor shows the first only on
    // step 1 and the second only on step 0, so they never appear together.
    levelLabel.setBounds (36, 248, w - 72, 50);
    chooseInterfaceButton.setBounds (36, 252, 260, 42);
    enableInputButton.setBounds (36, 310, 280, 42);
    // The bottom row is placed from the card's height, and Next from its width as well: at a width
    // of 700 it spans 464 to 664, which leaves the same 36 pixel margin as on the left.
    backButton.setBounds (36, h - 66, 100, 40);
    notNowButton.setBounds (152, h - 66, 120, 40);
    nextButton.setBounds (w - 236, h - 66, 200, 40);
}
