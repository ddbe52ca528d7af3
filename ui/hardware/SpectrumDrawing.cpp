/*
 * Maps frequencies and dB values to positions in a plot area and draws the match graph from them.
 * The graph has two faces: the applied correction curve, or the spectra while a capture runs or no
 * match is applied. Curves, grid lines and labels share the same mapping functions, so a change to
 * a mapping moves them together. The spectra are drawn relative to their own peaks, whereas the
 * correction has a fixed scale of 12 dB either way.
 */
#include "ui/hardware/SpectrumDrawing.h"

#include "ui/Palette.h"
#include "ui/hardware/DrawingText.h"

#include <algorithm>
#include <cmath>

namespace hardware
{
namespace
{
struct FrequencyLabel
{
    double frequency;
    const char* text;
};

constexpr FrequencyLabel frequencyLabels[] = { { 40.0, "40" },    { 100.0, "100" }, { 250.0, "250" },
                                               { 630.0, "630" },  { 1000.0, "1K" }, { 4000.0, "4K" },
                                               { 10000.0, "10K" } };

float peakOf (const fpAudio::Spectrum& spectrum) noexcept
{
    // The start value marks "nothing found": a spectrum without a finite band gives a peak of 0,
    // so the scale stays finite.
    float peak = -1.0e30f;
    for (float v : spectrum)
        if (std::isfinite (v))
            peak = std::max (peak, v);
    return peak > -1.0e30f ? peak : 0.0f;
}

// The spectrum as a line through its 128 bands, normalised to its own peak.
juce::Path spectrumLine (juce::Rectangle<float> area, const fpAudio::Spectrum& spectrum)
{
    // Each spectrum is measured against its own peak, so two curves compare in shape and not in
    // loudness.
    const float peak = peakOf (spectrum);
    juce::Path path;
    for (int i = 0; i < fpAudio::numBands; ++i)
    {
        const juce::Point<float> p{ frequencyX (area, fpAudio::bandFrequency (i)),
                                    liveSpectrumY (area, spectrum[(size_t) i], peak) };
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    return path;
}

// Fills a path with a vertical gradient over `area` as two-pixel rows of solid colour: the
// same picture as a gradient fill (the alpha steps by about one level per row) at a fraction of
// its cost, which matters because the live spectrum repaints at the poll rate.
void fillVerticalGradient (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> area,
                           juce::Colour top, juce::Colour bottom)
{
    // Restores the clip region on return; otherwise later drawing would stay confined to the path.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (path);
    const auto rows = area.getSmallestIntegerContainer();
    // At least 1, so that a flat area does not divide by zero below.
    const float height = std::max (1.0f, area.getHeight());
    for (int y = rows.getY(); y < rows.getBottom(); y += 2)
    {
        // The colour is taken at the middle of the two-pixel row, hence y + 1. For an area from
        // 100 to 300 the first row mixes in 1/200 of the bottom colour and the last, at y = 298,
        // 199/200.
        g.setColour (top.interpolatedWith (
            bottom, juce::jlimit (0.0f, 1.0f, ((float) y + 1.0f - area.getY()) / height)));
        g.fillRect (rows.getX(), y, rows.getWidth(), 2);
    }
}

// The caller must pass at least displayCurvePoints values; only a pointer arrives, so the length
// cannot be checked here.
juce::Path correctionLine (juce::Rectangle<float> area, const float* curve)
{
    juce::Path path;
    for (int i = 0; i < displayCurvePoints; ++i)
    {
        const juce::Point<float> p{ frequencyX (area, fpAudio::bandFrequency (i)),
                                    correctionY (area, curve[i]) };
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    return path;
}
} // namespace

float frequencyX (juce::Rectangle<float> area, double frequency) noexcept
{
    // The logarithm needs a positive argument; zero, negative and NaN frequencies land on the left
    // edge.
    const double f = frequency > 0.0 ? frequency : 40.0;
    // The 300 is 12000 / 40, so equal frequency ratios take equal widths. 1 kHz gives log 25 / log
    // 300 = 0.564 of the width. The result is not clamped: frequencies outside 40 Hz to 12 kHz
    // fall outside the area.
    return area.getX() + area.getWidth() * (float) (std::log (f / 40.0) / std::log (300.0));
}

float liveSpectrumY (juce::Rectangle<float> area, float value, float peak) noexcept
{
    // The range is 63 dB, from 60 below the peak to 3 above it. The peak itself gives 60 / 63 =
    // 0.952 of the height, and 30 dB below it 0.476. A value that is not finite is drawn on the
    // bottom edge.
    const float level = std::isfinite (value) ? (value - peak + 60.0f) / 63.0f : 0.0f;
    return area.getBottom() - area.getHeight() * juce::jlimit (0.0f, 1.0f, level);
}

float correctionY (juce::Rectangle<float> area, float db) noexcept
{
    // A gain that is not finite counts as no correction. Of the 24 dB across the height, +6 dB
    // moves the point a quarter of the height above the centre.
    const float d = std::isfinite (db) ? juce::jlimit (-12.0f, 12.0f, db) : 0.0f;
    return area.getCentreY() - area.getHeight() * d / 24.0f;
}

void drawFrequencyLabels (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (palette::muted);
    g.setFont (sansFont (10.0f));
    for (const auto& label : frequencyLabels)
    {
        const float x = frequencyX (area, label.frequency);
        g.drawText (label.text, juce::Rectangle<float> (x - 24.0f, area.getBottom() + 4.0f, 48.0f, 14.0f),
                    juce::Justification::centred, false);
    }
}

void drawLiveSpectrum (juce::Graphics& g, juce::Rectangle<float> area, const MatchGraphView& view)
{
    const float right = area.getRight(), top = area.getY();

    g.setFont (sansFont (11.0f));
    g.setColour (palette::muted);
    // With a peak of 0 the labels read as dB below a curve's own peak, which matches how the
    // spectra are normalised.
    for (const float db : { 0.0f, -30.0f, -60.0f })
    {
        const float y = liveSpectrumY (area, db, 0.0f);
        g.drawText (juce::String ((int) db),
                    juce::Rectangle<float> (area.getX() - 40.0f, y - 8.0f, 32.0f, 16.0f),
                    juce::Justification::centred, false);
    }

    g.setColour (palette::line);
    for (const auto& label : frequencyLabels)
    {
        const float x = frequencyX (area, label.frequency);
        g.drawVerticalLine ((int) std::lround (x), top, area.getBottom());
    }
    drawFrequencyLabels (g, area);

    // Stroked before the live spectrum, whose translucent fill then lets it show through.
    if (view.referenceValid)
    {
        g.setColour (palette::violet.withAlpha (0.55f));
        g.strokePath (spectrumLine (area, view.reference), juce::PathStrokeType (1.4f));
    }

    if (view.capturing)
    {
        const auto line = spectrumLine (area, view.live);
        // The outline is copied before it is closed, so that the stroke below follows the spectrum
        // and not the sides and bottom of the fill.
        juce::Path fill (line);
        fill.lineTo (area.getRight(), area.getBottom());
        fill.lineTo (frequencyX (area, fpAudio::bandFrequency (0)), area.getBottom());
        fill.closeSubPath();
        fillVerticalGradient (g, fill, area, palette::accent.withAlpha (0.55f),
                              palette::accent.withAlpha (0.08f));
        g.setColour (palette::text);
        g.strokePath (line, juce::PathStrokeType (1.4f));

        // Above the plot, where no grid line runs (the line for 4 kHz and 10 kHz would cross them).
        drawCaption (g, "YOUR GUITAR", { right - 210.0f, top - 24.0f, 110.0f, 18.0f }, 11.0f, true,
                     palette::accent, juce::Justification::centredRight);
        drawCaption (g, "SONG", { right - 100.0f, top - 24.0f, 100.0f, 18.0f }, 11.0f, true, palette::violet,
                     juce::Justification::centredRight);
    }
    else
    {
        drawCaption (g, "TARGET", { right - 100.0f, top - 24.0f, 100.0f, 18.0f }, 11.0f, true,
                     palette::violet, juce::Justification::centredRight);
    }
}

void drawEqCurve (juce::Graphics& g, juce::Rectangle<float> area, const MatchGraphView& view)
{
    // A running capture takes precedence over an applied match, so the player sees the live signal
    // while learning again.
    if (view.capturing || !view.matchApplied)
    {
        drawLiveSpectrum (g, area, view);
        return;
    }

    const float left = area.getX(), right = area.getRight(), top = area.getY();
    struct GridLine
    {
        float db;
        const char* label;
    };
    for (const GridLine grid : { GridLine{ 12.0f, "+12" }, GridLine{ 0.0f, "0" }, GridLine{ -12.0f, "-12" } })
    {
        const float y = correctionY (area, grid.db);
        g.setColour (grid.db == 0.0f ? palette::muted.withAlpha (0.4f) : palette::line);
        g.drawHorizontalLine ((int) std::lround (y), left, right);
        g.setColour (palette::muted);
        g.setFont (sansFont (10.0f));
        g.drawText (grid.label, juce::Rectangle<float> (left - 38.0f, y - 7.0f, 30.0f, 14.0f),
                    juce::Justification::centredRight, false);
    }
    drawFrequencyLabels (g, area);

    const juce::PathStrokeType wide (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const auto first = correctionLine (area, view.curves.data());
    g.setColour (palette::accent);
    // The same path is stroked twice: a wide accent line, then a thin light core on top of it.
    g.strokePath (first, wide);
    g.setColour (palette::text);
    g.strokePath (first,
                  juce::PathStrokeType (0.9f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (view.stereoUnlinked)
    {
        g.setColour (palette::violet);
        g.strokePath (
            correctionLine (area, view.curves.data() + displayCurvePoints),
            juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        drawCaption (g, "LEFT", { right - 150.0f, top - 24.0f, 70.0f, 18.0f }, 12.0f, false, palette::accent,
                     juce::Justification::centredRight);
        drawCaption (g, "RIGHT", { right - 70.0f, top - 24.0f, 70.0f, 18.0f }, 12.0f, false, palette::violet,
                     juce::Justification::centredRight);
    }
}
} // namespace hardware
