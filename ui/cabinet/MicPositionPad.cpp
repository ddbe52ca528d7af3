/*
 * Turns mouse drags into the position and distance parameters of two microphones and paints their
 * current values. A press picks a layout and a microphone, stores the starting values and opens
 * the host gestures; applyDrag then computes new values for that layout, and the release closes
 * the gestures. Between events dragMic carries the state, with -1 making drag and release do
 * nothing. Painting reads the parameters again and uses the same speakerPoint and stripPoint as
 * the hit test, so a marker is drawn at the point a press is measured against.
 */
#include "ui/cabinet/MicPositionPad.h"

#include "ui/cabinet/MicArtwork.h"
#include "ui/cabinet/MicSlot.h"
#include "ui/cards/ParameterValue.h"

#include <algorithm>
#include <cmath>

namespace fpAudio
{
namespace
{
// Applies to the speaker view alone; a press in the strip takes the nearer microphone at any
// distance.
constexpr float pickRadius = 46.0f;

// The speaker view's height term, H - 91 with H = max(h, 92): at least 1, so a drag over a
// very short pad still moves by a finite amount.
float viewHeight (int h) noexcept
{
    // A height of 300 gives 209; any height up to 92 gives 1. It is a divisor in applyDrag, so it
    // must not reach 0.
    return static_cast<float> (std::max (h, 92) - 91);
}

// The strip's width term, w - 52, kept at least 1 for the same reason.
float stripWidth (int w) noexcept
{
    // Divisor that undoes stripPoint's horizontal scaling in applyDrag.
    return static_cast<float> (std::max (w - 52, 1));
}

float stripTop (int h) noexcept
{
    // The distance range takes the 40 px below this line, which leaves 28 px at the bottom for the
    // end labels.
    return static_cast<float> (h - 68);
}

const char* letter (int mic) noexcept
{
    return mic == 0 ? "A" : "B";
}
} // namespace

MicPositionPad::MicPositionPad (juce::AudioProcessorValueTreeState& tree)
    : parameters (tree)
{
    setTitle ("Microphone position and distance pad");
    setTooltip (
        "Drag A or B. Horizontal: normalized center-to-edge position. Vertical: close-to-far distance; not "
        "calibrated centimeters.");
}

MicPositionPad::~MicPositionPad() = default;

juce::Point<float> MicPositionPad::speakerPoint (int mic, float position, float distance, int w,
                                                 int h) noexcept
{
    // At w 400 and position 0.5 the centre is 200, so A stands at 176 and B at 224. The 24 px
    // shifts keep the two apart when their parameters are equal.
    const float x = static_cast<float> (w) * (0.36f + 0.28f * position) + (mic == 0 ? -24.0f : 24.0f);
    return { x, (0.54f + 0.19f * distance) * viewHeight (h) };
}

juce::Point<float> MicPositionPad::stripPoint (float position, float distance, int w, int h) noexcept
{
    return { 26.0f + static_cast<float> (w - 52) * position, stripTop (h) + 40.0f * distance };
}

MicPositionPad::Layout MicPositionPad::layoutAt (juce::Point<float> p, int w, int h) noexcept
{
    const float e = stripTop (h);
    // The area reaches 12 px past the grid on all four sides, so a press just beyond an end still
    // counts as the strip and is clamped to that end by set.
    const bool inStrip = p.x >= 14.0f && p.y >= e - 12.0f
                         && p.x < static_cast<float> (std::max (w - 28, 0)) + 14.0f && p.y < e + 52.0f;
    return inStrip ? Layout::strip : Layout::speakerView;
}

juce::RangedAudioParameter* MicPositionPad::parameter (int mic, const char* control) const
{
    return parameters.getParameter (juce::String ("mic") + letter (mic) + control);
}

float MicPositionPad::value (int mic, const char* control) const
{
    return currentValue (parameters, juce::String ("mic") + letter (mic) + control);
}

void MicPositionPad::set (const char* control, float newValue)
{
    // Works only during a drag, as dragMic names the target. The finite test comes first because
    // std::clamp would let a NaN through to the host.
    if (dragMic < 0 || !std::isfinite (newValue))
        return;
    if (auto* p = parameter (dragMic, control))
        p->setValueNotifyingHost (p->convertTo0to1 (std::clamp (newValue, 0.0f, 1.0f)));
}

void MicPositionPad::setCabinetPicture (const juce::Image& picture)
{
    // JUCE compares images by their shared pixel data, so handing over the same picture again
    // costs no repaint.
    if (picture == cabinetPicture)
        return;
    cabinetPicture = picture;
    repaint();
}

// Decides how strongly a microphone is painted. It does not gate the mouse: one that is switched
// off can still be dragged.
bool MicPositionPad::microphoneLive (int mic) const
{
    return value (mic, "On") > 0.5f && isEnabled();
}

void MicPositionPad::mouseDown (const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    const int w = getWidth(), h = getHeight();
    const auto p = event.position;
    const auto layout = layoutAt (p, w, h);

    float distances[2];
    for (int mic = 0; mic < 2; ++mic)
    {
        const float pos = value (mic, "Position"), dist = value (mic, "Distance");
        const auto point =
            layout == Layout::strip ? stripPoint (pos, dist, w, h) : speakerPoint (mic, pos, dist, w, h);
        distances[mic] = point.getDistanceFrom (p);
    }
    // On equal distances A wins.
    const int chosen = distances[1] < distances[0] ? 1 : 0;
    // Leaving here keeps dragMic at -1, so the moves and the release that follow are ignored.
    if (layout == Layout::speakerView && distances[0] > pickRadius && distances[1] > pickRadius)
        return;

    // Must be set before applyDrag below, since set refuses to write while dragMic is negative.
    dragMic = chosen;
    dragLayout = layout;
    pressPoint = p;
    startPosition = value (chosen, "Position");
    startDistance = value (chosen, "Distance");
    // Both gestures are opened even if one value never changes; mouseUp ends the same pair.
    for (const char* control : { "Position", "Distance" })
        if (auto* param = parameter (chosen, control))
            param->beginChangeGesture();
    // In the strip the microphone jumps to the pointer at once. The speaker view waits for a move,
    // because its drag is relative to the press and would add nothing yet.
    if (layout == Layout::strip)
        applyDrag (p);
}

void MicPositionPad::applyDrag (juce::Point<float> p)
{
    const int w = getWidth(), h = getHeight();
    float position, distance;
    if (dragLayout == Layout::speakerView)
    {
        // Inverse of speakerPoint's scale, so the marker follows the pointer. At w 400 the full
        // range spans 112 px, and a move of 56 px adds 0.5.
        const float across = 0.28f * static_cast<float> (std::max (w, 1));
        // Measured from the press, not from the last event. A pointer that overshoots an end
        // therefore has to come back the same way before the value moves again.
        position = startPosition + (p.x - pressPoint.x) / across;
        distance = startDistance + (p.y - pressPoint.y) / (0.19f * viewHeight (h));
    }
    else
    {
        // At w 400 an x of 200 gives 174 / 348 = 0.5. Results outside 0 to 1 are clamped in set.
        position = (p.x - 26.0f) / stripWidth (w);
        distance = (p.y - stripTop (h)) / 40.0f;
    }
    set ("Position", position);
    set ("Distance", distance);
    repaint();
}

void MicPositionPad::mouseDrag (const juce::MouseEvent& event)
{
    if (dragMic >= 0)
        applyDrag (event.position);
}

void MicPositionPad::mouseUp (const juce::MouseEvent&)
{
    if (dragMic < 0)
        return;
    // Ends the gestures while dragMic still names the microphone; resetting it first would lose
    // track of which parameters to close.
    for (const char* control : { "Position", "Distance" })
        if (auto* param = parameter (dragMic, control))
            param->endChangeGesture();
    dragMic = -1;
}

void MicPositionPad::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const float fw = static_cast<float> (w), fh = static_cast<float> (h);
    // Same lower limit as in viewHeight, so picture, shadow and caption stay in step with the
    // microphones.
    const float H = static_cast<float> (std::max (h, 92));
    const float e = stripTop (h);
    const bool enabled = isEnabled();

    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillEllipse (0.22f * fw, H - 100.0f, 0.56f * fw, 14.0f);

