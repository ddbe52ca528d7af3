#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

// Checks over a component tree as it stands, for the editor's layout tests: which visible
// controls take input, which of them collide, which lie outside their parent or the window, and
// which visible text is cut by its own component's bounds (found by painting each component into
// a context that records where every glyph lands).
namespace treeChecks
{
// A readable name for a component: its id, else its title, else its text, else its class.
std::string nameOf (const juce::Component& c);

// Visible itself and up the parent chain below `root` (the root itself may be off screen).
bool shownWithin (const juce::Component& c, const juce::Component& root);

// Whether a component takes input as a control: a button, slider, combo box, text field or
// editable label (toggles are buttons). The parts inside a slider, combo box or text field are
// not counted on their own.
bool takesInput (const juce::Component& c);

// Whether `a` is drawn in front of `b` (later among the children of their closest common
// ancestor); false when one holds the other.
bool inFrontOf (const juce::Component& a, const juce::Component& b);

// Every glyph a component's own painting (not its children's) draws, as ink bounds in the
// component's local coordinates.
std::vector<juce::Rectangle<float>> paintedGlyphs (juce::Component& c);

// What is wrong with the text a component paints itself, empty when nothing: glyphs outside the
// component's bounds (by more than a pixel), or, for a button or label, fewer glyphs than its
// text has visible characters (text cut off or shortened with an ellipsis).
std::string textFault (juce::Component& c);

// All descendants of `root`, depth first.
std::vector<juce::Component*> descendants (juce::Component& root);
} // namespace treeChecks
