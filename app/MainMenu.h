#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's main menu bar. On macOS it is the system menu bar; on Linux there is none, so
// the menu is shown inside the main window through the framework's menu-bar component. Either
// way the platform layer remembers which model is the current main menu, so the window
// self-check can ask it. Message thread only.
namespace strumvalePlatform
{

// Installs `model` as the main menu shown with `window` (null removes the menu). The extra
// items belong to the application menu, which only macOS has; elsewhere the same commands are
// already in the model's own menus and the extras are not shown.
void setMainMenu (juce::MenuBarModel* model, juce::DocumentWindow* window,
                  const juce::PopupMenu* extraApplicationMenuItems = nullptr);

// The model installed by the last setMainMenu, or null.
juce::MenuBarModel* currentMainMenuModel() noexcept;

} // namespace strumvalePlatform
