#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor names its controls by component id (a bound control's id is its parameter id);
// the layout, the tests and the snapshot tool find them by that id.
namespace componentLookup
{
// The first component with this id among root's descendants, depth first, or nullptr.
juce::Component* findById (juce::Component& root, const juce::String& id);
} // namespace componentLookup
