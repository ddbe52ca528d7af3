/*
 * Draws the joint response curve of two equaliser stages and turns vertical drags on its nodes
 * into gain changes. Gains are read from the parameter tree on each paint or hit test, designed
 * into peaking filters, multiplied as magnitudes and mapped from dB to pixels, so the curve
 * follows the parameters without a cached copy. A press picks a node and opens a host change
 * gesture, drags write gains relative to that press, and the release closes it. The dragged band,
 * the pressed position and gain and the open-gesture flag carry that state between the mouse
 * handlers.
 */
#include "ui/eq/OutputEQView.h"

#include "engine/core/Biquad.h"

#include <cmath>

namespace
{
using namespace outputEQColours;

// Stands in for the minus infinity that the logarithm of a zero magnitude would give, and marks a
// silent post EQ in combinedDb.
constexpr double floorDb = -100.0;

using PostBands = std::array<fpAudio::Biquad, fpAudio::postEQ::numBands>;
using GraphicBands = std::array<fpAudio::Biquad, fpAudio::graphicEQ::numBands>;

// One row of peaking bands designed as the engine's output stage designs them.
template <size_t N>
std::array<fpAudio::Biquad, N> designRow (const std::array<float, N>& gains,
                                          const std::array<double, N>& centres, double q, double sampleRate)
{
    std::array<fpAudio::Biquad, N> row;
    for (size_t b = 0; b < N; ++b)
        row[b].peak (sampleRate, fpAudio::fixedBandFrequency (centres[b], sampleRate), q, gains[b]);
    return row;
}

// Filters in series multiply their magnitudes, which equals adding their dB: two bands that each
// double the level give 2 * 2 = 4, about 12 dB.
template <size_t N>
double rowMagnitude (const std::array<fpAudio::Biquad, N>& row, double frequency, double sampleRate)
{
    double product = 1.0;
    for (const auto& band : row)
        product *= band.magnitude (frequency, sampleRate);
    return product;
}

double toDb (double product)
{
    // The negated comparison also catches NaN, which a plain product <= 0.0 would let through to
    // the logarithm.
    if (!(product > 0.0) || !std::isfinite (product))
        return floorDb;
    // A product of 2 gives about 6 dB; 0.000001 would give -120 and is raised to -100.
    return std::max (floorDb, 20.0 * std::log10 (product));
}

// The current raw values of a row of gain parameters (0 for an id the tree does not hold).
template <size_t N>
std::array<float, N> readGains (juce::AudioProcessorValueTreeState& tree,
                                const std::array<const char*, N>& ids)
{
    // Zero-initialised, so that a missing parameter counts as a flat band.
    std::array<float, N> result{};
    for (size_t b = 0; b < N; ++b)
        if (auto* value = tree.getRawParameterValue (ids[b]))
            result[b] = value->load();
    return result;
}

juce::String frequencyLabel (double f)
{
    // The casts drop fractions: 2000 becomes "2k" and 500 stays "500", while 1500 would read "1k".
    // The grid frequencies in paint lose nothing by this.
    return f >= 1000.0 ? juce::String ((int) (f / 1000.0)) + "k" : juce::String ((int) f);
}
} // namespace

