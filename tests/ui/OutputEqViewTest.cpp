#include "ui/eq/OutputEQView.h"
#include "engine/core/Biquad.h"
#include "engine/core/FixedEq.h"
#include "processor/Processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The steady-state gain in dB of a sine at `frequency` through the engine's two EQ rows, each
// band designed as the engine's output stage designs it, measured from the filtered samples.
double measuredGainDb (const OutputEQView::GraphicGains& graphic, const OutputEQView::PostGains& post,
                       double frequency, double rate)
{
    std::vector<fpAudio::Biquad> chain;
    for (size_t b = 0; b < post.size(); ++b)
    {
        chain.emplace_back();
        chain.back().peak (rate, fpAudio::fixedBandFrequency (fpAudio::postEQ::frequencies[b], rate),
                           fpAudio::postEQ::q, post[b]);
    }
    for (size_t b = 0; b < graphic.size(); ++b)
    {
        chain.emplace_back();
        chain.back().peak (rate, fpAudio::fixedBandFrequency (fpAudio::graphicEQ::frequencies[b], rate),
                           fpAudio::graphicEQ::q, graphic[b]);
    }

    // Settle for two seconds, then take the RMS of the next whole number of periods.
    const int settle = (int) (2.0 * rate);
    const int periods = std::max (20, (int) std::ceil (frequency * 0.5));
    const int measure = (int) std::lround (periods * rate / frequency);
    double sumIn = 0.0, sumOut = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const double x = std::sin (2.0 * juce::MathConstants<double>::pi * frequency * n / rate);
        double y = x;
        for (auto& band : chain)
            y = band.process (y);
        if (n >= settle)
        {
            sumIn += x * x;
            sumOut += y * y;
        }
    }
    return 10.0 * std::log10 (sumOut / sumIn);
}

class OutputEqViewTest : public testing::Test
{
protected:
    void SetUp() override { view.setSize (720, 71); } // the EQ workspace's placement

    void setRaw (const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float raw (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }

    juce::MouseEvent mouseAt (juce::Point<float> position, juce::Point<float> down, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view,
                                 &view, now, down, now, clicks, position != down);
    }

    // Press on a node's centre and drag vertically by dy pixels; returns the band's new gain.
    float drag (int band, float dy)
    {
        const auto start = view.node (band);
        view.mouseDown (mouseAt (start, start));
        view.mouseDrag (mouseAt (start.translated (0.0f, dy), start));
        view.mouseUp (mouseAt (start.translated (0.0f, dy), start));
        return raw (fpAudio::graphicEQ::ids[(size_t) band]);
    }

    FretprintProcessor processor;
    double rate = 48000.0;
    OutputEQView view{ processor.parameters, [this] { return rate; } };
};
} // namespace

// The drawn nodes sit at the response that the engine's filters really give at the band
// centres: a sine measured through the engine's band designs, within 0.1 dB.
TEST_F (OutputEqViewTest, NodesSitAtTheMeasuredResponse)
{
    struct Case
    {
        const char* name;
        double rate;
        OutputEQView::GraphicGains graphic;
        OutputEQView::PostGains post;
    };
    const Case cases[] = {
        { "flat", 48000.0, {}, {} },
        { "one band up", 48000.0, { 0, 0, 0, 0, 6, 0, 0, 0, 0, 0 }, {} },
        { "mixed", 48000.0, { 3, -4, 2, 0, -6, 5, 1, -3, 4, -2 }, {} },
        { "with the post EQ", 44100.0, { 2, 0, -3, 4, 0, 0, -2, 0, 3, 1 }, { 3, -2, 0, 4, -3 } },
        { "16 kHz above 0.45 fs", 22050.0, { 0, 0, 0, 0, 0, 0, 0, 2, 0, 6 }, {} },
    };
    for (const auto& c : cases)
    {
        rate = c.rate;
        for (size_t b = 0; b < c.graphic.size(); ++b)
            setRaw (fpAudio::graphicEQ::ids[b], c.graphic[b]);
        for (size_t b = 0; b < c.post.size(); ++b)
            setRaw (fpAudio::postEQ::ids[b], c.post[b]);

        for (int b = 0; b < fpAudio::graphicEQ::numBands; ++b)
        {
            const double f = OutputEQView::frequencies[(size_t) b];
            const auto node = view.node (b);
            EXPECT_NEAR (node.x, view.frequencyToX (f), 1.0e-3);
            const double measured = measuredGainDb (c.graphic, c.post, f, c.rate);
            ASSERT_LT (std::abs (measured), 18.0) << c.name; // on the plot, not clamped at its edge
            EXPECT_NEAR (view.yToLevel (node.y), measured, 0.1) << c.name << ", band " << b;
        }
    }

    // A band above 0.45 fs is drawn as the band capped at 0.45 fs.
    rate = 22050.0;
    const OutputEQView::GraphicGains only16k{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 6 };
    fpAudio::Biquad capped;
    capped.peak (rate, 0.45 * rate, fpAudio::graphicEQ::q, 6.0);
    for (const double f : { 2000.0, 9922.5, 16000.0 })
        EXPECT_NEAR (OutputEQView::graphicResponse (only16k, f, rate, {}),
                     20.0 * std::log10 (capped.magnitude (f, rate)), 1.0e-9);
}

