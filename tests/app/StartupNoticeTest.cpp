// What the user reads in the editor's status line after a start that could not use what was
// saved: the real shell in a HOME of its own, its editor's poll run directly.
#include "processor/Favorites.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/LabelFit.h"
#include "ui/FretprintWindow.h"

#include <gtest/gtest.h>

namespace
{
int anotherListedTone (int tone)
{
    for (int i = 0; i < FretprintProcessor::toneCount(); ++i)
        if (i != tone && FretprintProcessor::toneListed (i))
            return i;
    return -1;
}
} // namespace

// Each start-up notice, alone and joined with another, as the shell sets it: the status line says
// what could not be used and what plays instead, in full, and keeps saying it through the poll
// until the user does something. The damaged files are left as they were.
TEST_F (ShellTest, DamagedStateOnTheStatusLine)
{
    const auto favourites = toneLibrary::Favorites::defaultFile();
    const juce::String damagedFavourites = "{\"version\": 2, \"tones\": []}";
    const struct
    {
        const char* what;
        bool damagedState, unreadableSettings, unreadableFavourites;
        std::vector<const char*> shown;
    } cases[] = {
        { "damaged state",
          true,
          false,
          false,
          { "saved sound could not be used", "default sound is playing" } },
        { "unreadable settings file",
          false,
          true,
          false,
          { "settings file could not be read", "default sound" } },
        { "damaged favourites",
          false,
          false,
          true,
          { "Could not read favorites; the existing file has not been changed." } },
        { "damaged state and favourites",
          true,
          false,
          true,
          { "saved sound could not be used", "default sound is playing", "Could not read favorites" } },
        { "unreadable settings and favourites",
          false,
          true,
          true,
          { "settings file could not be read", "default sound", "Could not read favorites" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        home.directory().getChildFile (".config").deleteRecursively();
        if (c.damagedState)
            writeSettings ({ { "filterState", "-1.A" }, { "strumValeInputMuted", false } });
        if (c.unreadableSettings)
        {
            ASSERT_TRUE (settingsFile().create().wasOk() && settingsFile().replaceWithText ("<SETTINGS/>"));
        }
        if (c.unreadableFavourites)
        {
            ASSERT_TRUE (favourites.create().wasOk() && favourites.replaceWithText (damagedFavourites));
        }

        start();
        auto* window = dynamic_cast<FretprintWindow*> (holder().processor->getActiveEditor());
        ASSERT_NE (window, nullptr);
        auto& editor = window->content();
        auto& label = shellTest::statusLabelOf (editor);
        for (int tick = 0; tick < 5; ++tick)
        {
            editor.timerCallback();
            shellTest::pump (20);
        }
        const auto shown = label.getText();
        for (const auto* words : c.shown)
            EXPECT_TRUE (shown.contains (words)) << shown;
        EXPECT_FALSE (shown.contains ("Ready to play")) << shown;
        EXPECT_TRUE (labelFit::fitsOnTheLine (label)) << shown;
        EXPECT_EQ (shown, app->startupNotice().line);
        if (c.unreadableFavourites)
        {
            EXPECT_TRUE (app->startupNotice().detail.contains (favourites.getFullPathName()));
            EXPECT_EQ (favourites.loadFileAsString(), damagedFavourites);
        }

        // A star asked for while the favourites cannot be read says so again; the user's next
        // choice of a part replaces the notice.
        auto* processor = app->hostedProcessor();
        if (c.unreadableFavourites)
        {
            EXPECT_FALSE (processor->setToneFavorite (processor->currentTone.load(), true));
            editor.timerCallback();
            EXPECT_EQ (label.getText(), "Could not read favorites; the existing file has not been changed.");
        }
        processor->loadTone (anotherListedTone (processor->currentTone.load()));
        editor.timerCallback();
        EXPECT_FALSE (label.getText().contains ("could not")) << label.getText();
        EXPECT_FALSE (label.getText().contains ("Could not")) << label.getText();

        app->shutdown();
        app.reset();
        if (c.unreadableFavourites)
        {
            EXPECT_EQ (favourites.loadFileAsString(), damagedFavourites);
        }
    }
}
