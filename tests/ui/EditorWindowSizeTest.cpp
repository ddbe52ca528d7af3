// The real application window after start-up, under the virtual display of the GUI tests.
#include "app/StandaloneApp.h"
#include "processor/Processor.h"
#include "tests/support/TemporaryHome.h"
#include "ui/FretprintWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// As in the application: the framework runs the windowing system as a standalone program's.
const bool runsAsApplication = []
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    return true;
}();

class QuietApp : public StrumvaleMacApp
{
protected:
    void requestQuit() override {}
};

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace

// A first start with an empty HOME: the window's editor settles at the size fitted to the
// display and stays there (the wrapper's muted-input notice must not resize it on the way).
TEST (EditorWindow, SettlesAtTheFittedSizeAfterStartUp)
{
    testHome::TemporaryHome home;
    ASSERT_TRUE (home.directory().isDirectory());
    {
        QuietApp app;
        app.initialise ({});
        pump (1500);
        auto* window = app.mainWindow();
        ASSERT_NE (window, nullptr);
        auto* processor = dynamic_cast<FretprintProcessor*> (window->getPluginHolder()->processor.get());
        ASSERT_NE (processor, nullptr);
        auto* editor = dynamic_cast<FretprintWindow*> (processor->getActiveEditor());
        ASSERT_NE (editor, nullptr);

        const float fitted = editor->desiredScale();
        const auto expected = FretprintWindow::fittedSize (fitted, FretprintEditor::designHeight);
        EXPECT_EQ (editor->getWidth(), expected.x);
        EXPECT_EQ (editor->getHeight(), expected.y);
        EXPECT_FLOAT_EQ (editor->fittedScale(), fitted);
        // The window's content holds exactly the editor: no notice bar above it.
        auto* content = window->getContentComponent();
        ASSERT_NE (content, nullptr);
        EXPECT_EQ (content->getHeight(), editor->getHeight());
        EXPECT_EQ (content->getWidth(), editor->getWidth());
        // The scaled interface fills the window's editor exactly.
        const auto shown = editor->getLocalArea (&editor->content(), editor->content().getLocalBounds());
        EXPECT_EQ (shown.getWidth(), editor->getWidth());
        EXPECT_NEAR (shown.getHeight(), editor->getHeight(), 1);

        pump (1200); // the 1 Hz re-fit leaves it alone
        EXPECT_EQ (editor->getWidth(), expected.x);
        EXPECT_EQ (editor->getHeight(), expected.y);
        app.shutdown();
    }
}
