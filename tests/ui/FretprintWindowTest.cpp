#include "ui/FretprintWindow.h"
#include "processor/Processor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
juce::Rectangle<int> area (int w, int h)
{
    return { 0, 0, w, h };
}
} // namespace

// The fit keeps 40 x 64 pixels of the display's user area free and clamps to 0.6 .. 0.94.
TEST (WindowScaling, FitForScreenAreas)
{
    const struct
    {
        int width, height;
        float scale;
        int windowWidth, windowHeight;
    } cases[] = {
        { 1920, 1055, 0.94f, 1560, 978 },           // 0.9529 clamped
        { 1280, 775, 711.0f / 1040.0f, 1135, 711 }, // height decides
        { 1000, 700, 0.6f, 996, 624 },              // below 0.6, clamped
        { 2560, 1440, 0.94f, 1560, 978 },
        { 1100, 2000, 1060.0f / 1660.0f, 1060, 664 }, // width decides
        { 1700, 1104, 0.94f, 1560, 978 },             // exactly the design size available
        { 40, 64, 0.6f, 996, 624 },                   // nothing available
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        const float s = FretprintWindow::fitScale (area (c.width, c.height), 1040);
        EXPECT_NEAR (s, c.scale, 1.0e-6f);
        const auto size = FretprintWindow::fittedSize (s, 1040);
        EXPECT_EQ (size.x, c.windowWidth);
        EXPECT_EQ (size.y, c.windowHeight);
    }
    // With no display at all the scale is 0.7.
    EXPECT_EQ (FretprintWindow::fittedSize (FretprintWindow::noDisplayScale, 1040),
               juce::Point<int> (1162, 728));
}

TEST (WindowScaling, RefitThreshold)
{
    const struct
    {
        float stored, desired;
        bool refit;
    } cases[] = {
        { 0.80f, 0.80f, false }, { 0.80f, 0.81f, false }, { 0.80f, 0.786f, false }, { 0.80f, 0.817f, true },
        { 0.80f, 0.78f, true },  { 0.60f, 0.94f, true },  { 0.0f, 0.6f, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FretprintWindow::needsRefit (c.stored, c.desired), c.refit)
            << c.stored << " -> " << c.desired;
}

class FretprintWindowTest : public testing::Test
{
protected:
    FretprintProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> window{ processor.createEditor() };

    FretprintWindow& fretprint() { return *dynamic_cast<FretprintWindow*> (window.get()); }
};

// The window opens at the fit for the display it finds, with the editor at its design size,
// scaled as a whole from the window's top-left corner.
TEST_F (FretprintWindowTest, OpensFittedToTheDisplay)
{
    ASSERT_NE (dynamic_cast<FretprintWindow*> (window.get()), nullptr);
    auto& w = fretprint();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const float expected = display != nullptr ? FretprintWindow::fitScale (display->userArea, 1040)
                                              : FretprintWindow::noDisplayScale;
    EXPECT_FLOAT_EQ (w.fittedScale(), expected);
    EXPECT_FLOAT_EQ (w.desiredScale(), expected);
    const auto size = FretprintWindow::fittedSize (expected, 1040);
    EXPECT_EQ (w.getWidth(), size.x);
    EXPECT_EQ (w.getHeight(), size.y);

    const auto& editor = w.content();
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1660, 1040));
    EXPECT_TRUE (editor.isVisible());
    // The editor's scaled bounds cover the window (up to rounding).
    const auto shown = editor.getBoundsInParent();
    EXPECT_EQ (shown.getPosition(), juce::Point<int> (0, 0));
    EXPECT_NEAR (shown.getWidth(), w.getWidth(), 1);
    EXPECT_NEAR (shown.getHeight(), w.getHeight(), 1);
    EXPECT_TRUE (w.isOpaque());
}

TEST_F (FretprintWindowTest, ResizeLimitsAndAspectRatio)
{
    auto& w = fretprint();
    EXPECT_TRUE (w.isResizable());
    auto* constrainer = w.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 996);
    EXPECT_EQ (constrainer->getMinimumHeight(), 624);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2490);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1560);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1660.0 / 1040.0);
}

// A size the user drags to scales the editor by width alone and stays while the display's fit
// does not move; the fitted scale is not changed by dragging.
TEST_F (FretprintWindowTest, DraggedSizeScalesAndStays)
{
    auto& w = fretprint();
    const float fitted = w.fittedScale();
    w.setSize (2000, 1253); // 1.2048 of the design, above the fit's 0.94 limit
    EXPECT_FLOAT_EQ (w.content().getTransform().mat00, 2000.0f / 1660.0f);
    EXPECT_FLOAT_EQ (w.content().getTransform().mat11, 2000.0f / 1660.0f);
    EXPECT_EQ (w.content().getPosition(), juce::Point<int> (0, 0));
    EXPECT_FLOAT_EQ (w.fittedScale(), fitted);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (1300); // the 1 Hz re-fit runs
    EXPECT_EQ (w.getWidth(), 2000);
    EXPECT_EQ (w.getHeight(), 1253);
    EXPECT_FLOAT_EQ (w.fittedScale(), fitted);
}
