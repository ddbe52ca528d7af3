#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Helpers for the card and cabinet tests: painting a component into an image and sending it
// synthetic mouse events at local positions.
namespace cardTest
{
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::Point<float> downPosition, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                             &component, now, downPosition, now, 1, dragged);
}

// A press at `from`, drags through each point of `path` and a release at its last point.
inline void drag (juce::Component& component, juce::Point<float> from,
                  std::initializer_list<juce::Point<float>> path)
{
    component.mouseDown (mouseAt (component, from, from, false));
    auto last = from;
    for (auto p : path)
    {
        component.mouseDrag (mouseAt (component, p, from, true));
        last = p;
    }
    component.mouseUp (mouseAt (component, last, from, path.size() > 0));
}

inline void click (juce::Component& component, juce::Point<float> at)
{
    drag (component, at, {});
}
} // namespace cardTest
