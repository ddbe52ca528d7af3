#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether a one-line label shows the whole of its text, unsquashed: the text measured in the
// label's own font against the room inside its border (both in the label's own coordinates, so
// the answer holds at whatever scale the window is fitted to).
namespace labelFit
{
inline bool fitsOnTheLine (const juce::Label& label)
{
    const auto room = label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth();
    return label.getFont().getStringWidthFloat (label.getText()) <= (float) room;
}
} // namespace labelFit
