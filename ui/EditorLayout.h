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

// The knob row on the amp face: `bottomEdge` is the face's lower knob-seat fraction of the
// 367-pixel face drawn at y = 342.
int ampKnobRowY (double bottomEdge);

// Knob i of m on the amp face, centres spread evenly from x = 180 to x = 1000.
juce::Rectangle<int> ampKnob (int i, int m, int rowY);

// The amp-studio voicing switches shown among the five progressive ones, left to right.
juce::Rectangle<int> voicingToggle (int visibleIndex);

// The pedal board: the canvas width for a number of visible slots, a slot's column, its type
// box, its picture's left edge for a picture of the given size, a knob, its footswitch and its
// move buttons (canvas coordinates).
int pedalCanvasWidth (int visibleSlots);
int pedalColumn (int slot);
juce::Rectangle<int> pedalTypeBox (int slot);
int pedalPictureWidth (int pictureWidth, int pictureHeight);
int pedalPictureLeft (int slot, int drawnWidth);
juce::Rectangle<int> pedalKnob (int pictureLeft, int drawnWidth, int knobCount, float xFraction,
                                float yFraction);
juce::Rectangle<int> pedalFootswitch (int pictureLeft, int drawnWidth, float footswitchFraction);
juce::Rectangle<int> moveEarlierButton (int slot);
juce::Rectangle<int> moveLaterButton (int slot);

// The amp faces' lower knob-seat fractions, and the pedal pictures' knob x and y and footswitch y
// fractions (the hardware drawing's geometry tables).
double ampFaceBottomEdge (int face);
float pedalKnobX (int picture, int knob);
float pedalKnobY (int picture);
float pedalFootswitchY (int picture);

inline constexpr int pedalPictureHeight = 242;
inline constexpr int pedalSlotPitch = 286;
} // namespace editorLayout
