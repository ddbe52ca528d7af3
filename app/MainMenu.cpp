#include "app/MainMenu.h"

namespace strumvalePlatform
{
namespace
{
// The one main menu of the process, as the system menu bar is one per application.
struct MainMenuState
{
    juce::MenuBarModel* model = nullptr;
    juce::Component::SafePointer<juce::DocumentWindow> window;
};

MainMenuState& state()
{
    static MainMenuState s;
    return s;
}
} // namespace

void setMainMenu (juce::MenuBarModel* model, juce::DocumentWindow* window, const juce::PopupMenu*)
{
    auto& s = state();
    if (s.window != nullptr && s.window.getComponent() != window)
        s.window->setMenuBar (nullptr);

    s.model = model;
    s.window = window;
    if (window != nullptr)
        window->setMenuBar (model);
}

juce::MenuBarModel* currentMainMenuModel() noexcept
{
    return state().model;
}

} // namespace strumvalePlatform
