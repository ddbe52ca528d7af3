#pragma once

#include "engine/core/FixedEq.h"
#include "ui/Palette.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The output EQ view's colours, all the palette's.
namespace outputEQColours
{
inline const juce::Colour& backgroundColour = palette::panel;
inline const juce::Colour& gridColour = palette::line;
inline const juce::Colour& labelColour = palette::muted;
inline const juce::Colour& curveColour = palette::accent;
inline const juce::Colour& nodeFill = palette::background;
} // namespace outputEQColours

// The combined response of the output equalisers (the five-band post EQ and the ten-band graphic
// EQ), computed from the engine's own band designs, with one node per graphic band that drags
// vertically to change its gain. Reads and writes parameters only through the tree. Message
// thread.
class OutputEQView : public juce::Component, public juce::SettableTooltipClient
{
public:
    using GraphicGains = std::array<float, fpAudio::graphicEQ::numBands>;
    using PostGains = std::array<float, fpAudio::postEQ::numBands>;

    static constexpr std::array<double, fpAudio::graphicEQ::numBands> frequencies =
        fpAudio::graphicEQ::frequencies;
    static constexpr double fallbackSampleRate = 48000.0;
    static constexpr float pickRadius = 22.0f;

    // `sampleRate` may be empty; an absent source or a rate of 0 or less gives 48000 Hz.
    OutputEQView (juce::AudioProcessorValueTreeState& tree, std::function<double()> sampleRate);
    ~OutputEQView() override;

    GraphicGains gains() const;    // "gEq31".."gEq16000" in dB
    PostGains legacyGains() const; // "eq90".."eq6500" in dB
    double currentSampleRate() const;

    // The post EQ's response in dB at a frequency: at least -100.
    static double response (const PostGains& post, double frequency, double sampleRate);
    // The combined response of both EQs in dB at a frequency: at least -100.
    static double graphicResponse (const GraphicGains& graphic, double frequency, double sampleRate,
                                   const PostGains& post);

    // The plot area in local coordinates: 44 pixels of labels on the left, 24 on the right,
    // 10 on top and 26 below; never negative.
    juce::Rectangle<float> plotArea() const;
    float frequencyToX (double frequency) const;
    float levelToY (double db) const; // +-18 dB over the plot height, clamped to its edges
    double yToLevel (float y) const;  // the inverse of levelToY within +-18 dB (0 for an empty plot)

    // A node's position: x at its band's frequency, y at the combined response there.
    juce::Point<float> node (int band) const;
    // The band currently dragged, -1 when none.
    int draggedBand() const noexcept { return dragBand; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    juce::RangedAudioParameter* bandParameter (int band) const;
    void endGesture();
    void setBandGain (int band, float db);

    juce::AudioProcessorValueTreeState& parameters;
    std::function<double()> sampleRateSource;
    int dragBand = -1;
    float pressY = 0.0f;
    float pressGain = 0.0f;
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputEQView)
};
