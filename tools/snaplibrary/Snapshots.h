#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class FretprintProcessor;

namespace snapshots
{
// Paints `component` at its size into OUT_DIR/NAME.png; false when the file was not written.
bool write (juce::Component& component, const juce::File& folder, const juce::String& name);

// Every snapshot of the library, browser, setup guide and account card; returns how many.
int writeAll (FretprintProcessor& processor, const juce::File& folder);
} // namespace snapshots
