// The editor's component tree in every state a user reaches: no control covers another or sits
// flush against one stacked above it, every control lies inside its parent and the window, and no
// text is cut by its own bounds. The editor is built on a real processor; its poll is run directly.
#include "processor/Processor.h"
#include "tests/ui/ComponentTreeChecks.h"
#include "tests/ui/LibraryTestKit.h"
#include "ui/ComponentLookup.h"
#include "ui/Editor.h"
#include "ui/hardware/Workspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using treeChecks::nameOf;

namespace
{
// The cards that open from the header: the tuner, looper and metronome cards. In song mode each
// holds a control it overlaps whole or leaves it whole; in the amp studio that holds for the
// rows above the workspace (the mode buttons, the preset box), while the workspace itself, full
// of controls, lies under the cards by design. The setup guide and the account card are sheets
// over the whole workspace: what they cover is hidden, and only their own controls are checked.
const char* const toolCards[] = { "tunerCard", "looperCard", "metronomeCard" };
const char* const sheets[] = { "setupCard", "accountCard" };
constexpr int ampStudioWorkspaceTop = 64 + 140; // editor coordinates: the workspace's heading row
// Controls stacked one above the other keep at least this many pixels between them.
constexpr int minimumGap = 4;

struct Fixture
{
    libraryTest::Folder folder;
    FretprintProcessor processor{ folder.favourites() };
    std::unique_ptr<FretprintEditor> editor;

    Fixture()
    {
        processor.prepareToPlay (48000.0, 128);
        editor = std::make_unique<FretprintEditor> (processor);
    }

    juce::Component* get (const juce::String& id) { return componentLookup::findById (*editor, id); }

