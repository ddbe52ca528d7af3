// The editor's control handlers, driven through the editor's own controls on a real processor,
// in a temporary HOME whose settings point the account connection at the loopback stand-in.
#include "platform/ApplicationData.h"
#include "processor/CloudSettings.h"
#include "processor/Processor.h"
#include "tests/cloud/FakeBrowser.h"
#include "tests/cloud/StandInService.h"
#include "tests/support/LabelFit.h"
#include "tests/support/TemporaryHome.h"
#include "tests/ui/LibraryTestKit.h"
#include "ui/ComponentLookup.h"
#include "ui/Editor.h"
#include "ui/EditorText.h"
#include "ui/Palette.h"
#include "ui/cards/LooperCard.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using componentLookup::findById;

namespace
{
struct HandlersFixture : ::testing::Test
{
    HandlersFixture()
    {
        juce::PropertiesFile settings (strumvalePlatform::programSettingsFileOptions());
        settings.setValue (strumvaleCloud::serviceAddressKey, service.baseAddress());
        settings.setValue (strumvaleCloud::clientIdKey, cloudtest::testClientId);
        EXPECT_TRUE (settings.save());
        processor = std::make_unique<FretprintProcessor>();
        editor = std::make_unique<FretprintEditor> (*processor);
    }

    ~HandlersFixture() override
    {
        editor.reset();
        processor.reset();
    }

    template <typename T = juce::Component>
    T& get (const juce::String& id)
    {
        auto* c = dynamic_cast<T*> (findById (*editor, id));
        if (c == nullptr)
            throw std::runtime_error ("no control " + id.toStdString());
        return *c;
    }

    void click (const juce::String& id)
    {
        get<juce::Button> (id).triggerClick();
        libraryTest::pump (10);
    }

    // Opens the setup guide and clicks through its three steps to "Start Learn", with a level
    // seen at the input check.
    void goThroughTheSetupGuide()
    {
        auto& guide = get ("setupCard");
        editor->showSetupGuide();
        ASSERT_TRUE (guide.isVisible());
        for (auto* child : guide.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child);
                b != nullptr && b->getButtonText() == "Next")
            {
                b->triggerClick(); // step 1 (input check): Next waits for a level
                libraryTest::pump (10);
                processor->inputPeak.store (0.1f);
                editor->timerCallback();
                b->triggerClick();
                libraryTest::pump (10);
                ASSERT_EQ (b->getButtonText(), juce::String ("Start Learn"));
                b->triggerClick();
                libraryTest::pump (10);
            }
    }

    float value (const char* id) const { return processor->value (id); }
    void set (const juce::String& id, float v)
    {
        auto* p = processor->parameters.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    testHome::TemporaryHome home;
    cloudtest::StandInService service{ cloudtest::testClientId };
    std::unique_ptr<FretprintProcessor> processor;
    std::unique_ptr<FretprintEditor> editor;
};
} // namespace

// At most one of the tuner, looper and account cards is open; a second click closes a card;
// opening the account card checks the service (the stand-in on 127.0.0.1).
TEST_F (HandlersFixture, ToolCardsAreExclusive)
{
    auto& tuner = get ("tunerCard");
    auto& looper = get ("looperCard");
    auto& account = get ("accountCard");
    auto& tunerButton = get<juce::Button> ("tunerButton");
    auto& looperButton = get<juce::Button> ("looperButton");
    const auto state = [&]
    {
        return juce::String (tuner.isVisible() ? "T" : "-") + (looper.isVisible() ? "L" : "-")
               + (account.isVisible() ? "A" : "-") + (tunerButton.getToggleState() ? "t" : "-")
               + (looperButton.getToggleState() ? "l" : "-");
    };
    EXPECT_EQ (state(), juce::String ("-----"));
    click ("tunerButton");
    EXPECT_EQ (state(), juce::String ("T--t-"));
    click ("tunerButton");
    EXPECT_EQ (state(), juce::String ("-----"));
    click ("tunerButton");
    click ("looperButton");
    EXPECT_EQ (state(), juce::String ("-L--l"));
    click ("accountButton");
    EXPECT_EQ (state(), juce::String ("--A--"));
    EXPECT_TRUE (cloudtest::pumpUntil ([&] { return !service.requestsTo ("/health").empty(); }, 5000));
    click ("tunerButton");
    EXPECT_EQ (state(), juce::String ("T--t-"));
    click ("accountButton");
    click ("accountButton");
    EXPECT_EQ (state(), juce::String ("-----"));
}

