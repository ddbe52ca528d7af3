/*
 * Turns amp, pedal and cabinet numbers into picture indices and rectangles by combining the
 * header's tables with fixed positions. Table indices are clamped before use, so an out-of-range
 * number picks the nearest entry. Knob, footswitch and lamp positions on a pedal start from
 * imageBounds; knobs and footswitches are then shifted into canvas coordinates, while pictures and
 * lamps stay in board coordinates.
 */
#include "ui/hardware/HardwareGeometry.h"

#include <cmath>

namespace ampFace
{
int faceIndex (int ampModel, bool heavy) noexcept
{
    return heavy ? heavyMetalFace : juce::jlimit (0, 10, ampModel);
}

int knobRowY (int face) noexcept
{
    // Face 0: 342 + 367 x 0.85 rounds to 654, so the knobs start at 580 and end 22 above the
    // panel's bottom edge.
    const float bottom = forModel::edges[(size_t) juce::jlimit (0, faceCount - 1, face)][1];
    return (int) std::lround (faceTop + faceHeight * bottom) - 74;
}

juce::Rectangle<int> knobBounds (int face, int index, int count) noexcept
{
    // At least 1, so a single knob causes no division by zero and sits at x = 180. With six knobs,
    // index 1 is centred at 344.
    const int span = juce::jmax (1, count - 1);
    const int centre = (int) std::lround (180.0 + 820.0 * index / span);
    return { centre - 26, knobRowY (face), 52, 52 };
}
} // namespace ampFace

namespace pedalVisuals
{
int pictureIndex (int type) noexcept
{
    return juce::jlimit (0, pictureCount - 1, type - 1);
}

int drawnWidth (int pictureWidth, int pictureHeight) noexcept
{
    // A 300 x 600 picture becomes 121 wide.
    const double height = pictureHeight < 2 ? 1.0 : (double) pictureHeight;
    return (int) std::lround (juce::jmax (0, pictureWidth) / height * drawnHeight);
}

int drawnWidth (const juce::Image& picture) noexcept
{
    return picture.isValid() ? drawnWidth (picture.getWidth(), picture.getHeight()) : 0;
}

juce::Rectangle<int> imageBounds (int slot, int width) noexcept
{
    return { slotPitch * slot + 166 - width / 2, pictureTop, width, drawnHeight };
}

juce::Rectangle<int> knobBounds (int slot, int picture, int width, int knob, int count) noexcept
{
    const auto& row = forType::positions[(size_t) juce::jlimit (0, pictureCount - 1, picture)];
    const int size = count <= 1 ? 48 : (count == 2 ? 44 : 38);
    const int left = imageBounds (slot, width).getX();
    // First of two knobs on slot 0, picture 0, drawn 121 wide: 106 - 24 - 22 + 35 = 95.
    const int x =
        left - boardLeft - size / 2 + (int) std::lround (row[(size_t) juce::jlimit (0, 2, knob)] * width);
    const int y = (int) std::lround (row[3] * drawnHeight) - size / 2 + (pictureTop - boardTop);
    return { x, y, size, size };
}

juce::Rectangle<int> footswitchBounds (int slot, int picture, int width) noexcept
{
    const auto& row = forType::positions[(size_t) juce::jlimit (0, pictureCount - 1, picture)];
    const int left = imageBounds (slot, width).getX();
    // The 49 is the canvas shift of 24 plus half the switch's 50; the 31 is the 56 between canvas
    // top and picture top, less 25.
    return { left + width / 2 - 49, (int) std::lround (row[5] * drawnHeight) + 31, 50, 50 };
}

juce::Point<float> lampCentre (int slot, int picture, int width) noexcept
{
    const auto& row = forType::positions[(size_t) juce::jlimit (0, pictureCount - 1, picture)];
    const int left = imageBounds (slot, width).getX();
    return { (float) left + (float) width / 2.0f, (float) pictureTop + drawnHeight * row[4] };
}
} // namespace pedalVisuals

namespace cabVisuals
{
int pictureIndex (float cabValue) noexcept
{
    // Finiteness is tested first because lround gives no usable result for a NaN. 2.6 rounds to
    // cabinet 3, which shows picture 2.
    const int c =
        std::isfinite (cabValue) ? juce::jlimit (0, cabinetCount - 1, (int) std::lround (cabValue)) : 0;
    return artworkForCabinet[(size_t) c];
}

bool includedWithAmp (int ampModel) noexcept
{
    return ampModel == 2 || ampModel == 5 || ampModel == 6;
}

juce::Image cabinetPicture (int ampModel, float cabValue, const juce::Image* cabinetPictures,
                            int pictureCount, const juce::Image& fullRig)
{
    if (includedWithAmp (ampModel))
        return fullRig;
    const int index = pictureIndex (cabValue);
    // A null array, an index past the count or an invalid image falls through to fullRig, which is
    // returned unchecked.
    if (cabinetPictures != nullptr && index < pictureCount && cabinetPictures[index].isValid())
        return cabinetPictures[index];
    return fullRig;
}
} // namespace cabVisuals
