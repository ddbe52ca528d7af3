#pragma once

#include "engine/core/BandGrid.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// The spectrum drawings of the match workspace: the live spectra while a capture runs (or
// before any match) and the applied correction curve once a match is applied.
namespace hardware
{
constexpr int displayCurvePoints = 128;
using DisplayCurves = std::array<float, 2 * displayCurvePoints>; // left or linked, then right

// Everything the match graph shows; plain values copied from the processor and the editor.
struct MatchGraphView
{
    bool capturing = false;      // a learn capture is requested or running
    bool matchApplied = false;   // an EQ Match is applied
    bool stereoUnlinked = false; // output mode "Stereo unlinked"
    bool referenceValid = false;
    fpAudio::Spectrum reference{}; // the song's linked reference spectrum (dB)
    fpAudio::Spectrum live{};      // the player's smoothed live spectrum (dB)
    DisplayCurves curves{};        // the display correction curves (dB)
};

// x of a frequency on every spectrum drawing: 40 Hz at the left edge, 12 kHz at the right.
float frequencyX (juce::Rectangle<float> area, double frequency) noexcept;

// y of a band value on the live spectra: the peak 3/63 below the top, 60 dB below the peak on
// the bottom edge (and everything lower clamped there).
float liveSpectrumY (juce::Rectangle<float> area, float value, float peak) noexcept;

// y of a correction gain on the match graph (+-12 dB over the height), clamped to +-12 dB.
float correctionY (juce::Rectangle<float> area, float db) noexcept;

// The frequency labels ("40" .. "10K") centred in 48-pixel boxes below the graph.
void drawFrequencyLabels (juce::Graphics& g, juce::Rectangle<float> area);

// The live spectra on the graph area.
void drawLiveSpectrum (juce::Graphics& g, juce::Rectangle<float> area, const MatchGraphView& view);

// The match graph: the applied correction, or the live spectra while capturing or unmatched.
void drawEqCurve (juce::Graphics& g, juce::Rectangle<float> area, const MatchGraphView& view);
} // namespace hardware