// Typed tempos within 30..300 are taken; anything else snaps back; "-" and "+" step to whole
// numbers within the range; a host tempo locks both.
TEST_F (HandlersFixture, TempoEntryAndSteps)
{
    auto& label = get<juce::Label> ("bpmLabel");
    const auto type = [&] (const juce::String& text) { label.setText (text, juce::sendNotificationSync); };
    set ("globalBpm", 100.0f);
    const struct
    {
        const char* text;
        float expected;
    } entries[] = { { "120.5", 120.5f }, { "1.2.3", 120.5f }, { "29", 120.5f }, { "301", 120.5f },
                    { "", 120.5f },      { "300", 300.0f },   { "abc", 300.0f } };
    for (const auto& e : entries)
    {
        type (e.text);
        EXPECT_NEAR (value ("globalBpm"), e.expected, 1.0e-3f) << e.text;
        EXPECT_EQ (label.getText(), tempoTools::display (e.expected)) << e.text;
    }

    const struct
    {
        float from;
        const char* button;
        float to;
    } steps[] = { { 120.4f, "bpmUpButton", 121.0f },
                  { 120.4f, "bpmDownButton", 120.0f },
                  { 300.0f, "bpmUpButton", 300.0f },
                  { 30.0f, "bpmDownButton", 30.0f } };
    for (const auto& s : steps)
    {
        set ("globalBpm", s.from);
        click (s.button);
        EXPECT_NEAR (value ("globalBpm"), s.to, 1.0e-3f) << s.from << " " << s.button;
        EXPECT_EQ (label.getText(), tempoTools::display (s.to));
    }

    processor->hostBpm.store (95.0f);
    type ("150");
    click ("bpmUpButton");
    EXPECT_NEAR (value ("globalBpm"), 30.0f, 1.0e-3f);
    EXPECT_EQ (label.getText(), juce::String ("95"));
}

// In the amp studio "+" adds a slot and scrolls it into view; twelve slots are the limit.
TEST_F (HandlersFixture, AddingAPedalSlot)
{
    click ("ampStudioButton");
    ASSERT_TRUE (processor->ampMode.load());
    click ("pedalsTab");
    auto& viewport = get<juce::Viewport> ("pedalViewport");
    const struct
    {
        int from, to, scroll;
    } cases[] = { { 4, 5, 286 }, { 11, 12, 2288 } };
    for (const auto& c : cases)
    {
        set ("pedalSlotCount", static_cast<float> (c.from));
        editor->timerCallback();
        click ("addPedalButton");
        EXPECT_EQ (static_cast<int> (value ("pedalSlotCount")), c.to) << c.from;
        EXPECT_EQ (viewport.getViewPositionX(), c.scroll) << c.from;
        EXPECT_EQ (viewport.getViewPositionY(), 0);
    }
    click ("addPedalButton");
    EXPECT_EQ (static_cast<int> (value ("pedalSlotCount")), 12);

    processor->learnState.store (FretprintProcessor::learnCapturing);
    set ("pedalSlotCount", 4.0f);
    click ("addPedalButton");
    EXPECT_EQ (static_cast<int> (value ("pedalSlotCount")), 4);
    processor->learnState.store (FretprintProcessor::learnIdle);
}

