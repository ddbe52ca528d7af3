#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Geometry and picture tables of the drawn hardware, shared by the drawing code and the
// editor's layout so that knobs, lamps and footswitches sit where the pictures show them.

namespace ampFace
{
constexpr int faceCount = 12;      // amp models 0..10 and the heavy-metal voice (11)
constexpr int heavyMetalFace = 11; // the face (and knob look) of the heavy-metal voice
constexpr float faceTop = 342.0f;  // panel y of the face as the layout assumes it
constexpr float faceHeight = 367.0f;

namespace forModel
{
// Per face, the top and bottom of its control panel as fractions of the face height.
inline constexpr std::array<std::array<float, 2>, faceCount> edges{ {
    { 0.638f, 0.85f },
    { 0.632f, 0.867f },
    { 0.622f, 0.856f },
    { 0.642f, 0.851f },
    { 0.647f, 0.856f },
    { 0.619f, 0.824f },
    { 0.625f, 0.849f },
    { 0.642f, 0.862f },
    { 0.625f, 0.861f },
    { 0.621f, 0.835f },
    { 0.626f, 0.861f },
    { 0.63f, 0.844f },
} };
} // namespace forModel

// The face index of an amp: the heavy-metal face when heavy, else the model clamped to 0..10.
int faceIndex (int ampModel, bool heavy) noexcept;

// The y (panel coordinates) of the top of the 52-pixel amp knobs for face h (clamped 0..11).
int knobRowY (int face) noexcept;

// The bounds of amp knob i of m (m >= 2): 52 x 52, centres spread evenly from x = 180 to 1000.
juce::Rectangle<int> knobBounds (int face, int index, int count) noexcept;
} // namespace ampFace

namespace pedalVisuals
{
constexpr int pictureCount = 7;  // pedal types 1..7
constexpr int drawnHeight = 242; // every pedal picture is drawn this high
constexpr int slotPitch = 286;   // board x distance between slots
constexpr int pictureTop = 390;  // board y of the pictures
constexpr int boardLeft = 24;    // the canvas's top-left corner in board coordinates
constexpr int boardTop = 334;

namespace forType
{
// Per pedal picture: three knob x positions, the knob row's y, the status lamp's y and the
// footswitch's y, all as fractions of the drawn picture.
inline constexpr std::array<std::array<float, 6>, pictureCount> positions{ {
    { 0.293f, 0.71f, 0.5f, 0.208f, 0.679f, 0.808f },
    { 0.293f, 0.706f, 0.5f, 0.183f, 0.687f, 0.808f },
    { 0.5f, 0.5f, 0.5f, 0.234f, 0.688f, 0.808f },
    { 0.225f, 0.5f, 0.776f, 0.236f, 0.675f, 0.797f },
    { 0.225f, 0.5f, 0.776f, 0.208f, 0.66f, 0.77f },
    { 0.218f, 0.5f, 0.786f, 0.213f, 0.67f, 0.791f },
    { 0.225f, 0.5f, 0.776f, 0.261f, 0.671f, 0.793f },
} };
} // namespace forType

// The picture of a pedal type: 0 for type 1 or less, type - 1 for 2..7, else 6.
int pictureIndex (int type) noexcept;

// The drawn width of a picture of this size at the drawn height: round(width / height x 242),
// a height below 2 counting as 1, so a picture that failed to load still gives a finite width.
int drawnWidth (int pictureWidth, int pictureHeight) noexcept;
int drawnWidth (const juce::Image& picture) noexcept;

// Where slot's pedal picture is drawn, in board coordinates: (286 slot + 166 - w/2, 390, w, 242)
// with w/2 rounded toward zero.
juce::Rectangle<int> imageBounds (int slot, int width) noexcept;

// Canvas coordinates (the board moved by (-24, -334)) of knob k of a slot's n bound knobs
// (n = 1, 2 or 3; 48, 44 or 38 pixels) over picture p drawn w wide.
juce::Rectangle<int> knobBounds (int slot, int picture, int width, int knob, int count) noexcept;

// Canvas coordinates of a slot's 50 x 50 footswitch over picture p drawn w wide.
juce::Rectangle<int> footswitchBounds (int slot, int picture, int width) noexcept;

// Board coordinates of the centre of a slot's status lamp over picture p drawn w wide.
juce::Point<float> lampCentre (int slot, int picture, int width) noexcept;
} // namespace pedalVisuals

namespace cabVisuals
{
constexpr int cabinetCount = 5; // values of the "cab" choice

// The cabinet picture of each cabinet choice (cabinets 0 and 1 share a picture).
inline constexpr std::array<int, cabinetCount> artworkForCabinet{ 0, 0, 1, 2, 3 };

// The picture index of a raw "cab" value: rounded and clamped to 0..4, then the table above.
int pictureIndex (float cabValue) noexcept;

// Amp models 2, 5 and 6 are full-rig captures that carry their own cabinet.
bool includedWithAmp (int ampModel) noexcept;

// The picture to show for a cabinet: the full-rig picture for a full-rig amp model, else the
// cabinet's picture, falling back to the full-rig picture when that one failed to load.
juce::Image cabinetPicture (int ampModel, float cabValue, const juce::Image* cabinetPictures,
                            int pictureCount, const juce::Image& fullRig);
} // namespace cabVisuals