OutputEQView::OutputEQView (juce::AudioProcessorValueTreeState& tree, std::function<double()> sampleRate)
    : parameters (tree)
    , sampleRateSource (std::move (sampleRate))
{
    setTitle ("Output EQ frequency response");
    setTooltip (
        "Drag a node vertically to change gain. Double-click a node to reset its band. Frequencies and "
        "bandwidth stay fixed.");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

OutputEQView::~OutputEQView()
{
    // Going away in the middle of a drag must still end the gesture, or the host would keep
    // waiting for its end.
    endGesture();
}

OutputEQView::GraphicGains OutputEQView::gains() const
{
    // The order of the ids decides the band index, and the same index picks the centre frequency
    // in designRow and the node in the mouse handlers, so these arrays must stay in step.
    return readGains (parameters, fpAudio::graphicEQ::ids);
}

OutputEQView::PostGains OutputEQView::legacyGains() const
{
    return readGains (parameters, fpAudio::postEQ::ids);
}

double OutputEQView::currentSampleRate() const
{
    // Calling an empty std::function throws, so it is tested first. NaN fails the comparison below
    // and infinity fails isfinite, so both end in the fallback rate.
    const double rate = sampleRateSource ? sampleRateSource() : 0.0;
    return rate > 0.0 && std::isfinite (rate) ? rate : fallbackSampleRate;
}

namespace
{
double postDb (const PostBands& post, double frequency, double sampleRate)
{
    return toDb (rowMagnitude (post, frequency, sampleRate));
}

double combinedDb (const PostBands& post, const GraphicBands& graphic, double frequency, double sampleRate)
{
    const double postLevel = postDb (post, frequency, sampleRate);
    // A post level at the floor becomes a true zero, so no graphic boost can lift it. Converted
    // like other levels, -100 dB with a 12 dB boost would show as -88.
    const double postGain = postLevel <= floorDb ? 0.0 : std::pow (10.0, postLevel / 20.0);
    return toDb (postGain * rowMagnitude (graphic, frequency, sampleRate));
}

PostBands designPost (const OutputEQView::PostGains& gains, double sampleRate)
{
    return designRow (gains, fpAudio::postEQ::frequencies, fpAudio::postEQ::q, sampleRate);
}

GraphicBands designGraphic (const OutputEQView::GraphicGains& gains, double sampleRate)
{
    return designRow (gains, fpAudio::graphicEQ::frequencies, fpAudio::graphicEQ::q, sampleRate);
}
} // namespace

double OutputEQView::response (const PostGains& post, double frequency, double sampleRate)
{
    // Designs the whole row for a single frequency; code that needs many points should design once
    // and call postDb or combinedDb, as paint does.
    return postDb (designPost (post, sampleRate), frequency, sampleRate);
}

double OutputEQView::graphicResponse (const GraphicGains& graphic, double frequency, double sampleRate,
                                      const PostGains& post)
{
    return combinedDb (designPost (post, sampleRate), designGraphic (graphic, sampleRate), frequency,
                       sampleRate);
}

juce::Rectangle<float> OutputEQView::plotArea() const
{
    const auto bounds = getLocalBounds().toFloat();
    return { bounds.getX() + 44.0f, bounds.getY() + 10.0f, std::max (bounds.getWidth() - 68.0f, 0.0f),
             std::max (bounds.getHeight() - 36.0f, 0.0f) };
}

float OutputEQView::frequencyToX (double frequency) const
{
    const auto plot = plotArea();
    // Logarithmic axis over three decades: 20 Hz falls on the left edge, 20000 Hz on the right and
    // about 632 Hz in the middle. The frequency must be positive, and values outside that span
    // land outside the plot.
    return plot.getX() + plot.getWidth() * (float) (std::log (frequency / 20.0) / std::log (1000.0));
}

float OutputEQView::levelToY (double db) const
{
    const auto plot = plotArea();
    // Infinities go to the edge of their sign. NaN fails db > 0 and goes to the bottom, so a path
    // never receives a coordinate that is not a number.
    const double d = std::isfinite (db) ? juce::jlimit (-18.0, 18.0, db) : (db > 0 ? 18.0 : -18.0);
    // The plot spans 36 dB with 0 in the middle: at 360 pixels high, +12 dB lies 120 pixels above
    // the centre.
    return plot.getY() + plot.getHeight() / 2.0f - (float) d * plot.getHeight() / 36.0f;
}

double OutputEQView::yToLevel (float y) const
{
    const auto plot = plotArea();
    if (plot.getHeight() <= 0.0f)
        return 0.0;
    // Not clamped: a y above the plot gives more than 18 dB.
    return (plot.getY() + plot.getHeight() / 2.0f - y) * 36.0 / plot.getHeight();
}

juce::Point<float> OutputEQView::node (int band) const
{
    const auto b = (size_t) juce::jlimit (0, fpAudio::graphicEQ::numBands - 1, band);
    const double f = frequencies[b];
    // The height is the joint response, not the band's own gain, so neighbouring bands and the
    // post EQ move the node too. Each call reads the parameters and designs both rows again.
    return { frequencyToX (f), levelToY (graphicResponse (gains(), f, currentSampleRate(), legacyGains())) };
}

void OutputEQView::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto plot = plotArea();
    const auto graphic = gains();
    const auto post = legacyGains();
    const double rate = currentSampleRate();

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (bounds, 8.0f);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::plain));

    struct Level
    {
        double db;
        float alpha;
        const char* label;
    };
    for (const Level level :
         { Level{ 12.0, 0.5f, "+12" }, Level{ 0.0, 1.0f, "0" }, Level{ -12.0, 0.5f, "-12" } })
    {
        const float y = levelToY (level.db);
        g.setColour (gridColour.withAlpha (level.alpha));
        g.drawLine (plot.getX(), y, plot.getRight(), y, 1.0f);
        g.setColour (labelColour);
        g.drawText (level.label, juce::Rectangle<float> (bounds.getX() + 2.0f, y - 8.0f, 32.0f, 16.0f),
                    juce::Justification::centredRight, false);
    }

    for (const double f : { 20.0, 100.0, 500.0, 2000.0, 8000.0, 20000.0 })
    {
        const float x = frequencyToX (f);
        g.setColour (gridColour.withAlpha (0.5f));
        g.drawLine (x, plot.getY(), x, plot.getBottom(), 1.0f);
        g.setColour (labelColour);
        g.drawText (frequencyLabel (f),
                    juce::Rectangle<float> (x - 22.0f, plot.getBottom() + 5.0f, 44.0f, 16.0f),
                    juce::Justification::centred, false);
    }

    // The bands are designed once for the whole curve (the same designs graphicResponse makes).
    const auto postBands = designPost (post, rate);
    const auto graphicBands = designGraphic (graphic, rate);
    juce::Path curve;
    // A width of 232.5 gives columns 0 to 232. An empty plot still gets column 0, so the path
    // always has a starting point.
    const int columns = (int) std::floor (plot.getWidth());
    for (int column = 0; column <= columns; ++column)
    {
        // The inverse of frequencyToX, which puts each point under the grid line of its frequency;
        // the width test avoids dividing by zero.
        const double f =
            20.0 * std::pow (1000.0, plot.getWidth() > 0.0f ? column / (double) plot.getWidth() : 0.0);
        const juce::Point<float> p{ plot.getX() + (float) column,
                                    levelToY (combinedDb (postBands, graphicBands, f, rate)) };
        if (column == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }

    {
        // The clip keeps a curve lying on the plot's edge from spilling over the labels. The saved
        // state ends with this block, so nodes drawn later may overlap the edge uncut.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (plot.toNearestIntEdges());
        // A copy is closed along the 0 dB line for the fill, which shades boosts downwards and
        // cuts upwards; the curve itself stays open so that its stroke has no baseline.
        juce::Path area (curve);
        const float zero = levelToY (0.0);
        area.lineTo (plot.getX() + (float) columns, zero);
        area.lineTo (plot.getX(), zero);
        area.closeSubPath();
        g.setColour (curveColour.withAlpha (0.09f));
        g.fillPath (area);
        g.setColour (curveColour);
        g.strokePath (curve, juce::PathStrokeType (2.0f));
    }

    for (const double f : frequencies)
    {
        // Each band's node where node() places it, on the designs made above.
        const juce::Point<float> p{ frequencyToX (f),
                                    levelToY (combinedDb (postBands, graphicBands, f, rate)) };
        g.setColour (nodeFill);
        g.fillEllipse (p.x - 7.0f, p.y - 7.0f, 14.0f, 14.0f);
        g.setColour (curveColour);
        g.drawEllipse (p.x - 7.0f, p.y - 7.0f, 14.0f, 14.0f, 2.0f);
        g.fillEllipse (p.x - 2.0f, p.y - 2.0f, 4.0f, 4.0f);
    }
}

