// The editor built on a real processor without a window; its poll is driven directly.
#include "processor/ParameterLayout.h"
#include "processor/Processor.h"
#include "ui/ComponentLookup.h"
#include "ui/Editor.h"
#include "ui/cards/TunerCard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using componentLookup::findById;

namespace
{
class EditorFixture : public testing::Test
{
protected:
    EditorFixture()
    {
        processor = std::make_unique<FretprintProcessor> (favourites.getFile());
        editor = std::make_unique<FretprintEditor> (*processor);
    }

    juce::Component& get (const juce::String& id)
    {
        auto* c = findById (*editor, id);
        if (c == nullptr)
        {
            ADD_FAILURE() << "no control " << id;
            return *editor;
        }
        return *c;
    }

    // Visible up the parent chain to the editor.
    bool shown (const juce::String& id)
    {
        for (auto* c = &get (id); c != nullptr && c != editor.get(); c = c->getParentComponent())
            if (!c->isVisible())
                return false;
        return true;
    }

    // Bounds in the workspace panel's coordinates.
    juce::Rectangle<int> panelBounds (const juce::String& id)
    {
        auto& c = get (id);
        return editor->workspacePanel().getLocalArea (&c, c.getLocalBounds());
    }

    void set (const juce::String& id, float value)
    {
        auto* p = processor->parameters.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void setMode (bool amp)
    {
        if (processor->ampMode.load() != amp)
        {
            ASSERT_TRUE (processor->setAmpMode (amp));
        }
        editor->timerCallback();
    }

    juce::TemporaryFile favourites{ ".json" };
    std::unique_ptr<FretprintProcessor> processor;
    std::unique_ptr<FretprintEditor> editor;
};
} // namespace

// Song mode offers only the match and amp workspaces, the amp studio every workspace but the
// match one; each request lands on the workspace the mode allows.
TEST_F (EditorFixture, RequestedWorkspaceFollowsTheMode)
{
    const struct
    {
        bool amp;
        int requested, shown;
    } cases[] = {
        { false, 0, 0 }, { false, 1, 3 }, { false, 2, 3 }, { false, 3, 3 }, { false, 4, 3 }, { false, 5, 3 },
        { true, 0, 3 },  { true, 1, 1 },  { true, 2, 2 },  { true, 3, 3 },  { true, 4, 4 },  { true, 5, 5 },
    };
    for (const auto& c : cases)
    {
        setMode (c.amp);
        editor->showWorkspace (c.requested);
        EXPECT_EQ (editor->workspace(), c.shown) << (c.amp ? "amp " : "song ") << c.requested;
    }
}

// Which controls each workspace shows in each mode: one column per control, "1" shown.
TEST_F (EditorFixture, VisibleControlsPerWorkspaceAndMode)
{
    const char* const ids[] = { "learnButton",   "clearCalibrationButton",
                                "presetBox",     "ampModelBox",
                                "chainPedals",   "drive",
                                "input",         "amount",
                                "reverb",        "cab",
                                "source",        "pedal",
                                "ampToggle",     "cabinetToggle",
                                "pedalViewport", "gEq1000",
                                "resetEqButton", "transpose",
                                "browseButton",  "output",
                                "delay",         "songPartBox",
                                "matchTab",      "addPedalButton" };
    const struct
    {
        bool amp;
        int workspace;
        const char* flags;
    } rows[] = {
        //                        learn..........delay...add
        { false, 0, "110000000000000000110110000" }, // song, match (amount hidden until matched)
        { false, 3, "100001000000000001110110000" }, // song, amp
        { true, 3, "001111001010100001010000000" },  // amp studio, amp
        { true, 1, "001010101010000111010000000" },  // EQ
        { true, 2, "001010001010000001010000100" },  // effects
        { true, 4, "001010001110010001010000011" },  // cabinet
        { true, 5, "001010001011001001010001000" },  // pedals
    };
    for (const auto& row : rows)
    {
        setMode (row.amp);
        editor->showWorkspace (row.workspace);
        ASSERT_EQ (editor->workspace(), row.workspace);
        for (size_t i = 0; i < std::size (ids); ++i)
            EXPECT_EQ (shown (ids[i]), row.flags[i] == '1')
                << ids[i] << " in " << (row.amp ? "amp studio" : "song mode") << " workspace "
                << row.workspace;
    }
}

// Bounds at the design size, in the workspace panel's coordinates.
TEST_F (EditorFixture, BoundsAtDesignSize)
{
    using R = juce::Rectangle<int>;
    EXPECT_EQ (editor->getBounds(), R (0, 0, 1660, 1040));
    EXPECT_EQ (editor->workspacePanel().getBounds(), R (480, 64, 1180, 976));
    set ("amp", 0.0f);

    const struct
    {
        bool amp;
        int workspace;
        const char* id;
        R bounds;
    } cases[] = {
        { false, 0, "learnButton", R (48, 645, 210, 48) },
        { false, 3, "learnButton", R (822, 254, 310, 36) },
        { false, 0, "statusLabel", R (28, 878, 1120, 24) },
        { true, 2, "statusLabel", R (28, 942, 1120, 24) },
        { true, 2, "output", R (118, 875, 206, 42) },
        { true, 3, "output", R (118, 811, 206, 42) },
        { true, 3, "reverb", R (598, 811, 206, 42) },
        { true, 3, "chainCabinet", R (484, 302, 216, 30) },
        // The amp face's knobs: seven centres from 180 to 1000, the row from the face's seat.
        { true, 3, "drive", R (154, 580, 52, 52) },
        { true, 3, "master", R (974, 580, 52, 52) },
        { true, 3, "ampModelBox", R (798, 153, 300, 38) },
        { true, 3, "source", R (822, 254, 310, 36) },
        { true, 1, "gEq31", R (94, 451, 92, 194) },
        { true, 1, "gEq16000", R (994, 451, 92, 194) },
        { true, 1, "input", R (62, 679, 280, 28) },
        { true, 4, "cab", R (40, 196, 550, 34) },
        { true, 5, "pedalViewport", R (24, 334, 1132, 390) },
        { true, 5, "addPedalButton", R (1096, 155, 36, 36) },
        { true, 2, "effectsCard", R (24, 334, 1132, 466) },
        { true, 4, "micCabinetEditor", R (40, 376, 1092, 338) },
        { true, 4, "micPositionPad", R (304, 426, 572, 288) },
        { false, 3, "tunerCard", R (415, 220, 380, 300) },
        { false, 3, "setupCard", R (220, 170, 740, 470) },
        { false, 3, "accountCard", R (24, 158, 1132, 596) },
        { false, 3, "looperCard", R (334, 240, 480, 300) },
    };
    for (const auto& c : cases)
    {
        setMode (c.amp);
        editor->showWorkspace (c.workspace);
        EXPECT_EQ (panelBounds (c.id), c.bounds) << c.id << " on workspace " << c.workspace;
    }
    // Header controls stay children of the editor.
    EXPECT_EQ (get ("bpmLabel").getParentComponent(), editor.get());
    EXPECT_EQ (get ("bpmLabel").getBounds(), R (766, 16, 76, 30));
    EXPECT_EQ (get ("mode").getParentComponent(), editor.get());
    EXPECT_EQ (get ("metronomeCard").getParentComponent(), editor.get());
    EXPECT_EQ (get ("sidebar").getParentComponent(), editor.get());
    EXPECT_EQ (get ("sidebar").getBounds(), R (0, 65, 480, 975));
    EXPECT_EQ (get ("metronomeCard").getBounds(), R (634, 58, 450, 218));
    EXPECT_EQ (get ("metronomeBeats").getParentComponent(), &get ("metronomeCard"));
}

// A face whose knob seats sit higher gets its knob row higher: model 5's row is 16 px above
// model 1's.
TEST_F (EditorFixture, AmpKnobRowFollowsTheFace)
{
    setMode (true);
    set ("amp", 1.0f);
    editor->timerCallback();
    const int rowBritish = panelBounds ("drive").getY();
    set ("amp", 5.0f);
    editor->timerCallback();
    const int rowMega = panelBounds ("drive").getY();
    EXPECT_EQ (rowBritish, 586); // round(342 + 367 x 0.867) - 74
    EXPECT_EQ (rowMega, 570);    // round(342 + 367 x 0.824) - 74
}

// Enabling while idle and while a learn runs.
TEST_F (EditorFixture, EnabledStatesFollowTheLearnState)
{
    setMode (true);
    editor->showWorkspace (3);
    const struct
    {
        int learnState;
        bool mode, drive, output, learn;
        const char* learnText;
    } cases[] = {
        { FretprintProcessor::learnIdle, true, true, true, true, "Learn my guitar" },
        { FretprintProcessor::learnCapturing, false, false, false, true, "Finish & match" },
        { FretprintProcessor::learnAnalysing, false, false, false, false, "Calculating..." },
    };
    for (const auto& c : cases)
    {
        processor->learnState.store (c.learnState);
        editor->timerCallback();
        EXPECT_EQ (get ("modeButton").isEnabled(), c.mode) << c.learnState;
        EXPECT_EQ (get ("drive").isEnabled(), c.drive) << c.learnState;
        EXPECT_EQ (get ("output").isEnabled(), c.output) << c.learnState;
        EXPECT_EQ (get ("learnButton").isEnabled(), c.learn) << c.learnState;
        EXPECT_EQ (dynamic_cast<juce::Button&> (get ("learnButton")).getButtonText(), c.learnText);
    }
    processor->learnState.store (FretprintProcessor::learnIdle);

    // The gate threshold follows its switch; the channel link needs the EQ page and separate EQ.
    set ("gateOn", 0.0f);
    editor->timerCallback();
    EXPECT_FALSE (get ("gate").isEnabled());
    set ("gateOn", 1.0f);
    editor->timerCallback();
    EXPECT_TRUE (get ("gate").isEnabled());
    editor->showWorkspace (1);
    set ("mode", 1.0f);
    editor->timerCallback();
    EXPECT_FALSE (get ("link").isEnabled());
    set ("mode", 2.0f);
    editor->timerCallback();
    EXPECT_TRUE (get ("link").isEnabled());
}

// A slot's knobs are re-labelled and re-bound within one tick when its type changes elsewhere,
// and the board grows to show an occupied slot.
TEST_F (EditorFixture, PedalKnobsFollowTheSlotType)
{
    setMode (true);
    editor->showWorkspace (5);
    auto& knob0 = dynamic_cast<juce::Slider&> (get ("pedalSlot2Knob0"));
    auto& knob1 = dynamic_cast<juce::Slider&> (get ("pedalSlot2Knob1"));
    EXPECT_FALSE (shown ("pedalSlot2Knob0"));

    set ("board3Type", 6.0f); // Soft squeeze
    editor->timerCallback();
    EXPECT_EQ (knob0.getTitle(), "Pedal slot 3 Compression");
    EXPECT_EQ (knob1.getTitle(), "Pedal slot 3 Attack");
    EXPECT_TRUE (shown ("pedalSlot2Knob2"));
    // The knob now drives the slot's parameter; Attack reads in milliseconds.
    knob0.setValue (0.25, juce::sendNotificationSync);
    EXPECT_NEAR (processor->parameters.getRawParameterValue ("board3Compression")->load(), 0.25f, 1.0e-4f);
    EXPECT_TRUE (knob1.getTextFromValue (12.0).endsWith (" ms"));

    set ("board3Type", 3.0f); // Sweep wah: one knob
    editor->timerCallback();
    EXPECT_EQ (knob0.getTitle(), "Pedal slot 3 Position");
    EXPECT_TRUE (shown ("pedalSlot2Knob0"));
    EXPECT_FALSE (shown ("pedalSlot2Knob1"));
    knob0.setValue (0.75, juce::sendNotificationSync);
    EXPECT_NEAR (processor->parameters.getRawParameterValue ("board3Position")->load(), 0.75f, 1.0e-4f);
    EXPECT_NEAR (processor->parameters.getRawParameterValue ("board3Compression")->load(), 0.25f, 1.0e-4f);

    // A pedal in slot index 9 with four slots set shows ten slots; removing it shrinks the board.
    EXPECT_EQ (editor->visiblePedalSlots(), 4);
    set ("board10Type", 2.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->visiblePedalSlots(), 10);
    EXPECT_EQ (get ("pedalCanvas").getWidth(), 10 * 286 - 12);
    EXPECT_TRUE (shown ("board10Type"));
    set ("board10Type", 0.0f);
    editor->timerCallback();
    editor->timerCallback();
    EXPECT_EQ (get ("pedalCanvas").getWidth(), 4 * 286 - 12);
    EXPECT_FALSE (shown ("board10Type"));
}

// The poll's own writes send no notifications: the amp box's selection never reaches the
// handlers, and the tempo label's text never re-enters the tempo entry.
TEST_F (EditorFixture, PollWritesAreSilent)
{
    setMode (true);
    editor->showWorkspace (3);
    int ampChanges = 0, tempoChanges = 0;
    auto& ampBox = dynamic_cast<juce::ComboBox&> (get ("ampModelBox"));
    auto& bpm = dynamic_cast<juce::Label&> (get ("bpmLabel"));
    ampBox.onChange = [&] { ++ampChanges; };
    bpm.onTextChange = [&] { ++tempoChanges; };
    set ("amp", 4.0f);
    set ("globalBpm", 92.5f);
    for (int i = 0; i < 3; ++i)
        editor->timerCallback();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (ampBox.getSelectedId(), 5);
    EXPECT_EQ (bpm.getText(), "92.5");
    EXPECT_EQ (ampChanges, 0);
    EXPECT_EQ (tempoChanges, 0);
}

// The first listed tone is loaded and named in the song-part box of the header row.
TEST_F (EditorFixture, FirstListedToneIsNamed)
{
    int first = 0;
    while (!FretprintProcessor::toneListed (first))
        ++first;
    EXPECT_EQ (processor->currentTone.load(), first);
    auto& parts = dynamic_cast<juce::ComboBox&> (get ("songPartBox"));
    EXPECT_EQ (parts.getText(), FretprintProcessor::displayToneName (first));
    EXPECT_TRUE (shown ("songPartBox"));
}

// Escape closes the cards and is reported as used; other keys are left to the framework.
TEST_F (EditorFixture, EscapeIsTheOnlyKeyTaken)
{
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('a')));
}

// Outside an audio device the processor's rate is 0: the open tuner reads no note and nothing
// that is not finite, even with a clear pitch in its ring.
TEST_F (EditorFixture, TunerOutsideAnAudioDeviceReadsNothing)
{
    ASSERT_EQ (processor->getSampleRate(), 0.0);
    const int n = FretprintProcessor::tunerRingSize;
    for (int i = 0; i < n; ++i)
        processor->tunerRing[(size_t) i].store (
            0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * i / 48000.0));
    processor->tunerWriteIndex.store (0, std::memory_order_release);
    auto& card = dynamic_cast<FretprintEditor::TunerCard&> (get ("tunerCard"));
    card.setVisible (true);
    for (int i = 0; i < 3; ++i)
        editor->timerCallback();
    EXPECT_EQ (card.note, -1);
    EXPECT_TRUE (std::isfinite (card.frequency) && std::isfinite (card.cents));
    EXPECT_EQ (card.frequency, 0.0f);
}