// A flat EQ draws its curve and every node on the 0 dB line; the paint shows the node dots.
TEST_F (OutputEqViewTest, FlatCurveAndNodesOnTheZeroLine)
{
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
    }
    const float zero = view.levelToY (0.0);
    EXPECT_FLOAT_EQ (zero, 10.0f + 35.0f / 2.0f);
    for (int b = 0; b < fpAudio::graphicEQ::numBands; ++b)
    {
        const auto node = view.node (b);
        EXPECT_NEAR (node.y, zero, 1.0e-3) << b;
        const auto dot = image.getPixelAt ((int) node.x, (int) node.y);
        EXPECT_GT (dot.getGreen(), 200) << b; // the mint centre dot
        const auto ring = image.getPixelAt ((int) node.x + 3, (int) node.y - 3);
        EXPECT_LT (ring.getGreen(), 80) << b; // the dark node fill between dot and ring
    }
    // Beyond +-18 dB a level lies on the plot's edge.
    EXPECT_FLOAT_EQ (view.levelToY (30.0), view.plotArea().getY());
    EXPECT_FLOAT_EQ (view.levelToY (-30.0), view.plotArea().getBottom());
}

// A vertical drag moves the band by 36 dB over the plot height, clamped to +-12 dB.
TEST_F (OutputEqViewTest, DragMovesOneBandByTheExpectedGain)
{
    const float h = view.plotArea().getHeight();
    ASSERT_FLOAT_EQ (h, 35.0f);
    struct Case
    {
        int band;
        float start;
        float dy;
        float expected;
    };
    const Case cases[] = {
        { 5, 0.0f, -h / 3.0f, 12.0f },        // H/3 up: +12 dB
        { 5, 0.0f, -h / 6.0f, 6.0f },         // H/6 up: +6 dB
        { 2, 0.0f, h / 4.0f, -9.0f },         // H/4 down: -9 dB
        { 0, 0.0f, -2.0f * h / 3.0f, 12.0f }, // and no further than +12
        { 9, -4.0f, h, -12.0f },              // nor below -12
    };
    for (const auto& c : cases)
    {
        for (const char* id : fpAudio::graphicEQ::ids)
            setRaw (id, 0.0f);
        setRaw (fpAudio::graphicEQ::ids[(size_t) c.band], c.start);
        const auto before = view.gains();
        EXPECT_NEAR (drag (c.band, c.dy), c.expected, 0.01) << "band " << c.band;
        auto after = view.gains();
        after[(size_t) c.band] = before[(size_t) c.band];
        EXPECT_EQ (after, before) << "another band moved";
        EXPECT_EQ (view.draggedBand(), -1);
    }
}

