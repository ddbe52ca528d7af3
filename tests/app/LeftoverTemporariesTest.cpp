#include "app/StandaloneApp.h"
#include "platform/WriterTemporaries.h"
#include "tests/app/ShellFixture.h"

#include <gtest/gtest.h>

// A start removes the temporaries that killed saves left, an hour old, from every folder the
// program saves to: the settings folder, the program's own and the presets'. A fresh one (maybe
// another instance's save in progress) and any other name stay. The self-check, which uses no
// settings, touches none of them.
TEST_F (ShellTest, StartRemovesOldLeftoverTemporaries)
{
    const auto config = home.directory().getChildFile (".config");
    const juce::File folders[] = { config, config.getChildFile ("Strumvale"),
                                   config.getChildFile ("Strumvale").getChildFile ("Presets") };
    const auto hourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    for (const bool selfCheck : { false, true })
    {
        SCOPED_TRACE (selfCheck ? "self-check" : "start");
        juce::Array<juce::File> old, kept;
        juce::uint64 bits = 0x5a5a000000000000;
        for (const auto& folder : folders)
        {
            ASSERT_TRUE (folder.createDirectory());
            const auto left = folder.getChildFile (strumvalePlatform::writerTemporaryName (++bits));
            const auto other = folder.getChildFile ("notes.tmp");
            for (const auto& file : { left, other })
                ASSERT_TRUE (file.replaceWithText ("left") && file.setLastModificationTime (hourAgo));
            old.add (left);
            kept.add (other, folder.getChildFile (strumvalePlatform::writerTemporaryName (++bits)));
            ASSERT_TRUE (kept.getLast().replaceWithText ("fresh"));
        }

        start (selfCheck ? StrumvaleMacApp::verifyFlag : juce::String());
        for (int i = 0; selfCheck && i < 100 && app->quitRequests == 0; ++i)
            pump (10);
        for (const auto& file : old)
            EXPECT_EQ (file.existsAsFile(), selfCheck) << file.getFullPathName();
        for (const auto& file : kept)
            EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        app->shutdown();
        app.reset();
    }
}
