/*
 * Follows the pitch of a played note and paints it as a note name, a needle and a verdict.
 * Tracker::detect() passes a block of samples to the pitch detector, update() smooths the result
 * into a held fractional MIDI note, and show() splits that into the card's note, cents and
 * frequency. paint() reads those three through display(), where a negative note means no pitch.
 * show() does not repaint, so the caller has to.
 */
#include "ui/cards/TunerCard.h"

#include "engine/pitch/PitchDetection.h"
#include "ui/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int meterLeft = 34;
constexpr float meterTop = 172.0f;
constexpr float meterHeight = 40.0f;

const char* const noteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

juce::Font boldFont (float height)
{
    return juce::Font (height, juce::Font::bold);
}
} // namespace

FretprintEditor::TunerCard::Display FretprintEditor::TunerCard::display (int note, float cents,
                                                                         float frequency, int width)
{
    Display d;
    d.pitch = note >= 0;
    d.inTune = d.pitch && std::abs (cents) < 5.0f;
    d.colour = !d.pitch ? palette::muted : (d.inTune ? palette::accent : palette::amber);
    if (!d.pitch)
    {
        d.name = "--";
        d.detail = "Play a single string";
        return d;
    }

    // MIDI numbering puts C at multiples of 12: note 69 gives 69 % 12 = 9, "A", and 69 / 12 - 1 =
    // 4.
    d.name = noteNames[note % 12];
    d.octave = juce::String (note / 12 - 1);
    d.detail = juce::String (frequency, 1) + " Hz";

    const float meter = static_cast<float> (width - 2 * meterLeft);
    // Maps -50 to +50 cents onto 0 to 1 and pins values beyond to the ends. With a width of 340
    // the meter is 272 wide, so +10 cents gives 0.6 and a needle at 197.2.
    const float v = cents < -50.0f ? 0.0f : (std::min (cents, 50.0f) + 50.0f) / 100.0f;
    d.needleX = static_cast<float> (meterLeft) + meter * v;

    // std::nearbyint rounds an exact half to the even neighbour.
    const int c = static_cast<int> (std::nearbyint (cents));
    // The test uses the unrounded cents, so 5.2 reads "SHARP  +5 c" and not in tune. A flat value
    // brings its own minus sign, as in "FLAT  -12 c"; the plus has to be added.
    if (d.inTune)
        d.verdict = "IN TUNE";
    else if (cents < 0.0f)
        d.verdict = "FLAT  " + juce::String (c) + " c";
    else
        d.verdict = "SHARP  +" + juce::String (c) + " c";
    return d;
}