// "Next amp" wraps from the last enabled model to the first and never lands on the Heavy Metal
// voice in song mode; choosing "Heavy Metal" (id 101) selects that voice.
TEST_F (HandlersFixture, AmpSelectionWrapsAndNamesHeavyMetal)
{
    auto& box = get<juce::ComboBox> ("ampModelBox");
    ASSERT_FALSE (processor->ampMode.load());
    ASSERT_GT (box.getNumItems(), 2);
    for (int i = 0; i < 3 * box.getNumItems(); ++i)
    {
        click ("nextAmpButton");
        EXPECT_NE (box.getSelectedId(), 101);
        EXPECT_EQ (static_cast<int> (value ("amp")), box.getSelectedId() - 1);
    }
    // From the last model (Heavy Metal disabled) the next is the first.
    box.setSelectedId (box.getItemId (box.getNumItems() - 2), juce::sendNotificationSync);
    click ("nextAmpButton");
    EXPECT_EQ (box.getSelectedItemIndex(), 0);
    EXPECT_EQ (static_cast<int> (value ("amp")), 0);
    click ("previousAmpButton");
    EXPECT_EQ (box.getSelectedItemIndex(), box.getNumItems() - 2);

    click ("ampStudioButton");
    ASSERT_TRUE (processor->ampMode.load());
    box.setSelectedId (101, juce::sendNotificationSync);
    EXPECT_EQ (processor->ampVoice.load(), 4);
    EXPECT_EQ (processor->status(), juce::String ("Heavy Metal selected."));
}

// "Reset EQ" flattens the ten faders and the five post-EQ bands, nothing else.
TEST_F (HandlersFixture, ResetEqFlattensBothEqs)
{
    const char* faders[] = { "gEq31",   "gEq62",   "gEq125",  "gEq250",  "gEq500",
                             "gEq1000", "gEq2000", "gEq4000", "gEq8000", "gEq16000" };
    const char* post[] = { "eq90", "eq250", "eq750", "eq2200", "eq6500" };
    for (const char* id : faders)
        set (id, 4.5f);
    for (const char* id : post)
        set (id, -3.0f);
    set ("input", 2.0f);
    set ("link", 0.7f);
    const float input = value ("input"), link = value ("link");
    click ("resetEqButton");
    for (const char* id : faders)
        EXPECT_NEAR (value (id), 0.0f, 1.0e-4f) << id;
    for (const char* id : post)
        EXPECT_NEAR (value (id), 0.0f, 1.0e-4f) << id;
    EXPECT_EQ (value ("input"), input);
    EXPECT_EQ (value ("link"), link);
    EXPECT_NEAR (input, 2.0f, 1.0e-4f);
}

namespace
{
juce::AlertWindow* openAlert()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    for (int i = 0; i < modal.getNumModalComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i)))
            return alert;
    return nullptr;
}

// A dialog drawn in the editor's look: that look, the palette's panel inside its frame, and
// (for the prompt) its text field on the palette's button fill.
void expectEditorLook (juce::AlertWindow& alert, FretprintEditor& editor)
{
    EXPECT_EQ (&alert.getLookAndFeel(), &editor.getLookAndFeel()) << alert.getName();
    const auto image = alert.createComponentSnapshot (alert.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (8, image.getHeight() / 2).getARGB(), palette::panel.getARGB())
        << alert.getName();
    EXPECT_EQ (image.getPixelAt (image.getWidth() - 1, 0).getARGB(), palette::panel.getARGB())
        << alert.getName();
    if (auto* field = alert.getTextEditor ("name"))
    {
        EXPECT_EQ (field->findColour (juce::TextEditor::backgroundColourId), palette::raised);
    }
}

void press (juce::AlertWindow& alert, const juce::String& text)
{
    for (auto* child : alert.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            b->triggerClick();
    libraryTest::pump (50);
}
} // namespace