    if (cabinetPicture.isValid())
    {
        g.setOpacity (enabled ? 1.0f : 0.4f);
        g.drawImage (cabinetPicture,
                     juce::Rectangle<float> (12.0f, 0.0f, std::max (fw - 24.0f, 0.0f), H - 91.0f),
                     juce::RectanglePlacement::centred);
        g.setOpacity (1.0f);
    }

    // B is painted after A and so lies on top where they overlap. Within one microphone the cable
    // goes first, then the artwork, then the lettered badge.
    for (int mic = 0; mic < 2; ++mic)
    {
        const auto accent = MicCabinetEditor::Slot::accentOf (mic);
        const float alpha = microphoneLive (mic) ? 1.0f : 0.3f;
        const auto pt = speakerPoint (mic, value (mic, "Position"), value (mic, "Distance"), w, h);
        const juce::Line<float> cable (pt.x + 2.0f, pt.y + 38.0f, pt.x + 27.0f, pt.y + 57.0f);
        g.setColour (juce::Colours::black.withAlpha (0.45f * alpha));
        g.drawLine (cable, 5.0f);
        g.setColour (juce::Colour (0xff65716a).withMultipliedAlpha (alpha));
        g.drawLine (cable, 2.0f);
        micArtwork::draw (g, juce::roundToInt (value (mic, "Type")),
                          { pt.x - 24.0f, pt.y - 18.0f, 48.0f, 76.0f }, alpha);
        const juce::Rectangle<float> badge (pt.x + 14.0f, pt.y + 23.0f, 18.0f, 18.0f);
        g.setColour (accent.withMultipliedAlpha (alpha));
        g.fillEllipse (badge);
        g.setColour (juce::Colour (0xff142019).withMultipliedAlpha (alpha));
        g.setFont (juce::Font (10.0f, juce::Font::bold));
        g.drawText (letter (mic), badge, juce::Justification::centred, false);
    }

