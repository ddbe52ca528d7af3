/*
 * Checks the looper card in three steps: the reading computed from plain numbers, that reading
 * carried into real buttons and pixels, and the geometry of the button row. The static display()
 * turns state, length, position and sample rate into texts, colours, a bar fill and button flags,
 * so a table can cover it without a processor. The processor test calls refresh() after each
 * change of the looper's fields, before it looks at the card.
 */
#include "ui/cards/LooperCard.h"

#include "CardTestKit.h"
#include "processor/Processor.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Looper = FretprintEditor::LooperCard;
using P = FretprintProcessor;
constexpr double rate = 48000.0;
// 60 s at 48 kHz, 2,880,000 samples. The processor test asserts that a prepared processor reports
// this same length.
constexpr int capacity = 48000 * 60;
constexpr int width = 480; // the bar's track is 440 pixels
} // namespace

TEST (LooperCard, DisplayForEachState)
{
    const juce::String idleHint = "Press Record, play your part, press again to close the loop.";
    const juce::String recordHint = "The loop length is set when you close it (max 60 s).";
    const juce::String loopHint = "Overdub layers on top. Stop keeps the loop; Clear erases it.";
    const struct
    {
        const char* what;
        // While recording, the seconds come from position, as length is still 0; otherwise from
        // length: 240000 / 48000 gives 5.0 s whatever the position.
        int state, length, position;
        double rate;
        const char *name, *seconds;
        // Pixels of the 440 pixel track, held between 12 and 440. Recording measures against
        // capacity: 96000 / 2880000 of 440 is 14.67. Playing and overdubbing measure against the
        // loop: 60000 / 240000 of 440 is 110. Stopped ignores the position, and a missing rate or
        // loop gives the minimum.
        float fill;
        juce::Colour colour;
        const juce::String& hint;
        const char* recordText;
        juce::Colour recordOnColour;
        bool recordOn, playOn, playEnabled, stopEnabled, clearEnabled;
    } cases[] = {
        { "empty", P::looperIdle, 0, 0, rate, "EMPTY", "0.0 s", 12.0f, palette::muted, idleHint, "Record",
          palette::red, false, false, false, false, false },
        { "recording 2 s", P::looperRecording, 0, 96000, rate, "RECORDING", "2.0 s", 440.0f * 2.0f / 60.0f,
          palette::red, recordHint, "Close loop", palette::red, true, false, true, true, true },
        { "recording half full", P::looperRecording, 0, capacity / 2, rate, "RECORDING", "30.0 s", 220.0f,
          palette::red, recordHint, "Close loop", palette::red, true, false, true, true, true },
        { "recording, no rate", P::looperRecording, 0, 96000, 0.0, "RECORDING", "0.0 s", 12.0f, palette::red,
          recordHint, "Close loop", palette::red, true, false, true, true, true },
        { "playing half way", P::looperPlaying, 96000, 48000, rate, "PLAYING", "2.0 s", 220.0f,
          palette::accent, loopHint, "Overdub", palette::red, false, true, true, true, true },
        { "playing, no loop", P::looperPlaying, 0, 0, rate, "PLAYING", "0.0 s", 12.0f, palette::accent,
          loopHint, "Overdub", palette::red, false, true, true, true, true },
        { "playing, position past the loop", P::looperPlaying, 1000, 5000, rate, "PLAYING", "0.0 s", 440.0f,
          palette::accent, loopHint, "Overdub", palette::red, false, true, true, true, true },
        { "overdubbing a quarter in", P::looperOverdubbing, 240000, 60000, rate, "OVERDUBBING", "5.0 s",
          110.0f, palette::amber, loopHint, "End overdub", palette::amber, true, false, true, true, true },
        { "stopped", P::looperStopped, 240000, 60000, rate, "STOPPED", "5.0 s", 12.0f, palette::muted,
          loopHint, "Overdub", palette::red, false, false, true, false, true },
        { "playing at 44.1 kHz", P::looperPlaying, 44100 * 3 + 4410, 0, 44100.0, "PLAYING", "3.1 s", 12.0f,
          palette::accent, loopHint, "Overdub", palette::red, false, true, true, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto d = Looper::display (c.state, c.length, c.position, c.rate, capacity, width);
        EXPECT_EQ (d.stateName, c.name);
        EXPECT_EQ (d.seconds, c.seconds);
        EXPECT_NEAR (d.barFill, c.fill, 1.0e-3f);
        EXPECT_EQ (d.colour, c.colour);
        EXPECT_EQ (d.hint, c.hint);
        EXPECT_EQ (d.recordText, c.recordText);
        EXPECT_EQ (d.recordOn, c.recordOn);
        EXPECT_EQ (d.recordOnColour, c.recordOnColour);
        EXPECT_EQ (d.playOn, c.playOn);
        EXPECT_EQ (d.playEnabled, c.playEnabled);
        EXPECT_EQ (d.stopEnabled, c.stopEnabled);
        EXPECT_EQ (d.clearEnabled, c.clearEnabled);
    }
}

// On a real processor: refresh() follows the looper's atomics into the buttons, and the bar's
// fill is painted to the width the reading gives.
TEST (LooperCard, RefreshAndPaintOnAProcessor)
{
    P processor;
    Looper card;
    card.setSize (width, 300);
    card.refresh(); // no processor yet: reads as empty
    EXPECT_EQ (card.recordButton.getButtonText(), "Record");
    EXPECT_FALSE (card.clearButton.isEnabled());

    card.processor = &processor;
    card.refresh(); // never prepared: no rate from a device, no looper buffer
    EXPECT_EQ (
        Looper::display (0, 0, 0, processor.preparedSampleRate(), processor.looperBufferLength(), width)
            .seconds,
        "0.0 s");

    processor.prepareToPlay (rate, 512);
    ASSERT_EQ (processor.looperBufferLength(), capacity);

    // No audio block is processed here, so the position cannot advance before refresh() reads it.
    // 48000 in a loop of 96000 fills half the track, 220 pixels.
    processor.looperState = P::looperPlaying;
    processor.looperLength = 96000;
    processor.looperPosition = 48000;
    card.refresh();
    EXPECT_EQ (card.recordButton.getButtonText(), "Overdub");
    EXPECT_FALSE (card.recordButton.getToggleState());
    EXPECT_TRUE (card.playButton.getToggleState());
    EXPECT_TRUE (card.stopButton.isEnabled());

    const auto image = cardTest::render (card);
    const auto expectNear = [] (juce::Colour a, juce::Colour b, const char* where)
    {
        EXPECT_NEAR (a.getRed(), b.getRed(), 4) << where << " " << a.toDisplayString (true);
        EXPECT_NEAR (a.getGreen(), b.getGreen(), 4) << where << " " << a.toDisplayString (true);
        EXPECT_NEAR (a.getBlue(), b.getBlue(), 4) << where << " " << a.toDisplayString (true);
    };
    // The track starts at x = 20, so the fill ends at 240. The samples at 220 and 260 lie 20
    // pixels to either side, clear of the edge's smoothing.
    expectNear (image.getPixelAt (20 + 200, 110), palette::accent, "inside the fill");
    expectNear (image.getPixelAt (20 + 240, 110), palette::line, "past the fill");

    // The on colour has to change along with the toggle, since the same button is red while
    // recording.
    processor.looperState = P::looperOverdubbing;
    card.refresh();
    EXPECT_EQ (card.recordButton.getButtonText(), "End overdub");
    EXPECT_TRUE (card.recordButton.getToggleState());
    EXPECT_EQ (card.recordButton.findColour (juce::TextButton::buttonOnColourId), palette::amber);
    EXPECT_FALSE (card.playButton.getToggleState());

    processor.looperState = P::looperStopped;
    card.refresh();
    EXPECT_FALSE (card.stopButton.isEnabled());
    EXPECT_TRUE (card.playButton.isEnabled());
}

TEST (LooperCard, ButtonRow)
{
    Looper card;
    const struct
    {
        // b is the button width: (w - 70) / 4 in whole pixels, 70 being two margins of 20 and
        // three gaps of 10. 480 gives 102.5, cut to 102; 74 gives 1; 60 would go negative and is
        // held at 0.
        int w, h, b;
    } cases[] = { { 480, 300, 102 }, { 481, 300, 102 }, { 70, 300, 0 }, { 60, 200, 0 }, { 74, 120, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.w << " x " << c.h);
        card.setSize (c.w, c.h);
        // The row is 44 pixels high and ends 22 above the bottom. Buttons start b + 10 apart, at
        // 20, 132, 244 and 356 for a width of 480; pixels lost in rounding stay at the right.
        const int y = c.h - 66;
        EXPECT_EQ (card.recordButton.getBounds(), juce::Rectangle<int> (20, y, c.b, 44));
        EXPECT_EQ (card.playButton.getBounds(), juce::Rectangle<int> (c.b + 30, y, c.b, 44));
        EXPECT_EQ (card.stopButton.getBounds(), juce::Rectangle<int> (2 * c.b + 40, y, c.b, 44));
        EXPECT_EQ (card.clearButton.getBounds(), juce::Rectangle<int> (3 * c.b + 50, y, c.b, 44));
    }
}
