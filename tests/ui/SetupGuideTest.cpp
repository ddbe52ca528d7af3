#include "tests/support/SmallDisk.h"
#include "tests/ui/LibraryTestKit.h"
#include "ui/setup/RoutingMenu.h"
#include "ui/setup/SetupFile.h"
#include "ui/setup/SetupSteps.h"

#include <gtest/gtest.h>

namespace
{
juce::String bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.toString();
}
} // namespace

// Finishing writes exactly the 18-byte marker through a temporary file (nothing else is left in
// the folder), over whatever was there; the folder is made with its parents.
TEST (SetupFile, WritesExactlyTheMarker)
{
    libraryTest::Folder folder;
    const auto marker = folder.folder.getFile().getChildFile ("deep/Strumvale/setup.json");
    ASSERT_FALSE (setupGuide::writeFinished (marker).failed());
    EXPECT_EQ (marker.getSize(), 18);
    EXPECT_EQ (bytesOf (marker), juce::String ("{\"guideVersion\":1}"));
    EXPECT_EQ (marker.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    ASSERT_TRUE (marker.replaceWithText (juce::String::repeatedString ("x", 5000)));
    ASSERT_FALSE (setupGuide::writeFinished (marker).failed());
    EXPECT_EQ (bytesOf (marker), juce::String ("{\"guideVersion\":1}"));
    EXPECT_EQ (setupGuide::readGuideVersion (marker), 1);

    // A folder that cannot be made (a file stands in its place) leaves nothing written.
    const auto blocked = folder.folder.getFile().getChildFile ("plain");
    ASSERT_TRUE (blocked.replaceWithText ("not a folder"));
    const auto refused = setupGuide::writeFinished (blocked.getChildFile ("setup.json"));
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (refused.statusWithLearn ({}).startsWith ("The finished setup guide could not be recorded ("))
        << refused.reason;
    EXPECT_EQ (bytesOf (blocked), juce::String ("not a folder"));
}

// A full disk: the marker is not recorded, the reason says why, and the old file is as it was.
TEST (SetupFile, FullDiskKeepsTheOldMarker)
{
    testDisk::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const auto marker = disk.root().getChildFile ("Strumvale").getChildFile ("setup.json");
    ASSERT_TRUE (marker.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (marker.replaceWithText ("{\"guideVersion\":0}"));
    ASSERT_TRUE (disk.fillLeaving (0));
    const auto refused = setupGuide::writeFinished (marker);
    EXPECT_EQ (refused.reason, "No space left on device");
    EXPECT_EQ (refused.statusWithLearn ("Listening. Play low, middle and high notes."),
               "Listening. Play low, middle and high notes. The finished setup guide could not be "
               "recorded (No space left on device), so it opens again at the next start.");
    EXPECT_EQ (bytesOf (marker), juce::String ("{\"guideVersion\":0}"));
    EXPECT_EQ (testDisk::namesIn (marker.getParentDirectory()), juce::StringArray{ "setup.json" });
}

// What a marker says, and whether the first-run check opens the guide: once, only on screen and
// in the standalone application, and only when no finished guide is recorded.
TEST (SetupFile, FirstRunOpensTheGuideUnlessFinished)
{
    libraryTest::Folder folder;
    const auto marker = folder.folder.getFile().getChildFile ("setup.json");
    const struct
    {
        const char* content; // null: no file
        int version;
    } cases[] = {
        { nullptr, 0 },
        { "{\"guideVersion\":0}", 0 },
        { "{}", 0 },
        { "not json", 0 },
        { "[1]", 0 },
        { "{\"guideVersion\":\"1\"}", 0 },
        { "{\"guideVersion\":2}", 2 },
        { "{\"guideVersion\":1}", 1 },
        { "{\r\n  \"guideVersion\": 1\r\n}", 1 },
        { "{\"guideVersion\":-3}", -3 },
        // Numbers beyond int's range are held at its ends before the cast (it was undefined).
        { "{\"guideVersion\":1e300}", 2147483647 },
        { "{\"guideVersion\":-1e300}", -2147483647 - 1 },
        { "{\"guideVersion\":4294967297}", 2147483647 },
        { "{\"guideVersion\":2147483648.5}", 2147483647 },
        { "{\"guideVersion\":1.9}", 1 },
        { "{\"guideVersion\":-0.5}", 0 },
        { "{\"guideVersion\":1e999}", 0 }, // not finite: the file is refused
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.content == nullptr ? "missing" : c.content);
        marker.deleteFile();
        if (c.content != nullptr)
        {
            ASSERT_TRUE (marker.replaceWithText (c.content));
        }
        EXPECT_EQ (setupGuide::readGuideVersion (marker), c.version);

        setupGuide::FirstRunCheck check;
        EXPECT_FALSE (check.shouldOpenGuide (false, true, marker)); // not on screen yet
        EXPECT_FALSE (check.shouldOpenGuide (true, false, marker)); // inside a plug-in host
        EXPECT_FALSE (check.done());
        EXPECT_EQ (check.shouldOpenGuide (true, true, marker), c.version <= 0);
        EXPECT_TRUE (check.done());
        EXPECT_FALSE (check.shouldOpenGuide (true, true, marker)); // once per editor
    }
    // A folder in the marker's place counts as an unfinished guide.
    marker.deleteFile();
    ASSERT_TRUE (marker.createDirectory());
    EXPECT_EQ (setupGuide::readGuideVersion (marker), 0);
}

// The three steps: texts, which buttons show, and when Next allows moving on.
TEST (SetupSteps, ViewsByStepLevelAndHooks)
{
    using setupGuide::Inputs;
    const juce::String muteText ("Live input is muted. Enable it after connecting headphones.");
    const juce::String clipText ("Input is clipping - lower your interface gain.");
    const juce::String silentText ("No guitar signal yet. Check your cable and selected input.");
    const juce::String checkedText ("Input checked. Continue when ready.");
    const struct
    {
        Inputs in;
        const char* levelText; // null: the level line is hidden
        bool next, seen, chooseInterface, enableInput;
    } cases[] = {
        // step 0, standalone and inside a host
        { { 0, true, 0.0f, false, true, false, false }, nullptr, true, false, true, false },
        { { 0, false, 0.0f, true, false, false, false }, nullptr, true, false, false, false },
        // step 1: muted shows the mute line and the unmute button; Next waits even if seen before
        { { 1, true, 0.2f, false, true, true, false }, "mute", false, true, false, true },
        // a good level is seen at once and allows Next
        { { 1, false, 0.1f, false, true, false, false },
          "Input detected: -20.0 dB",
          true,
          true,
          false,
          false },
        { { 1, false, 0.00001f, false, true, false, false }, "silent", false, false, false, false },
        { { 1, false, 0.0005f, false, true, true, false }, "checked", true, true, false, false },
        { { 1, false, 0.99f, false, true, true, false }, "clip", false, true, false, false },
        { { 1, false, 0.001f, false, true, false, false },
          "Input detected: -60.0 dB",
          true,
          true,
          false,
          false },
        // a learn disables Next on every step
        { { 0, false, 0.0f, false, true, false, true }, nullptr, false, false, true, false },
        { { 1, false, 0.1f, false, true, true, true },
          "Input detected: -20.0 dB",
          false,
          true,
          false,
          false },
        { { 2, false, 0.0f, false, true, true, true }, nullptr, false, true, false, false },
        { { 2, false, 0.0f, false, true, false, false }, nullptr, true, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "step " << c.in.step << " muted " << c.in.muted << " level "
                                         << c.in.level << " learning " << c.in.learning);
        const auto v = setupGuide::viewFor (c.in);
        EXPECT_EQ (v.heading, setupGuide::stepTitle (c.in.step));
        EXPECT_EQ (v.showLevel, c.levelText != nullptr);
        if (c.levelText != nullptr)
        {
            const juce::String key (c.levelText);
            const auto expected = key == "mute"      ? muteText
                                  : key == "clip"    ? clipText
                                  : key == "silent"  ? silentText
                                  : key == "checked" ? checkedText
                                                     : key;
            EXPECT_EQ (v.levelText, expected);
        }
        EXPECT_EQ (v.nextEnabled, c.next);
        EXPECT_EQ (v.levelSeen, c.seen);
        EXPECT_EQ (v.showChooseInterface, c.chooseInterface);
        EXPECT_EQ (v.showEnableInput, c.enableInput);
        EXPECT_EQ (v.backEnabled, c.in.step > 0);
        EXPECT_EQ (v.nextText, juce::String (c.in.step == 2 ? "Start Learn" : "Next"));
    }
    EXPECT_EQ (setupGuide::stepTitle (0), juce::String ("1. Connect your guitar"));
    EXPECT_EQ (setupGuide::stepTitle (2), juce::String ("3. Learn your guitar"));
    EXPECT_TRUE (setupGuide::viewFor ({ 0, false, 0, true, false, false, false }).body.contains ("DAW"));
    EXPECT_FALSE (setupGuide::viewFor ({ 0, false, 0, false, true, false, false }).body.contains ("DAW"));
}

namespace
{
struct Item
{
    int id;
    juce::String text;
    bool enabled, ticked;
};

std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
    {
        const auto& item = i.getItem();
        if (item.isSeparator)
            items.push_back ({ -1, "--", false, false });
        else if (item.isSectionHeader)
            items.push_back ({ 0, item.text, false, false });
        else
            items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked });
    }
    return items;
}