// A preset saved through the dialog lands in the temporary HOME, is listed, and loads back;
// a damaged file says so and keeps the box's text.
TEST_F (HandlersFixture, PresetSavedAndLoadedBack)
{
    click ("ampStudioButton");
    ASSERT_TRUE (processor->ampMode.load());
    set ("drive", 0.8f);
    const float saved = value ("drive");

    click ("savePresetButton");
    auto* prompt = openAlert();
    ASSERT_NE (prompt, nullptr);
    EXPECT_EQ (prompt->getName(), juce::String ("Save custom amp preset"));
    expectEditorLook (*prompt, *editor);
    prompt->getTextEditor ("name")->setText ("  Night Drive ");
    press (*prompt, "Save");
    EXPECT_EQ (openAlert(), nullptr);

    const auto file =
        strumvalePlatform::applicationDataFolder().getChildFile ("Strumvale/Presets/Night Drive.svamp");
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    EXPECT_TRUE (file.getFullPathName().startsWith (home.directory().getFullPathName()));
    auto& box = get<juce::ComboBox> ("presetBox");
    EXPECT_EQ (box.getTextWhenNothingSelected(), juce::String ("Saved: Night Drive"));
    ASSERT_EQ (box.getNumItems(), 1);
    EXPECT_EQ (box.getItemText (0), juce::String ("Night Drive"));

    set ("drive", 0.1f);
    box.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_NEAR (value ("drive"), saved, 1.0e-4f);
    EXPECT_EQ (box.getTextWhenNothingSelected(), juce::String ("Loaded: Night Drive"));
    EXPECT_EQ (box.getSelectedItemIndex(), -1);

    // A cancelled prompt writes nothing.
    click ("savePresetButton");
    prompt = openAlert();
    ASSERT_NE (prompt, nullptr);
    prompt->getTextEditor ("name")->setText ("Never");
    press (*prompt, "Cancel");
    EXPECT_FALSE (file.getSiblingFile ("Never.svamp").exists());

    // A damaged preset: the warning, and the box's text as it was.
    ASSERT_TRUE (file.getSiblingFile ("Broken.svamp").replaceWithText ("{ not json"));
    editor->refreshCustomPresets();
    const auto textBefore = box.getTextWhenNothingSelected();
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText (i) == "Broken")
            box.setSelectedItemIndex (i, juce::sendNotificationSync);
    libraryTest::pump (50);
    auto* warning = openAlert();
    ASSERT_NE (warning, nullptr);
    EXPECT_EQ (warning->getName(), juce::String ("Couldn't load preset"));
    expectEditorLook (*warning, *editor);
    EXPECT_EQ (box.getTextWhenNothingSelected(), textBefore);
    warning->exitModalState (0);
    libraryTest::pump (50);

    // A refused save says so in the same look.
    editor->saveCustomPreset ("   ");
    libraryTest::pump (50);
    warning = openAlert();
    ASSERT_NE (warning, nullptr);
    EXPECT_EQ (warning->getName(), juce::String ("Couldn't save preset"));
    expectEditorLook (*warning, *editor);
    warning->exitModalState (0);
    libraryTest::pump (50);
}

// The sidebar, previous and next, and the song-part box act on the processor's tone.
TEST_F (HandlersFixture, LibraryAndNavigation)
{
    const auto& songs = editor->songList().tones;
    size_t song = 0;
    while (song < songs.size() && songs[song].size() < 3)
        ++song;
    ASSERT_LT (song, songs.size());
    const auto& group = songs[song];

    editor->selectLibraryTone (group.back());
    EXPECT_EQ (processor->currentTone.load(), group.back());
    EXPECT_EQ (editor->workspace(), hardware::ampWorkspace);
    click ("nextToneButton");
    EXPECT_EQ (processor->currentTone.load(), group.front());
    click ("previousToneButton");
    EXPECT_EQ (processor->currentTone.load(), group.back());

    editor->timerCallback();
    auto& parts = get<juce::ComboBox> ("songPartBox");
    ASSERT_EQ (parts.getNumItems(), static_cast<int> (group.size()));
    EXPECT_EQ (parts.getSelectedId(), group.back() + 1);
    parts.setSelectedId (group[1] + 1, juce::sendNotificationSync);
    EXPECT_EQ (processor->currentTone.load(), group[1]);

    // A tone chosen in custom amp mode returns to song mode first.
    click ("ampStudioButton");
    ASSERT_TRUE (processor->ampMode.load());
    editor->selectLibraryTone (group[0]);
    EXPECT_FALSE (processor->ampMode.load());
    EXPECT_EQ (processor->currentTone.load(), group[0]);
}

