#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The editor's fixed design as data: every rectangle (x, y, width, height) in design pixels, in
// the coordinates of the control's parent (the editor for the header, the workspace panel at
// the editor's (480, 64) for everything else). Controls are named by component id.
namespace editorLayout
{
struct Placement
{
    const char* id;
    juce::Rectangle<int> bounds;
};

// Placed on every layout pass. `effects`: the effects workspace is shown (the status line,
// gate switch and dial row sit lower); `ampMode`: the third dial of the row is reverb, not the
// match amount.
std::vector<Placement> fixedPlacements (bool effects, bool ampMode);

// The EQ workspace's controls.
std::vector<Placement> eqPlacements();

// The cabinet workspace's controls.
std::vector<Placement> cabinetPlacements();

// The amp workspace's controls other than the face knobs.
std::vector<Placement> ampPlacements (bool songMode);

// The amp-studio voicing switches shown among the five progressive ones, left to right.
juce::Rectangle<int> voicingToggle (int visibleIndex);

// The pedal board (canvas coordinates): the canvas width for a number of visible slots, a
// slot's column, its type box and its move buttons. The knobs and footswitches sit over the
// pictures by the hardware geometry (pedalVisuals).
int pedalCanvasWidth (int visibleSlots);
int pedalColumn (int slot);
juce::Rectangle<int> pedalTypeBox (int slot);
juce::Rectangle<int> moveEarlierButton (int slot);
juce::Rectangle<int> moveLaterButton (int slot);

inline constexpr int pedalSlotPitch = 286;
} // namespace editorLayout