juce::String describe (const std::vector<Item>& items)
{
    juce::StringArray lines;
    for (const auto& i : items)
        lines.add (juce::String (i.id) + " " + i.text + (i.enabled ? "" : " (off)")
                   + (i.ticked ? " (ticked)" : ""));
    return lines.joinIntoString ("\n");
}
} // namespace

// The routing menu's items in the standalone application (muted and not), inside a host, and
// during a learn; and what each answer does.
TEST (RoutingMenu, ItemsAndAnswers)
{
    bool muted = true;
    juce::StringArray calls;
    FretprintProcessor::AudioSetupActions standalone;
    standalone.showAudioSettings = [&] { calls.add ("settings"); };
    standalone.isInputMuted = [&] { return muted; };
    standalone.setInputMuted = [&] (bool m)
    {
        muted = m;
        calls.add (m ? "mute" : "unmute");
    };

    EXPECT_EQ (
        describe (itemsOf (routingMenu::build (3, false, standalone))),
        juce::String ("0 Guitar input (off)\n1 Input 1 / left\n2 Input 2 / right\n3 Stereo input (ticked)\n"
                      "-1 -- (off)\n10 Audio interface settings...\n11 Enable guitar input (use headphones)\n"
                      "-1 -- (off)\n12 Guitar setup guide..."));
    muted = false;
    EXPECT_EQ (describe (itemsOf (routingMenu::build (1, true, standalone))),
               juce::String (
                   "0 Guitar input (off)\n1 Input 1 / left (off) (ticked)\n2 Input 2 / right (off)\n"
                   "3 Stereo input (off)\n-1 -- (off)\n10 Audio interface settings...\n11 Mute guitar input\n"
                   "-1 -- (off)\n12 Guitar setup guide..."));
    EXPECT_EQ (
        describe (itemsOf (routingMenu::build (2, false, {}))),
        juce::String ("0 Guitar input (off)\n1 Input 1 / left\n2 Input 2 / right (ticked)\n3 Stereo input\n"
                      "-1 -- (off)\n12 Guitar setup guide..."));

    // A first-time user: muted; the menu's unmute item unmutes, a second choice mutes again.
    int source = 0;
    int guides = 0;
    const auto select = [&] (int id) { source = id; };
    const auto guide = [&] { ++guides; };
    muted = true;
    routingMenu::handle (routingMenu::toggleMute, standalone, select, guide);
    EXPECT_FALSE (muted);
    routingMenu::handle (routingMenu::toggleMute, standalone, select, guide);
    EXPECT_TRUE (muted);
    routingMenu::handle (routingMenu::inputRight, standalone, select, guide);
    routingMenu::handle (routingMenu::audioSettings, standalone, select, guide);
    routingMenu::handle (routingMenu::setupGuide, standalone, select, guide);
    routingMenu::handle (0, standalone, select, guide);
    EXPECT_EQ (source, 2);
    EXPECT_EQ (guides, 1);
    EXPECT_EQ (calls.joinIntoString (","), juce::String ("unmute,mute,settings"));

    // Without the query hook the toggle mutes; without hooks nothing is called.
    auto noQuery = standalone;
    noQuery.isInputMuted = nullptr;
    muted = false;
    routingMenu::handle (routingMenu::toggleMute, noQuery, select, guide);
    EXPECT_TRUE (muted);
    routingMenu::handle (routingMenu::toggleMute, {}, select, guide);
    routingMenu::handle (routingMenu::audioSettings, {}, select, guide);
    EXPECT_EQ (calls.joinIntoString (","), juce::String ("unmute,mute,settings,mute"));
}