// The drag is one change gesture; presses away from nodes, and any press while disabled, do
// nothing; a double-click resets only a node under the pointer.
TEST_F (OutputEqViewTest, GesturesPicksAndDoubleClicks)
{
    struct GestureCount : juce::AudioProcessorParameter::Listener
    {
        int begins = 0, ends = 0;
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    } gestures;
    auto* band3 = processor.parameters.getParameter ("gEq250");
    band3->addListener (&gestures);
    drag (3, -5.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    // A press between nodes (the nodes are about 60 pixels apart) picks nothing.
    setRaw ("gEq250", 4.0f);
    const auto a = view.node (3), b = view.node (4);
    const juce::Point<float> between{ (a.x + b.x) / 2.0f, view.levelToY (0.0) + 30.0f };
    view.mouseDown (mouseAt (between, between));
    view.mouseDrag (mouseAt (between.translated (0.0f, -20.0f), between));
    EXPECT_EQ (view.draggedBand(), -1);
    view.mouseDoubleClick (mouseAt (between, between, 2));
    EXPECT_NEAR (raw ("gEq250"), 4.0f, 1.0e-3);

    // A double-click on the node resets its band, as one gesture.
    view.mouseDoubleClick (mouseAt (view.node (3), view.node (3), 2));
    EXPECT_NEAR (raw ("gEq250"), 0.0f, 1.0e-6);
    EXPECT_EQ (gestures.begins, gestures.ends);

    view.setEnabled (false);
    setRaw ("gEq250", 4.0f);
    EXPECT_NEAR (drag (3, -10.0f), 4.0f, 1.0e-3);
    view.mouseDoubleClick (mouseAt (view.node (3), view.node (3), 2));
    EXPECT_NEAR (raw ("gEq250"), 4.0f, 1.0e-3);
    band3->removeListener (&gestures);
}

// A view too small to have a plot height has no drag scale: no NaN reaches the parameter, and
// the rate falls back to 48 kHz when the source gives none.
TEST_F (OutputEqViewTest, EmptyPlotAndMissingRate)
{
    view.setSize (720, 30);
    ASSERT_EQ (view.plotArea().getHeight(), 0.0f);
    setRaw ("gEq1000", 3.0f);
    const float after = drag (5, -12.0f);
    EXPECT_TRUE (std::isfinite (after));
    EXPECT_NEAR (after, 3.0f, 1.0e-3);

    for (const double bad : { 0.0, -44100.0, std::nan ("") })
    {
        rate = bad;
        EXPECT_EQ (view.currentSampleRate(), 48000.0);
    }
    OutputEQView noSource (processor.parameters, {});
    EXPECT_EQ (noSource.currentSampleRate(), 48000.0);
}

// The painted curve runs through the combined response between the nodes as well.
TEST_F (OutputEqViewTest, PaintedCurveFollowsTheResponse)
{
    view.setSize (720, 200); // a taller plot, so a pixel is a small fraction of a decibel
    const float gains[] = { 6, -4, 2, 0, -6, 5, 1, -3, 4, -2 };
    for (size_t b = 0; b < 10; ++b)
        setRaw (fpAudio::graphicEQ::ids[b], gains[b]);
    setRaw ("eq2200", 3.0f);
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
    }
    const auto plot = view.plotArea();
    for (int b = 0; b + 1 < fpAudio::graphicEQ::numBands; ++b)
    {
        const double f =
            std::sqrt (OutputEQView::frequencies[(size_t) b] * OutputEQView::frequencies[(size_t) b + 1]);
        const int x = (int) std::lround (view.frequencyToX (f));
        const float expected =
            view.levelToY (OutputEQView::graphicResponse (view.gains(), f, rate, view.legacyGains()));
        // The curve's stroke: the brightest mint pixel of the column.
        int brightest = -1, best = -1;
        for (int y = (int) plot.getY(); y < (int) plot.getBottom(); ++y)
            if (const int green = image.getPixelAt (x, y).getGreen(); green > best)
            {
                best = green;
                brightest = y;
            }
        EXPECT_GT (best, 150) << "band " << b;
        EXPECT_NEAR ((float) brightest + 0.5f, expected, 1.5f) << "between bands " << b << " and " << b + 1;
    }
}
