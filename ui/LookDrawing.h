#pragma once

#include <juce_graphics/juce_graphics.h>

// Small drawing helpers shared by the editor's looks.
namespace lookDrawing
{
// The point at an angle (radians, clockwise from twelve o'clock) and radius about a centre.
inline juce::Point<float> pointAt (float cx, float cy, float angle, float radius) noexcept
{
    return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
}

// A rectangle inset n on every side, clipped at zero width and height.
inline juce::Rectangle<float> reducedBy (juce::Rectangle<float> r, float n) noexcept
{
    return { r.getX() + n, r.getY() + n, juce::jmax (0.0f, r.getWidth() - 2.0f * n),
             juce::jmax (0.0f, r.getHeight() - 2.0f * n) };
}

// A rectangle built from a size that may be negative, clipped at zero width and height.
inline juce::Rectangle<float> clippedRect (float x, float y, float w, float h) noexcept
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

// Draws everything of its scope at the given opacity (a transparency layer when below 1).
class OpacityScope
{
public:
    OpacityScope (juce::Graphics& graphics, float opacity)
        : g (graphics)
        , layered (opacity < 1.0f)
    {
        if (layered)
            g.beginTransparencyLayer (opacity);
    }
    ~OpacityScope()
    {
        if (layered)
            g.endTransparencyLayer();
        g.setOpacity (1.0f);
    }
    OpacityScope (const OpacityScope&) = delete;
    OpacityScope& operator= (const OpacityScope&) = delete;

private:
    juce::Graphics& g;
    bool layered;
};
} // namespace lookDrawing
