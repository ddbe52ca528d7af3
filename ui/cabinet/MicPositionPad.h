#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace fpAudio
{
// The placement pad of the two cabinet microphones. The upper part shows the cabinet picture
// with both microphones over it (a drag moves one relative to where it was pressed); the strip at
// the bottom maps position (left to right) and distance (top to bottom) directly.
class MicPositionPad : public juce::Component, public juce::SettableTooltipClient
{
public:
    enum class Layout
    {
        speakerView,
        strip
    };

    explicit MicPositionPad (juce::AudioProcessorValueTreeState& tree);
    ~MicPositionPad() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // The raw value of "mic" + "A"/"B" + control, e.g. value (1, "Distance").
    float value (int mic, const char* control) const;
    // Sets the dragged microphone's parameter, clamped to 0..1, notifying the host.
    void set (const char* control, float newValue);

    // The picture of the selected cabinet (set by the editor's poll); may be invalid.
    void setCabinetPicture (const juce::Image& picture);

    // Geometry for a pad of size w x h: each microphone's point in either layout, and which
    // layout a press at p falls in.
    static juce::Point<float> speakerPoint (int mic, float position, float distance, int w, int h) noexcept;
    static juce::Point<float> stripPoint (float position, float distance, int w, int h) noexcept;
    static Layout layoutAt (juce::Point<float> p, int w, int h) noexcept;

    int draggedMic() const noexcept { return dragMic; }

private:
    juce::AudioProcessorValueTreeState& parameters;
    juce::Image cabinetPicture;
    int dragMic = -1; // -1 none, 0 A, 1 B
    Layout dragLayout = Layout::speakerView;
    juce::Point<float> pressPoint;
    float startPosition = 0.0f, startDistance = 0.0f;

    juce::RangedAudioParameter* parameter (int mic, const char* control) const;
    void applyDrag (juce::Point<float> p);
    bool microphoneLive (int mic) const;
};
} // namespace fpAudio
