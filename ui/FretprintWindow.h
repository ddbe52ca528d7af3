#pragma once

#include "ui/Editor.h"

#include <juce_audio_processors/juce_audio_processors.h>

class FretprintProcessor;

// The editor the processor hands to its host. It owns the real interface (FretprintEditor),
// which always keeps its design size, and shows it through a uniform scale: fitted to the
// display at construction, resizable by the user at the fixed aspect ratio within 0.6 to 1.5
// of the design, and re-fitted once a second when the display's usable area has changed enough
// to move the fitted scale by more than 0.015. Message thread only.
class FretprintWindow : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    static constexpr int designWidth = FretprintEditor::designWidth;
    static constexpr double aspectRatio = 1660.0 / 1040.0;
    static constexpr int minimumWidth = 996, minimumHeight = 624;
    static constexpr int maximumWidth = 2490, maximumHeight = 1560;
    static constexpr float minimumFitScale = 0.6f, maximumFitScale = 0.94f;
    static constexpr float noDisplayScale = 0.7f;
    static constexpr float refitThreshold = 0.015f;

    explicit FretprintWindow (FretprintProcessor& processor);
    ~FretprintWindow() override;

    // The display-fitted scale: the display holding the window (or the primary one), its user
    // area less 40 x 64 pixels, clamped to 0.6 .. 0.94; 0.7 with no display.
    float desiredScale() const;

    // The fit for a display's user area and a design height (the pure part of desiredScale).
    static float fitScale (juce::Rectangle<int> userArea, int designHeight) noexcept;

    // The window size for a scale: each side of the design times the scale, rounded.
    static juce::Point<int> fittedSize (float scale, int designHeight) noexcept;

    // Whether a newly fitted scale differs enough from the stored one to re-fit.
    static bool needsRefit (float storedScale, float desired) noexcept;

    // Fits the window to its display again, as at construction. The shell calls it once the
    // native window exists: changing the frame keeps the outer size and so resizes the editor.
    void refit() { fit(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The last scale chosen by fitting (not by the user's dragging).
    float fittedScale() const noexcept { return scale; }
    const FretprintEditor& content() const noexcept { return editor; }
    FretprintEditor& content() noexcept { return editor; }

private:
    void timerCallback() override;
    void fit();

    FretprintEditor editor;
    float scale = 0.0f;
    int designHeight = FretprintEditor::designHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FretprintWindow)
};