void FretprintEditor::TunerCard::paint (juce::Graphics& g)
{
    paintFrame (g);

    const int w = getWidth();
    const auto d = display (note, cents, frequency, w);
    const float m = static_cast<float> (w - 2 * meterLeft);
    const float left = static_cast<float> (meterLeft);

    g.setFont (boldFont (68.0f));
    g.setColour (d.pitch ? juce::Colours::white : palette::muted);
    g.drawText (d.name, juce::Rectangle<int> (0, 44, w, 84), juce::Justification::centred, false);

    if (d.pitch)
    {
        g.setFont (boldFont (18.0f));
        g.setColour (palette::muted);
        g.drawText (d.octave, juce::Rectangle<int> (w / 2 + 44, 94, 40, 24), juce::Justification::centredLeft,
                    false);
    }

    g.setFont (juce::Font (12.0f));
    g.setColour (palette::muted);
    g.drawText (d.detail, juce::Rectangle<int> (0, 128, w, 18), juce::Justification::centred, false);

    g.setColour (palette::accent.withAlpha (0.12f));
    // The band covers 0.45 to 0.55 of the meter, which is the same 5 cents either side that
    // display() counts as in tune.
    g.fillRoundedRectangle (left + 0.45f * m, meterTop, 0.1f * m, meterHeight, 4.0f);
    for (int i = 0; i <= 10; ++i)
    {
        // Marks stand every 10 cents; the -1 centres each two-pixel mark on its position.
        const float x = left + static_cast<float> (i) / 10.0f * m - 1.0f;
        if (i == 5)
        {
            g.setColour (palette::accent);
            g.fillRect (x, meterTop, 2.0f, meterHeight);
            continue;
        }
        g.setColour (palette::line.brighter (0.3f));
        if (i == 0 || i == 10)
            g.fillRect (x, meterTop, 2.0f, meterHeight);
        else
            g.fillRect (x, 182.0f, 2.0f, 20.0f);
    }

    if (d.pitch)
    {
        const float p = d.needleX;
        g.setColour (d.colour.withAlpha (0.25f));
        g.fillRoundedRectangle (p - 7.0f, 164.0f, 14.0f, 56.0f, 7.0f);
        g.setColour (d.colour);
        g.fillRoundedRectangle (p - 2.5f, 164.0f, 5.0f, 56.0f, 2.5f);
    }

    g.setFont (boldFont (11.0f));
    g.setColour (palette::muted);
    g.drawText ("-50", juce::Rectangle<int> (20, 220, 40, 14), juce::Justification::centredLeft, false);
    // The box ends 20 pixels from the right edge, mirroring the "-50" label's margin on the left.
    g.drawText ("+50", juce::Rectangle<int> (static_cast<int> (m + left) - 26, 220, 40, 14),
                juce::Justification::centredRight, false);

    g.setFont (boldFont (14.0f));
    g.setColour (d.colour);
    g.drawText (d.verdict, juce::Rectangle<int> (0, 238, w, 20), juce::Justification::centred, false);
}

void FretprintEditor::TunerCard::Tracker::update (float detectedFrequency, float confidence) noexcept
{
    if (detectedFrequency > 0.0f && std::isfinite (detectedFrequency) && confidence > 0.6f)
    {
        // Fractional MIDI note: 440 Hz is 69, and 445 Hz is about 69.2.
        float m = 69.0f + 12.0f * std::log2 (detectedFrequency / 440.0f);
        // Small changes are smoothed and jumps of more than half a semitone are taken at once, so
        // a new string shows without gliding. Holding 69.0, a reading of 69.3 moves the note to
        // 69.12.
        if (midiNote >= 0.0f && std::abs (m - midiNote) <= 0.5f)
            m = 0.6f * midiNote + 0.4f * m;
        midiNote = m;
        missCount = 0;
        return;
    }
    // The last note survives heldMisses unusable readings in a row and is dropped on the next one.
    // The cap stops the counter from growing through a long silence.
    missCount = std::min (missCount + 1, heldMisses + 1);
    if (missCount > heldMisses)
        midiNote = -1.0f;
}

void FretprintEditor::TunerCard::Tracker::detect (const float* samples, int count, double sampleRate)
{
    float confidence = 0.0f;
    // Without a valid rate the detector is not called, and the zero frequency counts as a miss in
    // update().
    const float f = sampleRate > 0.0 ? svTools::detectPitch (samples, count, sampleRate, confidence) : 0.0f;
    update (f, confidence);
}

void FretprintEditor::TunerCard::Tracker::show (TunerCard& card) const noexcept
{
    if (midiNote < 0.0f)
    {
        card.note = -1;
        card.cents = 0.0f;
        card.frequency = 0.0f;
        return;
    }
    // The nearest note leaves a remainder of at most 50 cents either way: 69.12 becomes note 69,
    // +12 cents and about 443.1 Hz. The frequency is computed from the smoothed note, so it agrees
    // with the needle.
    card.note = static_cast<int> (std::nearbyint (midiNote));
    card.cents = (midiNote - static_cast<float> (card.note)) * 100.0f;
    card.frequency = 440.0f * std::pow (2.0f, (midiNote - 69.0f) / 12.0f);
}