    void setParameter (const char* id, float value)
    {
        if (auto* p = processor.parameters.getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void closeCards()
    {
        for (const char* id : { "tunerCard", "looperCard", "metronomeCard", "setupCard", "accountCard" })
            if (auto* card = get (id))
                card->setVisible (false);
    }

    // Opens a card as its owner does: the header buttons' own handlers, the setup guide through
    // the editor; the account card is only shown (its button would also ask the cloud service).
    void openCard (const juce::String& card)
    {
        const auto press = [this] (const char* id)
        {
            if (auto* button = dynamic_cast<juce::Button*> (get (id)); button != nullptr && button->onClick)
                button->onClick();
        };
        if (card == "tunerCard")
            press ("tunerButton");
        else if (card == "looperCard")
            press ("looperButton");
        else if (card == "metronomeCard")
            press ("metronomeButton");
        else if (card == "setupCard")
            editor->showSetupGuide();
        else if (auto* account = get ("accountCard"))
        {
            account->setVisible (true);
            account->toFront (false);
        }
    }
};

// Bounds in the root's (the editor's) coordinates.
juce::Rectangle<int> inEditor (const juce::Component& editor, const juce::Component& c)
{
    return editor.getLocalArea (&c, c.getLocalBounds());
}

bool insideAViewport (const juce::Component& c)
{
    for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (dynamic_cast<const juce::Viewport*> (p) != nullptr)
            return true;
    return false;
}

bool isViewedComponent (const juce::Component& c)
{
    for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (auto* viewport = dynamic_cast<const juce::Viewport*> (p))
            return viewport->getViewedComponent() == &c;
    return false;
}

// Every fault of the tree as it stands, each line naming the state.
std::vector<std::string> faults (juce::Component& editor, const std::string& state, bool ampMode)
{
    std::vector<std::string> found;
    const auto report = [&] (const std::string& what) { found.push_back (state + ": " + what); };
    const auto all = treeChecks::descendants (editor);

    std::vector<juce::Component*> cards;
    for (auto* c : all)
        for (const char* id : toolCards)
            if (c->getComponentID() == id && treeChecks::shownWithin (*c, editor))
                cards.push_back (c);
    std::vector<juce::Component*> covering (cards);
    for (auto* c : all)
        for (const char* id : sheets)
            if (c->getComponentID() == id && treeChecks::shownWithin (*c, editor))
                covering.push_back (c);

    std::vector<juce::Component*> controls;
    for (auto* c : all)
    {
        if (!treeChecks::shownWithin (*c, editor))
            continue;
        const auto bounds = inEditor (editor, *c);

        // Inside its parent (a viewport's scrolled content may be larger than the viewport).
        if (!isViewedComponent (*c) && !c->getBounds().isEmpty()
            && !c->getParentComponent()->getLocalBounds().contains (c->getBounds()))
            report (nameOf (*c) + " " + c->getBounds().toString().toStdString() + " leaves its parent "
                    + c->getParentComponent()->getLocalBounds().toString().toStdString());

        if (const auto text = treeChecks::textFault (*c); !text.empty())
            report ("text of " + nameOf (*c) + ": " + text);

        if (!treeChecks::takesInput (*c) || bounds.isEmpty())
            continue;
        if (!insideAViewport (*c) && !editor.getLocalBounds().contains (bounds))
            report (nameOf (*c) + " " + bounds.toString().toStdString() + " leaves the window");

        // Hidden under a card in front of it: checked against the card below, not against others.
        bool hidden = false;
        for (auto* card : covering)
            if (!card->isParentOf (c) && treeChecks::inFrontOf (*card, *c)
                && inEditor (editor, *card).intersects (bounds))
                hidden = true;
        for (auto* card : cards)
        {
            const auto area = inEditor (editor, *card);
            if (card->isParentOf (c) || !area.intersects (bounds) || area.contains (bounds)
                || (ampMode && bounds.getY() >= ampStudioWorkspaceTop))
                continue;
            report (nameOf (*card) + " " + area.toString().toStdString() + " cuts into " + nameOf (*c) + " "
                    + bounds.toString().toStdString());
        }
        if (!hidden)
            controls.push_back (c);
    }

    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            const auto a = inEditor (editor, *controls[i]), b = inEditor (editor, *controls[j]);
            if (a.intersects (b) && !a.contains (b) && !b.contains (a))
                report (nameOf (*controls[i]) + " " + a.toString().toStdString() + " overlaps "
                        + nameOf (*controls[j]) + " " + b.toString().toStdString());
            // One stacked on the other with less than a small gap between them.
            const bool besideInX = a.getX() < b.getRight() && b.getX() < a.getRight();
            const int gap = std::max (a.getY(), b.getY()) - std::min (a.getBottom(), b.getBottom());
            if (besideInX && gap >= 0 && gap < minimumGap)
                report (nameOf (*controls[i]) + " " + a.toString().toStdString() + " sits "
                        + std::to_string (gap) + " px from " + nameOf (*controls[j]) + " "
                        + b.toString().toStdString());
        }
    return found;
}
} // namespace

// Every workspace in both modes, with a head amp and a full-rig amp (and the amp studio's heavy
// metal voice), each card closed and open, and in song mode each learn state: the tree has no
// fault. A failure names the state and the components.
TEST (EditorOverlap, NoControlCoversAnotherInAnyState)
{
    Fixture f;
    auto& editor = *f.editor;
    const int headAmp = 0, fullRigAmp = 2; // model 2 carries its own cabinet
    const juce::String cards[] = {
        "", "tunerCard", "looperCard", "metronomeCard", "setupCard", "accountCard"
    };
    struct Learn
    {
        int state;
        const char* name;
    };
    const Learn learnStates[] = { { FretprintProcessor::learnIdle, "idle" },
                                  { FretprintProcessor::learnStartRequested, "listening" },
                                  { FretprintProcessor::learnAnalysing, "calculating" } };

    std::vector<std::string> all;
    int states = 0;
    for (const bool amp : { false, true })
    {
        ASSERT_TRUE (f.processor.setAmpMode (amp));
        editor.timerCallback();
        const std::vector<int> workspaces =
            amp ? std::vector<int>{ 1, 2, 3, 4, 5 } : std::vector<int>{ 0, 3 };
        for (const int w : workspaces)
        {
            std::vector<int> models{ headAmp, fullRigAmp };
            if (amp && w == hardware::ampWorkspace)
                models.push_back (FretprintEditor::heavyMetalItem);
            for (const int model : models)
            {
                if (model == FretprintEditor::heavyMetalItem)
                    f.processor.selectAmpModel (model);
                else
                    f.setParameter ("amp", static_cast<float> (model));
                editor.timerCallback();
                for (const auto& learn : learnStates)
                {
                    if (amp && learn.state != FretprintProcessor::learnIdle)
                        continue; // the amp studio has no learn
                    for (const auto& card : cards)
                    {
                        f.closeCards();
                        editor.showWorkspace (w);
                        f.processor.learnState.store (learn.state);
                        editor.timerCallback();
                        if (card.isNotEmpty())
                            f.openCard (card);
                        editor.timerCallback();
                        ASSERT_EQ (editor.workspace(), w);
                        const auto state = std::string (amp ? "amp studio" : "song mode") + ", workspace "
                                           + std::to_string (w) + ", amp " + std::to_string (model)
                                           + ", learn " + learn.name + ", "
                                           + (card.isEmpty() ? std::string ("no card") : card.toStdString());
                        const auto found = faults (editor, state, amp);
                        all.insert (all.end(), found.begin(), found.end());
                        ++states;
                    }
                    f.processor.learnState.store (FretprintProcessor::learnIdle);
                }
            }
        }
    }
    EXPECT_EQ (states, (2 * 2 * 3 + 4 * 2 + 3) * 6);
    for (const auto& fault : all)
        ADD_FAILURE() << fault;
}

// The checks find what they are meant to find: two buttons that cross, two stacked 1 px apart, a
// button leaving its parent and the window, a label whose text is cut, a tool card cutting into a
// control; and a slider's own text box is no control of its own.
TEST (EditorOverlap, ChecksFindEachFault)
{
    juce::Component root;
    root.setBounds (0, 0, 400, 300);
    juce::TextButton a ("A"), b ("B"), outside ("Out"), under ("Under");
    juce::Label label;
    juce::Slider slider;
    juce::Component card;
    card.setComponentID ("tunerCard");
    label.setText ("A caption far too long for its box", juce::dontSendNotification);
    for (auto* c :
         std::initializer_list<juce::Component*>{ &a, &b, &outside, &under, &label, &slider, &card })
        root.addAndMakeVisible (c);
    a.setBounds (10, 10, 100, 30);
    b.setBounds (60, 20, 100, 30);
    outside.setBounds (380, 10, 60, 30);
    under.setBounds (10, 41, 40, 20); // 1 px under A
    label.setBounds (200, 100, 60, 20);
    slider.setBounds (10, 200, 200, 40);
    card.setBounds (150, 180, 200, 100); // in front of the slider, over part of it

    const auto found = faults (root, "test", false);
    const auto has = [&found] (const std::string& a1, const std::string& a2)
    {
        for (const auto& line : found)
            if (line.find (a1) != std::string::npos && line.find (a2) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE (has ("\"A\"", "overlaps \"B\""));
    EXPECT_TRUE (has ("\"Out\"", "leaves its parent"));
    EXPECT_TRUE (has ("\"Out\"", "leaves the window"));
    EXPECT_TRUE (has ("text of", "shows only"));
    EXPECT_TRUE (has ("tunerCard", "cuts into"));
    EXPECT_TRUE (has ("\"A\"", "sits 1 px from \"Under\""));
    EXPECT_EQ (found.size(), 6u) << ::testing::PrintToString (found);

    // Put right, each fault goes.
    b.setBounds (120, 10, 100, 30);
    outside.setBounds (300, 10, 60, 30);
    under.setBounds (10, 44, 40, 20);
    label.setBounds (20, 100, 360, 20);
    card.setBounds (0, 150, 400, 150); // holds the slider whole
    EXPECT_TRUE (faults (root, "test", false).empty())
        << ::testing::PrintToString (faults (root, "test", false));

    label.setFont (juce::Font (40.0f));
    EXPECT_NE (treeChecks::textFault (label), ""); // taller than its box
    for (auto* part : treeChecks::descendants (slider))
        EXPECT_FALSE (treeChecks::takesInput (*part));
}
