// The "Song part" box through a learn, driven through the editor's own components on a real
// processor, the poll run directly.
#include "processor/Processor.h"
#include "tests/ui/LibraryTestKit.h"
#include "ui/ComponentLookup.h"
#include "ui/Editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
template <typename T>
T& find (FretprintEditor& editor, const char* id)
{
    auto* c = dynamic_cast<T*> (componentLookup::findById (editor, id));
    if (c == nullptr)
        throw std::runtime_error (std::string ("no control ") + id);
    return *c;
}

// One silent host block, as the audio device would play it (the learn acts on a cancel there).
void playBlock (FretprintProcessor& processor)
{
    juce::AudioBuffer<float> block (2, 128);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
}

// A click as the framework delivers it (asynchronously), then the message loop.
void click (juce::Button& button)
{
    button.triggerClick();
    libraryTest::pump (20);
}

// The parts of one song with at least `parts` of them, and an editor on a real processor that
// plays the first, its poll run once.
struct PartBoxRig
{
    explicit PartBoxRig (size_t parts)
        : song (libraryTest::songWithTones (parts))
    {
        if (song < 0)
            throw std::runtime_error ("no song with enough parts");
        group = libraryTest::songs().tones[static_cast<size_t> (song)];
        processor.prepareToPlay (48000.0, 128);
        processor.loadTone (group[0]);
        editor = std::make_unique<FretprintEditor> (processor);
        editor->timerCallback();
    }

    int song;
    std::vector<int> group;
    libraryTest::Folder folder;
    FretprintProcessor processor{ folder.favourites() };
    std::unique_ptr<FretprintEditor> editor;
};
} // namespace

// While a learn runs the part box is disabled like the other song controls; a choice made on it
// anyway loads nothing and is undone by the next tick, and after the learn the box names the part
// that plays and loads a part again.
TEST (SongPartBox, PartDuringLearnIsRefusedAndUndone)
{
    PartBoxRig rig (2);
    auto& processor = rig.processor;
    auto& editor = *rig.editor;
    const int playing = rig.group[0], other = rig.group[1];

    auto& partBox = find<juce::ComboBox> (editor, "songPartBox");
    auto& learn = find<juce::Button> (editor, "learnButton");
    auto& cancel = find<juce::Button> (editor, "cancelButton");
    ASSERT_EQ (partBox.getSelectedId(), playing + 1);
    EXPECT_TRUE (partBox.isEnabled());

    click (learn);
    editor.timerCallback();
    ASSERT_EQ (processor.learnState.load(), static_cast<int> (FretprintProcessor::learnStartRequested));
    EXPECT_FALSE (partBox.isEnabled());
    EXPECT_FALSE (find<juce::Button> (editor, "browseButton").isEnabled()); // a song control alike

    // A choice arrives anyway (as from the keyboard or an accessibility client).
    partBox.setSelectedId (other + 1, juce::sendNotificationSync);
    EXPECT_EQ (processor.currentTone.load(), playing);
    editor.timerCallback();
    EXPECT_EQ (partBox.getSelectedId(), playing + 1);
    EXPECT_EQ (partBox.getText(), FretprintProcessor::displayToneName (playing));

    // The learn ends (Cancel, as the user would): the box is live again and shows what plays.
    ASSERT_TRUE (cancel.isVisible());
    click (cancel);
    playBlock (processor);
    editor.timerCallback();
    ASSERT_EQ (processor.learnState.load(), static_cast<int> (FretprintProcessor::learnIdle));
    EXPECT_TRUE (partBox.isEnabled());
    EXPECT_EQ (partBox.getSelectedId(), playing + 1);

    partBox.setSelectedId (other + 1, juce::sendNotificationSync);
    editor.timerCallback();
    EXPECT_EQ (processor.currentTone.load(), other);
    EXPECT_EQ (partBox.getSelectedId(), other + 1);

    // The amp studio: the box is disabled (and hidden) with the other song controls.
    ASSERT_TRUE (processor.setAmpMode (true));
    editor.timerCallback();
    EXPECT_FALSE (partBox.isEnabled());
    EXPECT_FALSE (partBox.isVisible());
}

// A pick reaches the box's handler only from the message loop, as the framework delivers it; a
// poll tick in between leaves the pick on show, and the picked part then plays. A part changed by
// other means in between wins: the box names it and the late notification loads nothing.
TEST (SongPartBox, PartPickDuringPoll)
{
    PartBoxRig rig (3);
    auto& processor = rig.processor;
    auto& editor = *rig.editor;
    const int playing = rig.group[0], picked = rig.group[1], other = rig.group[2];
    auto& partBox = find<juce::ComboBox> (editor, "songPartBox");
    ASSERT_EQ (partBox.getSelectedId(), playing + 1);

    partBox.setSelectedId (picked + 1, juce::sendNotificationAsync);
    EXPECT_EQ (processor.currentTone.load(), playing); // nothing delivered yet
    editor.timerCallback();
    EXPECT_EQ (partBox.getSelectedId(), picked + 1);
    libraryTest::pump (20);
    EXPECT_EQ (processor.currentTone.load(), picked);
    editor.timerCallback();
    EXPECT_EQ (partBox.getSelectedId(), picked + 1);
    EXPECT_EQ (partBox.getText(), FretprintProcessor::displayToneName (picked));

    // The pick is overtaken by a part chosen elsewhere (the library, say) before it is delivered.
    partBox.setSelectedId (playing + 1, juce::sendNotificationAsync);
    processor.loadTone (other);
    editor.timerCallback();
    EXPECT_EQ (partBox.getSelectedId(), other + 1);
    libraryTest::pump (20);
    EXPECT_EQ (processor.currentTone.load(), other);
    EXPECT_EQ (partBox.getSelectedId(), other + 1);
}
