#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <optional>

// Colours read off a painted picture, for tests that measure what a component really shows.
namespace pixelColours
{
// How many pixels of `area` in `image` have each colour (as ARGB).
inline std::map<juce::uint32, int> counts (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> found;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++found[image.getPixelAt (x, y).getARGB()];
    return found;
}

// The commonest of `found`, leaving `except` out; `otherwise` when nothing is left.
inline juce::Colour commonest (const std::map<juce::uint32, int>& found, juce::Colour otherwise,
                               std::optional<juce::Colour> except = {})
{
    auto colour = otherwise;
    int most = 0;
    for (const auto& [argb, count] : found)
        if (count > most && !(except && juce::Colour (argb) == *except))
        {
            most = count;
            colour = juce::Colour (argb);
        }
    return colour;
}
} // namespace pixelColours
