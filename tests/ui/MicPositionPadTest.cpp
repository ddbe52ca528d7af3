#include "ui/cabinet/MicPositionPad.h"

#include "CardTestKit.h"
#include "processor/Processor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Pad = fpAudio::MicPositionPad;

// Counts change gestures on the microphones' position and distance parameters.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    int begun = 0, ended = 0;
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }
};

struct PadBench
{
    FretprintProcessor processor;
    Pad pad{ processor.parameters };
    GestureCounter gestures;

    explicit PadBench (int w = 548, int h = 300)
    {
        pad.setSize (w, h);
        for (const char* id : { "micAPosition", "micADistance", "micBPosition", "micBDistance" })
            processor.parameters.getParameter (id)->addListener (&gestures);
    }
    ~PadBench()
    {
        for (const char* id : { "micAPosition", "micADistance", "micBPosition", "micBDistance" })
            processor.parameters.getParameter (id)->removeListener (&gestures);
    }

    void place (int mic, float position, float distance)
    {
        const juce::String letter = mic == 0 ? "A" : "B";
        for (auto [control, v] :
             { std::pair<const char*, float>{ "Position", position }, { "Distance", distance } })
        {
            auto* p = processor.parameters.getParameter ("mic" + letter + control);
            p->setValueNotifyingHost (p->convertTo0to1 (v));
        }
    }
    juce::Point<float> speaker (int mic) const
    {
        return Pad::speakerPoint (mic, pad.value (mic, "Position"), pad.value (mic, "Distance"),
                                  pad.getWidth(), pad.getHeight());
    }
    juce::Point<float> strip (int mic) const
    {
        return Pad::stripPoint (pad.value (mic, "Position"), pad.value (mic, "Distance"), pad.getWidth(),
                                pad.getHeight());
    }
};
} // namespace

