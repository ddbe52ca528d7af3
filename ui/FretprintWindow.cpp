/*
 * Keeps the real interface at its design size and shows it through a uniform scale. Fitting goes
 * from display to scale to window size, while a resize goes the other way, from window width to
 * scale. A timer compares the last fitted scale with what the display now asks for and fits again
 * when they drift apart.
 */
#include "ui/FretprintWindow.h"

#include "processor/EditorFactory.h"
#include "processor/Processor.h"

#include <cmath>

namespace
{
// The editor palette's background.
const juce::Colour background (0xff171e19);

// Space kept free around the window on its display.
constexpr int horizontalMargin = 40;
constexpr int verticalMargin = 64;
} // namespace

FretprintWindow::FretprintWindow (FretprintProcessor& p)
    : juce::AudioProcessorEditor (p)
    , editor (p)
{
    setOpaque (true);
    addAndMakeVisible (editor);

    setResizable (true, false);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    if (auto* bounds = getConstrainer())
        bounds->setFixedAspectRatio (aspectRatio);

    // Must come before fit(), which uses this height for both the scale and the window size.
    designHeight = editor.getHeight();
    fit();
    startTimerHz (1);
}

FretprintWindow::~FretprintWindow() = default;

float FretprintWindow::fitScale (juce::Rectangle<int> userArea, int height) noexcept
{
    const float availableWidth = (float) (userArea.getWidth() - horizontalMargin);
    const float availableHeight = (float) (userArea.getHeight() - verticalMargin);
    // The tighter side decides: for a 1660 x 1040 design on a 1920 x 1000 user area, 1880 / 1660 =
    // 1.13 and 936 / 1040 = 0.9, so 0.9 wins.
    const float s = std::min (availableWidth / (float) designWidth, availableHeight / (float) height);
    return juce::jlimit (minimumFitScale, maximumFitScale, s);
}

juce::Point<int> FretprintWindow::fittedSize (float s, int height) noexcept
{
    return { juce::roundToInt ((float) designWidth * s), juce::roundToInt ((float) height * s) };
}

bool FretprintWindow::needsRefit (float storedScale, float desired) noexcept
{
    return std::abs (desired - storedScale) > refitThreshold;
}

float FretprintWindow::desiredScale() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const juce::Displays::Display* display = nullptr;
    if (isShowing())
    {
        const auto bounds = getScreenBounds();
        // The display found can be merely the nearest one, so it counts only if the window
        // overlaps it.
        if (const auto* holder = displays.getDisplayForRect (bounds))
            if (holder->totalArea.intersects (bounds))
                display = holder;
    }
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return noDisplayScale;
    return fitScale (display->userArea, designHeight);
}

void FretprintWindow::fit()
{
    scale = desiredScale();
    // Set here too, because setSize() does not call resized() when the size stays the same.
    editor.setTransform (juce::AffineTransform::scale (scale));
    const auto size = fittedSize (scale, designHeight);
    setSize (size.x, size.y);
}

void FretprintWindow::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void FretprintWindow::resized()
{
    // The fitted scale member is left alone, so the timer does not take a user's drag for a
    // display change.
    const float s = (float) getWidth() / (float) designWidth;
    editor.setTransform (juce::AffineTransform::scale (s));
    editor.setTopLeftPosition (0, 0);
}

void FretprintWindow::timerCallback()
{
    if (needsRefit (scale, desiredScale()))
        fit();
}

juce::AudioProcessorEditor* createFretprintEditor (FretprintProcessor& processor)
{
    return new FretprintWindow (processor);
}
