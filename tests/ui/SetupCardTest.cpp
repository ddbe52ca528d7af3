#include "ui/setup/SetupCard.h"
#include "processor/Processor.h"
#include "tests/ui/LibraryTestKit.h"

#include <gtest/gtest.h>

namespace
{
// A setup card on a real processor whose standalone hooks behave as the shell's do: the mute
// lives in the processor's flag, and a first start begins muted.
struct SetupCardFixture : ::testing::Test
{
    SetupCardFixture()
    {
        processor.inputMuted.store (true);
        auto& hooks = processor.audioSetupActions;
        hooks.showAudioSettings = [this] { ++settingsOpened; };
        hooks.isInputMuted = [this] { return processor.inputMuted.load(); };
        hooks.setInputMuted = [this] (bool m) { processor.inputMuted.store (m); };
        build (card);
    }

    void build (FretprintEditor::SetupCard& c)
    {
        c.setSize (640, 480);
        c.marker = folder.folder.getFile().getChildFile ("Strumvale/setup.json");
        c.initialise (processor);
        c.onStartLearn = [this] { ++learnsStarted; };
    }

    static void click (juce::Button& b)
    {
        ASSERT_TRUE (b.isVisible() && b.isEnabled()) << b.getButtonText();
        b.triggerClick();
        libraryTest::pump (10);
    }

    libraryTest::Folder folder;
    FretprintProcessor processor{ folder.favourites() };
    FretprintEditor::SetupCard card;
    int settingsOpened = 0, learnsStarted = 0;
};
} // namespace

// A first start: the guide opens by itself, and two clicks (Next, Enable guitar input) give an
// unmuted input; with a level seen it finishes, records the marker and starts a learn.
TEST_F (SetupCardFixture, FirstStartLeadsToAnAudibleInput)
{
    card.checkFirstRun (false);
    EXPECT_FALSE (card.isVisible());
    card.checkFirstRun (true);
    ASSERT_TRUE (card.isVisible());
    EXPECT_EQ (card.step, 0);
    EXPECT_EQ (card.title, juce::String ("QUICK SETUP"));
    EXPECT_EQ (card.heading.getText(), juce::String ("1. Connect your guitar"));
    click (card.chooseInterfaceButton);
    EXPECT_EQ (settingsOpened, 1);

    click (card.nextButton);
    EXPECT_EQ (card.heading.getText(), juce::String ("2. Check your input"));
    EXPECT_EQ (card.levelLabel.getText(),
               juce::String ("Live input is muted. Enable it after connecting headphones."));
    EXPECT_FALSE (card.nextButton.isEnabled());
    click (card.enableInputButton);
    EXPECT_FALSE (processor.inputMuted.load());
    EXPECT_FALSE (card.enableInputButton.isVisible());
    EXPECT_EQ (card.levelLabel.getText(),
               juce::String ("No guitar signal yet. Check your cable and selected input."));

    processor.inputPeak.store (0.1f);
    card.refresh();
    EXPECT_EQ (card.levelLabel.getText(), juce::String ("Input detected: -20.0 dB"));
    processor.inputPeak.store (0.0f);
    card.refresh();
    EXPECT_EQ (card.levelLabel.getText(), juce::String ("Input checked. Continue when ready."));
    click (card.nextButton);
    EXPECT_EQ (card.nextButton.getButtonText(), juce::String ("Start Learn"));
    EXPECT_FALSE (card.levelLabel.isVisible());
    click (card.nextButton);

    EXPECT_FALSE (card.isVisible());
    EXPECT_EQ (learnsStarted, 1);
    EXPECT_EQ (card.marker.loadFileAsString(), juce::String ("{\"guideVersion\":1}"));

    // The next start stays shut; the routing menu's guide item still opens it at step 0.
    FretprintEditor::SetupCard next;
    build (next);
    next.checkFirstRun (true);
    EXPECT_FALSE (next.isVisible());
    next.step = 2;
    next.open();
    EXPECT_TRUE (next.isVisible());
    EXPECT_EQ (next.step, 0);
}

// "Not now" writes nothing, so the guide opens again at the next start; Back stops at step 0;
// a learn disables Next.
TEST_F (SetupCardFixture, NotNowBackAndLearn)
{
    card.checkFirstRun (true);
    click (card.nextButton);
    EXPECT_EQ (card.step, 1);
    click (card.backButton);
    EXPECT_EQ (card.step, 0);
    EXPECT_FALSE (card.backButton.isEnabled());
    processor.learnState.store (FretprintProcessor::learnCapturing);
    card.refresh();
    EXPECT_FALSE (card.nextButton.isEnabled());
    processor.learnState.store (FretprintProcessor::learnIdle);
    card.refresh();
    click (card.notNowButton);
    EXPECT_FALSE (card.isVisible());
    EXPECT_FALSE (card.marker.exists());

    FretprintEditor::SetupCard next;
    build (next);
    next.checkFirstRun (true);
    EXPECT_TRUE (next.isVisible());
}

// Inside a plug-in host (no hooks) the guide never opens by itself and speaks of the host.
TEST_F (SetupCardFixture, InsideAHost)
{
    processor.audioSetupActions = {};
    card.refresh();
    card.checkFirstRun (true);
    EXPECT_FALSE (card.isVisible());
    card.open();
    EXPECT_FALSE (card.chooseInterfaceButton.isVisible());
    EXPECT_TRUE (card.body.getText().contains ("DAW"));
    click (card.nextButton);
    EXPECT_FALSE (card.enableInputButton.isVisible()); // not muted: no query hook
}
