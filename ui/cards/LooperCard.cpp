/*
 * Turns one reading of the looper into what the card shows. display() is a pure function from
 * plain numbers to texts, colours, bar width and enabling, and current() feeds it the processor's
 * values and the card's width. refresh() copies the button part of a reading into the buttons and
 * asks for a repaint; paint() then takes a reading of its own for the state name, seconds, bar and
 * hint. The two readings can differ slightly when the looper moves on in between.
 */
#include "ui/cards/LooperCard.h"

#include "processor/Processor.h"
#include "ui/Palette.h"

#include <algorithm>

namespace
{
// Samples as seconds; nothing before a rate is known, so no division by zero shows as "inf s".
double secondsOf (int samples, double sampleRate) noexcept
{
    return sampleRate > 0.0 ? static_cast<double> (samples) / sampleRate : 0.0;
}
} // namespace

FretprintEditor::LooperCard::LooperCard()
{
    // Default card buttons: on, a button is tinted with its on colour (the first button's
    // follows the looper's state in refresh()) under the palette's text.
    for (auto* b : { &recordButton, &playButton, &stopButton, &clearButton })
    {
        b->setLookAndFeel (&buttonLook);
        b->setColour (juce::TextButton::buttonOnColourId, palette::accent);
        addAndMakeVisible (b);
    }
}

FretprintEditor::LooperCard::~LooperCard()
{
    // Detaches the look while it and the buttons are both alive, since JUCE expects that no
    // component still refers to a LookAndFeel when it is destroyed.
    for (auto* b : { &recordButton, &playButton, &stopButton, &clearButton })
        b->setLookAndFeel (nullptr);
}

FretprintEditor::LooperCard::Display FretprintEditor::LooperCard::display (int state, int length,
                                                                           int position, double sampleRate,
                                                                           int capacity, int width)
{
    using P = FretprintProcessor;
    static const char* const names[] = { "EMPTY", "RECORDING", "PLAYING", "OVERDUBBING", "STOPPED" };

    Display d;
    // The clamp keeps the index inside names, so a state of 7 reads as STOPPED. The names must
    // stay in the numeric order of the processor's state constants, because the same number is
    // compared with those constants below.
    const int s = std::clamp (state, 0, 4);
    d.stateName = names[s];
    d.colour = s == P::looperRecording     ? palette::red
               : s == P::looperPlaying     ? palette::accent
               : s == P::looperOverdubbing ? palette::amber
                                           : palette::muted;

    const bool recording = s == P::looperRecording;
    // While recording, the position is the time recorded so far; in every other state the loop's
    // length is shown. For example, 66150 samples at 44100 Hz give "1.5 s".
    const double shown = secondsOf (recording ? position : length, sampleRate);
    d.seconds = juce::String (shown, 1) + " s";

    double f = 0.0;
    // A recording fills the bar against the whole buffer: 15 s into a 60 s buffer gives 0.25. The
    // floor of one second keeps the divisor above zero when the capacity or the rate is 0.
    // Otherwise the bar follows the position within the loop, and it stays at 0 when stopped or
    // when there is no length to divide by.
    if (recording)
        f = shown / std::max (secondsOf (capacity, sampleRate), 1.0);
    else if (s != P::looperStopped && length >= 1)
        f = static_cast<double> (position) / static_cast<double> (length);
    // The atomics are read one by one, so a position may briefly lie past a shrunk loop.
    f = std::clamp (f, 0.0, 1.0);
    // The bar has 20 pixels of margin on each side, so a 340 pixel card at 0.25 fills 75 pixels.
    // The minimum of 12 equals the bar's height, which keeps the rounded end a full circle at the
    // start and also covers cards narrower than the margins.
    d.barFill = std::max (static_cast<float> (width - 40) * static_cast<float> (f), 12.0f);

    d.hint = s == P::looperIdle        ? "Press Record, play your part, press again to close the loop."
             : s == P::looperRecording ? "The loop length is set when you close it (max 60 s)."
                                       : "Overdub layers on top. Stop keeps the loop; Clear erases it.";

    d.recordText = s == P::looperIdle          ? "Record"
                   : s == P::looperRecording   ? "Close loop"
                   : s == P::looperOverdubbing ? "End overdub"
                                               : "Overdub";
    // The button is lit in both states that record; only the colour tells a first take (red) from
    // an overdub (amber).
    d.recordOn = s == P::looperRecording || s == P::looperOverdubbing;
    d.recordOnColour = s == P::looperOverdubbing ? palette::amber : palette::red;
    d.playOn = s == P::looperPlaying;
    d.playEnabled = s != P::looperIdle;
    // Stop needs something running, while Play and Clear are available in every state but the
    // empty one, recording included.
    d.stopEnabled = s != P::looperIdle && s != P::looperStopped;
    d.clearEnabled = s != P::looperIdle;
    return d;
}