    const juce::Colour caption (0xffa5b5a9);
    g.setColour (caption);
    g.setFont (juce::Font (10.0f));
    g.drawText ("MIC PLACEMENT  /  DRAG A OR B",
                juce::Rectangle<float> (26.0f, H - 89.0f, std::max (fw - 52.0f, 0.0f), 16.0f),
                juce::Justification::centred, false);

    // This plate is filled with the caption colour still set for the text above, so a colour
    // change in between would alter it.
    g.fillRoundedRectangle (17.0f, e - 5.0f, std::max (fw - 34.0f, 0.0f), 50.0f, 6.0f);
    g.setColour (juce::Colour (0xff435248).withAlpha (0.65f));
    const float span = fw - 52.0f;
    // Six vertical lines mark positions 0 to 1 in steps of 0.2; the three horizontal ones below
    // mark distances 0, 0.5 and 1.
    for (int k = 0; k <= 5; ++k)
    {
        const float x = 26.0f + static_cast<float> (k) * span / 5.0f;
        g.drawLine (x, e, x, e + 40.0f);
    }
    for (float y : { e, e + 20.0f, e + 40.0f })
        g.drawLine (26.0f, y, fw - 26.0f, y);
    g.setColour (juce::Colour (0xff9cafa2));
    g.setFont (juce::Font (9.0f));
    g.drawText ("CENTER / CLOSE", juce::Rectangle<float> (26.0f, fh - 19.0f, 120.0f, 16.0f),
                juce::Justification::centredLeft, false);
    g.drawText ("EDGE / FAR", juce::Rectangle<float> (fw - 146.0f, fh - 19.0f, 120.0f, 16.0f),
                juce::Justification::centredRight, false);

    g.setFont (juce::Font (10.0f, juce::Font::bold));
    for (int mic = 0; mic < 2; ++mic)
    {
        const auto dot = stripPoint (value (mic, "Position"), value (mic, "Distance"), w, h);
        const juce::Rectangle<float> circle (dot.x - 9.0f, dot.y - 9.0f, 18.0f, 18.0f);
        g.setColour (MicCabinetEditor::Slot::accentOf (mic).withAlpha (microphoneLive (mic) ? 1.0f : 0.4f));
        g.fillEllipse (circle);
        g.setColour (juce::Colours::black);
        g.drawText (letter (mic), circle, juce::Justification::centred, false);
    }
}
} // namespace fpAudio