juce::RangedAudioParameter* OutputEQView::bandParameter (int band) const
{
    // Covers -1, the value of dragBand when nothing is dragged, before it could index the ids.
    if (band < 0 || band >= fpAudio::graphicEQ::numBands)
        return nullptr;
    return parameters.getParameter (fpAudio::graphicEQ::ids[(size_t) band]);
}

void OutputEQView::endGesture()
{
    // Harmless to repeat, since the flag lets only an open gesture end. It finds the parameter
    // through dragBand, so callers must run it before they reset dragBand.
    if (gestureOpen)
        if (auto* parameter = bandParameter (dragBand))
            parameter->endChangeGesture();
    gestureOpen = false;
}

void OutputEQView::setBandGain (int band, float db)
{
    // Opens no gesture of its own: callers bracket it. The host takes normalised values, hence the
    // conversion from dB, and a gain that is not finite is dropped.
    if (auto* parameter = bandParameter (band))
        if (std::isfinite (db))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (db));
}

void OutputEQView::mouseDown (const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;
    // Closes a gesture left open by an earlier press while dragBand still names its band.
    endGesture();
    dragBand = -1;

    const auto pointer = e.position;
    int nearest = -1;
    // Starting from the pick radius makes it the limit: a node 22 pixels away or farther is not
    // picked, and on a tie the lower band stays.
    float nearestDistance = pickRadius;
    for (int b = 0; b < fpAudio::graphicEQ::numBands; ++b)
    {
        const float distance = node (b).getDistanceFrom (pointer);
        if (distance < nearestDistance)
        {
            nearest = b;
            nearestDistance = distance;
        }
    }
    if (nearest < 0)
        return;

    dragBand = nearest;
    pressY = pointer.y;
    // The band's own gain, not the level at which its node is drawn; the drag adds to this.
    pressGain = gains()[(size_t) nearest];
    if (auto* parameter = bandParameter (nearest))
    {
        parameter->beginChangeGesture();
        gestureOpen = true;
    }
}