FretprintEditor::LooperCard::Display FretprintEditor::LooperCard::current() const
{
    // The zero rate and capacity are valid input: display() then shows an empty looper with "0.0
    // s".
    if (processor == nullptr)
        return display (FretprintProcessor::looperIdle, 0, 0, 0.0, 0, getWidth());
    // The looper buffer is sized and recorded at the rate the processor was prepared at.
    return display (processor->looperState.load(), processor->looperLength.load(),
                    processor->looperPosition.load(), processor->preparedSampleRate(),
                    processor->looperBufferLength(), getWidth());
}

void FretprintEditor::LooperCard::refresh()
{
    const auto d = current();
    recordButton.setButtonText (d.recordText);
    // Sending a notification here would run the button's listeners as if the state had been
    // changed by a user.
    recordButton.setToggleState (d.recordOn, juce::dontSendNotification);
    recordButton.setColour (juce::TextButton::buttonOnColourId, d.recordOnColour);
    playButton.setToggleState (d.playOn, juce::dontSendNotification);
    playButton.setEnabled (d.playEnabled);
    stopButton.setEnabled (d.stopEnabled);
    clearButton.setEnabled (d.clearEnabled);
    repaint();
}

void FretprintEditor::LooperCard::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The 70 pixels are two side margins of 20 and three gaps of 10. A card 470 wide gets buttons
    // of 100 at 20, 130, 240 and 350, ending at 450. Below 70 the width stays at 0 instead of
    // going negative.
    const int b = std::max ((w - 70) / 4, 0);
    recordButton.setBounds (20, h - 66, b, 44);
    playButton.setBounds (b + 30, h - 66, b, 44);
    stopButton.setBounds (2 * b + 40, h - 66, b, 44);
    clearButton.setBounds (3 * b + 50, h - 66, b, 44);
}

void FretprintEditor::LooperCard::paint (juce::Graphics& g)
{
    // The frame fills the card's background, so it has to come before everything else.
    paintFrame (g);

    const int w = getWidth();
    const auto d = current();
    const juce::Rectangle<int> line (20, 50, std::max (w - 40, 0), 34);

    g.setFont (juce::Font (26.0f, juce::Font::bold));
    g.setColour (d.colour);
    g.drawText (d.stateName, line, juce::Justification::centredLeft, false);
    g.setColour (juce::Colours::white);
    g.drawText (d.seconds, line, juce::Justification::centredRight, false);

    const float track = static_cast<float> (std::max (w - 40, 0));
    g.setColour (palette::line);
    g.fillRoundedRectangle (20.0f, 104.0f, track, 12.0f, 6.0f);
    g.setColour (d.colour);
    g.fillRoundedRectangle (20.0f, 104.0f, d.barFill, 12.0f, 6.0f);

    g.setFont (juce::Font (11.0f));
    g.setColour (palette::muted);
    g.drawFittedText (d.hint, juce::Rectangle<int> (20, 126, std::max (w - 40, 0), 32),
                      juce::Justification::centredLeft, 2);
}
