#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace strumvaleCloud
{
// Opens a URL in the user's browser. Called on the message thread.
using BrowserLauncher = std::function<void (const juce::String& url)>;

// The desktop's own opener ("xdg-open") started with the URL as its single argument: no shell
// sees the URL, so nothing in it can change what runs. Only https URLs are opened. Finished
// opener processes are reaped on the next launch.
BrowserLauncher makeSystemBrowserLauncher();
} // namespace strumvaleCloud
