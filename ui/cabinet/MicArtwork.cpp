/*
 * Maps a microphone type to a shared picture and a turn, then paints the two together. Types are
 * clamped before either lookup, so an unknown number still gets a matching pair. The images are
 * decoded on first use and kept for later draws.
 */
#include "ui/cabinet/MicArtwork.h"

#include "engine/cabinet/MicTypes.h"
#include "ui/cards/ResourceImage.h"

#include <algorithm>
#include <array>

namespace fpAudio::micArtwork
{
namespace
{
int clampType (int type) noexcept
{
    return std::clamp (type, 0, numMicTypes - 1);
}

const std::array<juce::Image, imageCount>& images()
{
    // Decoded once; a function-local static is initialised thread-safely.
    static const std::array<juce::Image, imageCount> decoded = []
    {
        // The order is tied to the index table in imageIndex(); moving a name here changes which
        // types show it.
        const char* const ids[imageCount] = { "mic57v1_png",  "mic409v1_png", "mic421v1_png",
                                              "mic184v1_png", "mic414v1_png", "mic4006v1_png",
                                              "mic67v1_png",  "mic121v1_png", "mic160v1_png" };
        std::array<juce::Image, imageCount> result;
        for (int i = 0; i < imageCount; ++i)
            result[(size_t) i] = resourceImage (ids[i]);
        return result;
    }();
    return decoded;
}
} // namespace

int imageIndex (int type) noexcept
{
    // Types 0 and 1 share image 0, and types 8 and 9 share image 7; rotation() tells each pair
    // apart. Entries must stay below imageCount.
    static constexpr int index[numMicTypes] = { 0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 8 };
    return index[clampType (type)];
}

float rotation (int type) noexcept
{
    switch (clampType (type))
    {
        case 1:
            // About 20 degrees anticlockwise.
            return -0.35f;
        case 9:
            return juce::MathConstants<float>::halfPi;
        default:
            return 0.0f;
    }
}

juce::Image forType (int type)
{
    return images()[(size_t) imageIndex (type)];
}

void drawPicture (juce::Graphics& g, const juce::Image& image, float turn, juce::Rectangle<float> area,
                  float opacity)
{
    const juce::Graphics::ScopedSaveState save (g);
    g.setOpacity (opacity);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The area turns with the picture: at a quarter turn, a 40 x 100 area covers 100 x 40 on
    // screen.
    g.addTransform (juce::AffineTransform::rotation (turn, area.getCentreX(), area.getCentreY()));
    if (image.isValid())
    {
        g.drawImage (image, area, juce::RectanglePlacement::centred);
        return;
    }
    const auto body = area.withSizeKeepingCentre (area.getWidth() * 0.45f, area.getHeight() * 0.8f);
    g.setColour (juce::Colour (0xff8a948c).withMultipliedAlpha (opacity));
    g.fillRoundedRectangle (body, body.getWidth() * 0.4f);
    g.setColour (juce::Colour (0xff2a322c).withMultipliedAlpha (opacity));
    g.drawRoundedRectangle (body, body.getWidth() * 0.4f, 1.0f);
}

void draw (juce::Graphics& g, int type, juce::Rectangle<float> area, float opacity)
{
    drawPicture (g, forType (type), rotation (type), area, opacity);
}
} // namespace fpAudio::micArtwork
