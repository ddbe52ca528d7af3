// Closing the editor while pop-ups are open: they go first, and nothing is left referring to the
// editor's looks.
#include "processor/Processor.h"
#include "ui/ComponentLookup.h"
#include "ui/Editor.h"

#include <gtest/gtest.h>

#include <memory>

using componentLookup::findById;

namespace
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

int shownDesktopComponents()
{
    int n = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent (i)->isVisible())
            ++n;
    return n;
}
} // namespace

TEST (EditorTeardown, OpenPopupsCloseBeforeTheEditorGoes)
{
    juce::TemporaryFile favourites (".json");
    FretprintProcessor processor (favourites.getFile());
    juce::DocumentWindow window ("Editor", juce::Colours::black, 0);
    auto editor = std::make_unique<FretprintEditor> (processor);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);
    pump (50);
    const int before = shownDesktopComponents();

    // A choice box's menu (drawn with the editor's look) and a call-out over the editor.
    auto& box = dynamic_cast<juce::ComboBox&> (*findById (*editor, "mode"));
    box.showPopup();
    auto& callOut = juce::CallOutBox::launchAsynchronously (std::make_unique<juce::Label> ("x", "call-out"),
                                                            { 100, 100, 10, 10 }, nullptr);
    juce::Component::SafePointer<juce::Component> callOutAlive (&callOut);
    pump (100);
    EXPECT_GT (shownDesktopComponents(), before);

    window.clearContentComponent();
    editor.reset();
    // Gone as the editor goes, not at some later turn of the message loop.
    EXPECT_EQ (shownDesktopComponents(), before);
    pump (200);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()); // none was left open
    EXPECT_TRUE (callOutAlive == nullptr);
    EXPECT_EQ (shownDesktopComponents(), before);
}