void OutputEQView::mouseDrag (const juce::MouseEvent& e)
{
    if (dragBand < 0)
        return;
    // An empty plot has no scale: the gain stays where it was pressed.
    const float height = plotArea().getHeight();
    // Screen y grows downwards, so moving up is positive. On a 300 pixel plot, 50 pixels up adds 6
    // dB. Measuring from the press rather than the last event keeps limited steps from adding up:
    // from 9 dB that drag asks for 15 and sets 12.
    const float change = height > 0.0f ? (pressY - e.position.y) * 36.0f / height : 0.0f;
    setBandGain (dragBand, juce::jlimit (-12.0f, 12.0f, pressGain + change));
    repaint();
}

void OutputEQView::mouseUp (const juce::MouseEvent&)
{
    // The gesture ends first because endGesture still needs dragBand.
    endGesture();
    dragBand = -1;
}

void OutputEQView::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;
    // No gesture may be open when the reset below begins its own, and clearing dragBand makes
    // further drags do nothing until the next press.
    endGesture();
    dragBand = -1;
    for (int b = 0; b < fpAudio::graphicEQ::numBands; ++b)
        if (node (b).getDistanceFrom (e.position) < pickRadius)
        {
            if (auto* parameter = bandParameter (b))
            {
                // The reset is a complete gesture of its own, so the host sees one finished
                // change.
                parameter->beginChangeGesture();
                setBandGain (b, 0.0f);
                parameter->endChangeGesture();
            }
            repaint();
            return;
        }
}