// A drag in the strip from a microphone's dot towards each corner, and past it, ends on that
// corner's extreme values; positions between map linearly.
TEST (MicPositionPad, StripDragsReachTheExtremes)
{
    const struct
    {
        const char* what;
        float x, y; // the end point, relative to the strip: x in widths, y in strip heights (40 px)
        float position, distance;
    } cases[] = {
        { "top left", 0.0f, 0.0f, 0.0f, 0.0f },
        { "top right", 1.0f, 0.0f, 1.0f, 0.0f },
        { "bottom left", 0.0f, 1.0f, 0.0f, 1.0f },
        { "bottom right", 1.0f, 1.0f, 1.0f, 1.0f },
        { "far past the right end", 3.0f, 0.5f, 1.0f, 0.5f },
        { "far above and left", -2.0f, -4.0f, 0.0f, 0.0f },
        { "a quarter across", 0.25f, 0.75f, 0.25f, 0.75f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PadBench bench;
        bench.place (1, 0.3f, 0.5f);
        const int w = bench.pad.getWidth(), h = bench.pad.getHeight();
        const juce::Point<float> end (26.0f + c.x * static_cast<float> (w - 52),
                                      static_cast<float> (h - 68) + 40.0f * c.y);
        cardTest::drag (bench.pad, bench.strip (1), { (bench.strip (1) + end) / 2.0f, end });
        EXPECT_NEAR (bench.pad.value (1, "Position"), c.position, 1.0e-5f);
        EXPECT_NEAR (bench.pad.value (1, "Distance"), c.distance, 1.0e-5f);
        EXPECT_EQ (bench.gestures.begun, 2);
        EXPECT_EQ (bench.gestures.ended, 2);
        EXPECT_EQ (bench.pad.draggedMic(), -1);
    }
}

// In the speaker view a drag moves the pressed microphone by the pointer's travel (0.28 w per
// unit of position, 0.19 (H - 91) per unit of distance); the nearest microphone is taken, and
// a press 47 pixels from both starts nothing.
TEST (MicPositionPad, SpeakerViewDrags)
{
    PadBench bench;
    const float w = 548.0f, view = 300.0f - 91.0f;
    bench.place (0, 0.4f, 0.5f);
    bench.place (1, 0.7f, 0.25f);

    const auto a = bench.speaker (0);
    cardTest::drag (bench.pad, a + juce::Point<float> (3.0f, -2.0f),
                    { a + juce::Point<float> (3.0f + 0.28f * w * 0.2f, -2.0f + 0.19f * view * 0.3f) });
    EXPECT_NEAR (bench.pad.value (0, "Position"), 0.6f, 1.0e-4f);
    EXPECT_NEAR (bench.pad.value (0, "Distance"), 0.8f, 1.0e-4f);
    EXPECT_NEAR (bench.pad.value (1, "Position"), 0.7f, 1.0e-6f) << "B stays";

    const auto b = bench.speaker (1);
    cardTest::drag (bench.pad, b, { b + juce::Point<float> (-5000.0f, 5000.0f) });
    EXPECT_EQ (bench.pad.value (1, "Position"), 0.0f);
    EXPECT_EQ (bench.pad.value (1, "Distance"), 1.0f);
    EXPECT_EQ (bench.gestures.begun, 4);

    // 47 pixels above both microphones (the nearer one is exactly 47 away): nothing happens.
    bench.place (0, 0.5f, 0.5f);
    bench.place (1, 0.5f, 0.5f);
    const auto above = (bench.speaker (0) + bench.speaker (1)) / 2.0f;
    const juce::Point<float> press (above.x - 24.0f, above.y - 47.0f);
    ASSERT_EQ (Pad::layoutAt (press, 548, 300), Pad::Layout::speakerView);
    cardTest::drag (bench.pad, press, { press + juce::Point<float> (60.0f, 60.0f) });
    EXPECT_EQ (bench.gestures.begun, 4) << "no gesture began";
    EXPECT_EQ (bench.pad.value (0, "Position"), 0.5f);
    EXPECT_EQ (bench.pad.value (0, "Distance"), 0.5f);

    // 45 pixels away is within reach: the press takes A and begins its two gestures.
    const juce::Point<float> near (above.x - 24.0f, above.y - 45.0f);
    cardTest::drag (bench.pad, near, {});
    EXPECT_EQ (bench.gestures.begun, 6);
    EXPECT_EQ (bench.gestures.ended, 6);

    // A disabled pad takes no press at all.
    bench.pad.setEnabled (false);
    cardTest::drag (bench.pad, bench.strip (0), { { 5000.0f, 5000.0f } });
    EXPECT_EQ (bench.gestures.begun, 6);
    EXPECT_EQ (bench.pad.value (0, "Position"), 0.5f);
}

// Pads too small for the layout still give finite values within 0..1 for any drag.
TEST (MicPositionPad, SmallPadsNeverGiveNaN)
{
    const struct
    {
        int w, h;
    } sizes[] = { { 52, 91 }, { 40, 60 }, { 1, 1 }, { 548, 92 }, { 0, 0 } };
    for (const auto& s : sizes)
    {
        SCOPED_TRACE (testing::Message() << s.w << " x " << s.h);
        for (const auto& press :
             { juce::Point<float> (26.0f, static_cast<float> (s.h - 60)), PadBench (s.w, s.h).speaker (0) })
        {
            PadBench bench (s.w, s.h);
            cardTest::drag (bench.pad, press,
                            { press + juce::Point<float> (7.0f, 9.0f), { -300.0f, 400.0f } });
            for (int mic = 0; mic < 2; ++mic)
                for (const char* control : { "Position", "Distance" })
                {
                    const float v = bench.pad.value (mic, control);
                    EXPECT_TRUE (std::isfinite (v)) << control;
                    EXPECT_GE (v, 0.0f);
                    EXPECT_LE (v, 1.0f);
                }
        }
    }
}

TEST (MicPositionPad, PressLayout)
{
    const int w = 548, h = 300; // the strip's top e is 232
    const struct
    {
        float x, y;
        Pad::Layout layout;
    } cases[] = {
        { 14.0f, 220.0f, Pad::Layout::strip },        { 13.9f, 250.0f, Pad::Layout::speakerView },
        { 533.9f, 283.9f, Pad::Layout::strip },       { 534.0f, 250.0f, Pad::Layout::speakerView },
        { 300.0f, 219.9f, Pad::Layout::speakerView }, { 300.0f, 284.0f, Pad::Layout::speakerView },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Pad::layoutAt ({ c.x, c.y }, w, h), c.layout) << c.x << ", " << c.y;
}

// Only the paint shows that a disabled pad dims its cabinet picture and its strip dots to 40 %.
TEST (MicPositionPad, DisabledPadDimsPicture)
{
    PadBench bench;
    juce::Image white (juce::Image::ARGB, 100, 40, true);
    white.clear (white.getBounds(), juce::Colours::white);
    bench.pad.setCabinetPicture (white);
    bench.place (0, 0.0f, 0.0f);
    bench.place (1, 1.0f, 1.0f);
    // The picture is fitted into (12, 0, 524, 209): 100 x 40 scales to 522.5 x 209 (about 13 to 535).
    for (bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        bench.pad.setEnabled (enabled);
        const auto image = cardTest::render (bench.pad);
        const auto picture = image.getPixelAt (274, 20);
        EXPECT_NEAR (picture.getAlpha(), enabled ? 255 : 102, 2);
        const auto dot = Pad::stripPoint (0.0f, 0.0f, 548, 300);
        const auto dotPixel = image.getPixelAt (juce::roundToInt (dot.x) + 5, juce::roundToInt (dot.y) + 5);
        // Over the opaque strip: the accent whole, or 40 % of it over the strip's colour.
        const auto strip = juce::Colour (0xffa5b5a9), accent = juce::Colour (0xffedb394);
        const auto expected = enabled ? accent : strip.interpolatedWith (accent, 0.4f);
        EXPECT_NEAR (dotPixel.getRed(), expected.getRed(), 3) << "mic A's strip dot";
        EXPECT_NEAR (dotPixel.getBlue(), expected.getBlue(), 3) << "mic A's strip dot";
    }
}