// The setup guide's "Start Learn" in the amp studio first returns to song mode, then learns on
// the match workspace.
TEST_F (HandlersFixture, SetupGuideLearnReturnsToSongMode)
{
    click ("ampStudioButton");
    ASSERT_TRUE (processor->ampMode.load());
    ASSERT_NO_FATAL_FAILURE (goThroughTheSetupGuide());
    EXPECT_FALSE (get ("setupCard").isVisible());
    EXPECT_FALSE (processor->ampMode.load());
    EXPECT_EQ (editor->workspace(), hardware::matchWorkspace);
    EXPECT_NE (processor->learnState.load(), FretprintProcessor::learnIdle);
    EXPECT_EQ (
        strumvalePlatform::applicationDataFolder().getChildFile ("Strumvale/setup.json").loadFileAsString(),
        juce::String ("{\"guideVersion\":1}"));
    processor->cancelLearn();
}

// A finished guide whose marker cannot be written (a file stands where its folder goes): the
// learn starts, and the status line shows the learn's instruction and then why the guide will
// open again, both whole on the line.
TEST_F (HandlersFixture, UnrecordedGuideKeepsTheLearnInstructionReadable)
{
    const auto folder = strumvalePlatform::applicationDataFolder().getChildFile ("Strumvale");
    ASSERT_TRUE (folder.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    ASSERT_NO_FATAL_FAILURE (goThroughTheSetupGuide());
    ASSERT_FALSE (get ("setupCard").isVisible());
    ASSERT_NE (processor->learnState.load(), FretprintProcessor::learnIdle);
    editor->timerCallback();

    auto& status = get<juce::Label> ("statusLabel");
    const auto shown = status.getText();
    EXPECT_TRUE (shown.startsWith ("Listening. Play low, middle and high notes")) << shown;
    EXPECT_TRUE (shown.contains ("The finished setup guide could not be recorded (")) << shown;
    EXPECT_TRUE (shown.endsWith ("so it opens again at the next start.")) << shown;
    EXPECT_TRUE (labelFit::fitsOnTheLine (status)) << shown;
    EXPECT_EQ (folder.loadFileAsString(), juce::String ("not a folder"));
    processor->cancelLearn();
}

// The controls laid over the sidebar's foot ("Browse tones" and the output mode) take the clicks
// there, not the sidebar.
TEST_F (HandlersFixture, SidebarLeavesItsFootControlsInFront)
{
    editor->setVisible (true);
    editor->resized();
    for (const char* id : { "browseButton", "mode" })
    {
        auto& control = get (id);
        ASSERT_TRUE (control.isVisible()) << id;
        const auto centre =
            editor->getLocalArea (control.getParentComponent(), control.getBounds()).getCentre();
        auto* hit = editor->getComponentAt (centre);
        EXPECT_TRUE (hit == &control || control.isParentOf (hit)) << id;
    }
}

// The looper card's buttons hand their requests to the audio thread.
TEST_F (HandlersFixture, LooperButtonsLeaveTheirRequests)
{
    auto& card = get<FretprintEditor::LooperCard> ("looperCard");
    const std::pair<juce::Button*, int> cases[] = {
        { &card.recordButton, FretprintProcessor::looperRecordRequest },
        { &card.playButton, FretprintProcessor::looperPlayRequest },
        { &card.stopButton, FretprintProcessor::looperStopRequest },
        { &card.clearButton, FretprintProcessor::looperClearRequest },
    };
    // A loop that plays: every button is enabled.
    processor->looperState.store (FretprintProcessor::looperPlaying);
    processor->looperLength.store (48000);
    card.refresh();
    for (const auto& [button, request] : cases)
    {
        processor->looperRequest.store (FretprintProcessor::looperNoRequest);
        button->triggerClick();
        libraryTest::pump (10);
        EXPECT_EQ (processor->looperRequest.load(), request) << button->getButtonText();
    }
}
