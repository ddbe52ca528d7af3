#include "platform/SettingsFile.h"
#include "tests/support/AtOnce.h"

#include <gtest/gtest.h>

#include <algorithm>

// Two instances started at once over one settings file that cannot be read: one moves it aside
// and keeps it whole; the other finds it gone and says so, never that it could not be moved
// aside while the copy is there. Repeated, since the race is for a moment.
TEST (SettingsFileAside, TwoProcessesSetTheSameFileAsideAtOnce)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto settingsFile = folder.getFile().getChildFile ("Strumvale Release.settings");
    const juce::String damaged = "not a settings document";

    enum Outcome
    {
        movedItAside = 0,
        foundItGone = 1,
        saysNotMoved = 2,
        copyDiffers = 3,
        nothingRefused = 4,
    };
    const auto setAside = [&settingsFile, &damaged]
    {
        const auto check = strumvalePlatform::setAsideUnreadableSettingsFile (settingsFile);
        if (check.notice.isEmpty())
            return nothingRefused;
        if (check.notice.detail.contains ("or moved aside"))
            return saysNotMoved;
        if (check.movedTo == juce::File())
            return check.notice.detail.contains ("moved away") ? foundItGone : saysNotMoved;
        return check.movedTo.loadFileAsString() == damaged ? movedItAside : copyDiffers;
    };

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        for (const auto& entry : folder.getFile().findChildFiles (juce::File::findFiles, false, "*"))
            ASSERT_TRUE (entry.deleteFile());
        ASSERT_TRUE (settingsFile.replaceWithText (damaged));

        auto outcomes = testAtOnce::runAtOnce (2, setAside);
        std::sort (outcomes.begin(), outcomes.end());
        // Both may have found it unreadable, or the second only once it was gone (no notice).
        const bool oneMovedIt = outcomes == std::vector<int>{ movedItAside, foundItGone }
                                || outcomes == std::vector<int>{ movedItAside, nothingRefused };
        EXPECT_TRUE (oneMovedIt) << outcomes[0] << " " << outcomes[1];
        const auto copies = folder.getFile().findChildFiles (juce::File::findFiles, false, "*.bad");
        ASSERT_EQ (copies.size(), 1);
        EXPECT_EQ (copies[0].loadFileAsString(), damaged);
        EXPECT_FALSE (settingsFile.exists());
    }
}
