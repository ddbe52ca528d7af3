#include "ui/hardware/AmpFaceDrawing.h"

#include "ui/Palette.h"
#include "ui/hardware/AmpTypography.h"
#include "ui/hardware/DrawingText.h"

namespace hardware
{
namespace
{
// The last face layer drawn, kept by the message thread until the framework shuts down.
class FaceLayerCache : private juce::DeletedAtShutdown
{
public:
    struct Layer
    {
        juce::Image face;
        int ampModel = -1;
        bool heavy = false;
        float scale = 1.0f;
        juce::Image image;
    };
    Layer layer;

    ~FaceLayerCache() override { clearSingletonInstance(); }
    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (FaceLayerCache)
};

JUCE_IMPLEMENT_SINGLETON (FaceLayerCache)

bool darkLettering (int ampModel) noexcept
{
    return ampModel == 0 || ampModel == 10;
}
} // namespace

float logoHeight (int ampModel, bool heavy) noexcept
{
    return heavy ? 60.0f : (darkLettering (ampModel) ? 64.0f : 58.0f);
}

juce::Path logoPath (int ampModel, bool heavy)
{
    const auto& identity = ampTypography::forAmp (ampModel, heavy);
    const auto font = identity.font (false).withHeight (logoHeight (ampModel, heavy));
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, identity.logo, 365.0f, 381.0f, 450.0f, 82.0f, juce::Justification::centred, 1,
                          0.7f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

LogoColours logoColours (int ampModel) noexcept
{
    if (darkLettering (ampModel))
        return { juce::Colour (0xff34433e), juce::Colour (0xff111b19), juce::Colour (0xffc7cfc2) };
    if (ampModel == 1 || ampModel == 5 || ampModel == 7)
        return { juce::Colour (0xfff3e3b9), juce::Colour (0xffa58b59), juce::Colour (0xff131b17) };
    return { juce::Colour (0xfff1f2eb), juce::Colour (0xff9da9a4), juce::Colour (0xff131b17) };
}

void drawAmp (juce::Graphics& g, const AmpFaceView& view)
{
    if (view.songMode)
        drawFittedCaption (g, "SONG TONE", { 40, 125, 600, 24 }, 11.0f, true, palette::muted);
    drawFittedCaption (g, view.title, { 40, 150, 700, 46 }, 32.0f, true, palette::text);

    // The backdrop, the face and its lettering change only with the amp, so they are rendered
    // once into a layer (transparent where nothing is drawn) and blitted on later paints.
    // The layer is rendered at the device's pixel density (the window scales the editor), so
    // blitting it back costs no sharpness.
    const float scale = juce::jlimit (0.25f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    auto& layer = FaceLayerCache::getInstance()->layer;
    if (layer.image.isNull() || layer.ampModel != view.ampModel || layer.heavy != view.heavy
        || layer.scale != scale || layer.face.getPixelData() != view.face.getPixelData())
    {
        layer.face = view.face;
        layer.ampModel = view.ampModel;
        layer.heavy = view.heavy;
        layer.scale = scale;
        layer.image = juce::Image (juce::Image::ARGB, juce::roundToInt (faceLayerBounds.getWidth() * scale),
                                   juce::roundToInt (faceLayerBounds.getHeight() * scale), true);
        juce::Graphics layerGraphics (layer.image);
        layerGraphics.addTransform (juce::AffineTransform::scale (scale));
        layerGraphics.setOrigin (-faceLayerBounds.getX(), -faceLayerBounds.getY());
        drawFaceLayer (layerGraphics, view);
    }
    g.setOpacity (1.0f); // images take the current colour's alpha as their opacity
    if (scale == 1.0f)
        g.drawImageAt (layer.image, faceLayerBounds.getX(), faceLayerBounds.getY());
    else
        g.drawImageTransformed (
            layer.image, juce::AffineTransform::scale (1.0f / scale)
                             .translated ((float) faceLayerBounds.getX(), (float) faceLayerBounds.getY()));
}

void drawFaceLayer (juce::Graphics& g, const AmpFaceView& view)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (0, 62);

    g.setGradientFill (juce::ColourGradient (palette::raised.withAlpha (0.45f), 0.0f, 310.0f,
                                             palette::background, 0.0f, 635.0f, false));
    g.fillRoundedRectangle (24.0f, 272.0f, 1132.0f, 360.0f, 18.0f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (115.0f, 598.0f, 950.0f, 24.0f);

    if (view.face.isValid())
    {
        // Resampled once with high quality: the face is drawn at about half its pixel size.
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (1.0f);
        g.drawImageWithin (view.face, 40, 280, 1100, 367, juce::RectanglePlacement::centred);
    }

    const auto logo = logoPath (view.ampModel, view.heavy);
    const auto bounds = logo.getBounds();
    if (bounds.isEmpty())
        return;
    const auto colours = logoColours (view.ampModel);
    juce::DropShadow (juce::Colours::black.withAlpha (0.85f), 3, { 0, 3 }).drawForPath (g, logo);
    g.setGradientFill (juce::ColourGradient (colours.top, 0.0f, bounds.getY(), colours.bottom, 0.0f,
                                             bounds.getBottom(), false));
    g.fillPath (logo);
    g.setColour (colours.outline);
    g.strokePath (logo, juce::PathStrokeType (1.5f));
}
} // namespace hardware
