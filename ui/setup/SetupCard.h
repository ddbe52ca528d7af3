#pragma once

#include "ui/Editor.h"
#include "ui/cards/ToolCard.h"
#include "ui/setup/SetupFile.h"

#include <functional>

// The first-run setup guide: three steps (connect the guitar, check the input level, learn the
// guitar) on a tool card. It opens by itself on the first run of the standalone application and
// from the routing menu; "Start Learn" on the last step records the finished guide in the
// first-run marker and starts a learn. It talks to the processor's standalone hooks, and adapts
// when they are absent (inside a plug-in host). Message thread only.
class FretprintEditor::SetupCard : public FretprintEditor::ToolCard
{
public:
    SetupCard();
    ~SetupCard() override;
    void resized() override;

    // Sets up the children and the clicks; called once after the card is built.
    void initialise (FretprintProcessor& processor);
    // Texts, visibility and enabling from the step, the hooks and the input level.
    void refresh();
    // Opens the guide at its first step (the editor's showSetupGuide).
    void open();
    // The editor's per-tick first-run check: opens the guide once, on the first tick on which
    // the editor shows in the standalone application, unless the marker records a finished guide.
    void checkFirstRun (bool editorShowing);

    juce::Label heading, body, levelLabel;
    juce::TextButton chooseInterfaceButton{ "Choose audio interface" };
    juce::TextButton enableInputButton{ "Enable guitar input" };
    juce::TextButton nextButton{ "Next" };
    juce::TextButton backButton{ "Back" };
    juce::TextButton notNowButton{ "Not now" };

    int step = 0;
    bool levelSeen = false;
    // The editor's start-learn handler, run after the guide is finished.
    std::function<void()> onStartLearn;
    // The first-run marker; the application-data folder's unless a caller points elsewhere.
    juce::File marker = setupGuide::defaultFile();

private:
    void finish();

    FretprintProcessor* processor = nullptr;
    setupGuide::FirstRunCheck firstRun;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SetupCard)
};
