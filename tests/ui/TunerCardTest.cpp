/*
 * Checks the tuner card in three stages: turning a reading into text, colour and needle position,
 * painting that needle, and tracking detected pitches over time. In the tracker tests, update or
 * detect takes in a reading and show copies the held result to the card's note, cents and
 * frequency. A note of -1 means no pitch throughout, since 0 is a valid note number.
 */
#include "ui/cards/TunerCard.h"

#include "CardTestKit.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Tuner = FretprintEditor::TunerCard;
// The margins are equal: 34 + 312 = 346 = 380 - 34, which puts the centre at 190.
constexpr int cardWidth = 380; // the meter runs from x 34 over 312 pixels
} // namespace

// The needle stands at 34 + 312 * (0.5 + cents / 100), held within the meter, so -60 cents stays
// at 34 and +70 at 346. In tune means less than 5 cents off either way, hence the rows at 4.99 and
// 5. Halves in the verdict round to the even number: 6.5 shows +6, 12.5 shows +12 and -7.5 shows
// -8.
TEST (TunerCard, DisplayOfReadings)
{
    const struct
    {
        int note;
        float cents, frequency;
        const char *name, *octave, *detail, *verdict;
        bool inTune;
        juce::Colour colour;
        float needleX;
    } cases[] = {
        { -1, 0.0f, 0.0f, "--", "", "Play a single string", "", false, palette::muted, 0.0f },
        { 60, 0.0f, 261.6f, "C", "4", "261.6 Hz", "IN TUNE", true, palette::accent, 190.0f },
        { 69, 4.99f, 441.3f, "A", "4", "441.3 Hz", "IN TUNE", true, palette::accent,
          34.0f + 312.0f * 0.5499f },
        { 69, 5.0f, 441.3f, "A", "4", "441.3 Hz", "SHARP  +5 c", false, palette::amber,
          34.0f + 312.0f * 0.55f },
        { 69, -5.0f, 438.7f, "A", "4", "438.7 Hz", "FLAT  -5 c", false, palette::amber,
          34.0f + 312.0f * 0.45f },
        { 40, -50.0f, 80.0f, "E", "2", "80.0 Hz", "FLAT  -50 c", false, palette::amber, 34.0f },
        { 40, -60.0f, 80.0f, "E", "2", "80.0 Hz", "FLAT  -60 c", false, palette::amber, 34.0f },
        { 40, 70.0f, 85.0f, "E", "2", "85.0 Hz", "SHARP  +70 c", false, palette::amber, 346.0f },
        { 61, 6.5f, 278.0f, "C#", "4", "278.0 Hz", "SHARP  +6 c", false, palette::amber,
          34.0f + 312.0f * 0.565f },
        { 61, -7.5f, 276.0f, "C#", "4", "276.0 Hz", "FLAT  -8 c", false, palette::amber,
          34.0f + 312.0f * 0.425f },
        { 70, 12.5f, 0.0f, "A#", "4", "0.0 Hz", "SHARP  +12 c", false, palette::amber,
          34.0f + 312.0f * 0.625f },
        { 0, 0.0f, 8.2f, "C", "-1", "8.2 Hz", "IN TUNE", true, palette::accent, 190.0f },
        { 83, -20.0f, 970.0f, "B", "5", "970.0 Hz", "FLAT  -20 c", false, palette::amber,
          34.0f + 312.0f * 0.3f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "note " << c.note << ", cents " << c.cents);
        const auto d = Tuner::display (c.note, c.cents, c.frequency, cardWidth);
        EXPECT_EQ (d.name, c.name);
        EXPECT_EQ (d.octave, c.octave);
        EXPECT_EQ (d.detail, c.detail);
        EXPECT_EQ (d.verdict, c.verdict);
        EXPECT_EQ (d.inTune, c.inTune);
        EXPECT_EQ (d.colour, c.colour);
        // Without a pitch no needle is drawn, so its position has no meaning and is not compared.
        if (c.note >= 0)
        {
            EXPECT_NEAR (d.needleX, c.needleX, 1.0e-3f);
        }
    }
}

// What only the paint shows: the needle is drawn where the reading puts it, in the indicator
// colour, and not at all without a pitch.
TEST (TunerCard, NeedlePixels)
{
    Tuner card;
    card.setSize (cardWidth, 300);
    const struct
    {
        int note;
        float cents;
        // The column where the needle should be, rounded down: 34 + 312 * 0.7 = 252.4 for +20
        // cents, and 34 + 312 * 0.05 = 49.6 for -45.
        int probeX;
        juce::Colour expected;
    } cases[] = {
        { 69, 0.0f, 190, palette::accent }, // in tune: the centre
        { 69, 20.0f, 252, palette::amber }, // sharp: 70 % across
        { 69, -45.0f, 49, palette::amber }, // flat: 5 % across
        { -1, 0.0f, 190, palette::panel },  // no pitch: no needle over the centre tick
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "note " << c.note << ", cents " << c.cents);
        card.note = c.note;
        card.cents = c.cents;
        // Set for the row without a pitch as well, so the note alone has to keep the needle away.
        card.frequency = 440.0f;
        const auto image = cardTest::render (card);
        // y 166 lies above the meter (172) but inside the needle (164..220).
        const auto pixel = image.getPixelAt (c.probeX, 166);
        // A few levels of tolerance per channel leave room for blending at the needle's edges.
        EXPECT_NEAR (pixel.getRed(), c.expected.getRed(), 4) << pixel.toDisplayString (true);
        EXPECT_NEAR (pixel.getGreen(), c.expected.getGreen(), 4) << pixel.toDisplayString (true);
        EXPECT_NEAR (pixel.getBlue(), c.expected.getBlue(), 4) << pixel.toDisplayString (true);
    }
}

// The reading the tracker hands the card after each detection: smoothing within half a
// semitone, a jump taken at once, eight misses held and the ninth clearing.
TEST (TunerCard, TrackerSmoothsAndHolds)
{
    // Fractional note number, with 440 Hz at 69 and twelve steps per octave. 446 Hz gives about
    // 69.23, close enough to be smoothed, while 660 Hz gives about 76.02, which counts as a jump.
    const auto noteOf = [] (double f) { return 69.0 + 12.0 * std::log2 (f / 440.0); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Step
    {
        float frequency, confidence;
        double expectedNote; // smoothed fractional note, -1 for none
    };
    // The old value weighs 0.6 and the new one 0.4, so the result is about 69.09.
    const double smoothed = 0.6 * 69.0 + 0.4 * noteOf (446.0);
    const std::vector<std::pair<const char*, std::vector<Step>>> sequences = {
        { "steady A", { { 440.0f, 0.9f, 69.0 }, { 440.0f, 0.9f, 69.0 } } },
        { "close reading is smoothed", { { 440.0f, 0.9f, 69.0 }, { 446.0f, 0.9f, smoothed } } },
        { "a jump is taken whole", { { 440.0f, 0.9f, 69.0 }, { 660.0f, 0.9f, noteOf (660.0) } } },
        { "weak confidence is a miss", { { 440.0f, 0.9f, 69.0 }, { 660.0f, 0.6f, 69.0 } } },
        { "nonsense is a miss", { { nan, 0.9f, -1.0 }, { inf, 0.9f, -1.0 }, { -5.0f, 0.9f, -1.0 } } },
    };
    for (const auto& [name, steps] : sequences)
    {
        SCOPED_TRACE (name);
        // Each sequence needs a fresh tracker, or the note held from the one before would be
        // smoothed into its first reading.
        Tuner::Tracker tracker;
        for (const auto& s : steps)
        {
            tracker.update (s.frequency, s.confidence);
            EXPECT_NEAR (tracker.smoothedNote(), s.expectedNote, 1.0e-4);
        }
    }

    Tuner::Tracker tracker;
    Tuner card;
    // The first reading has nothing to be smoothed with, so 446 Hz is held unchanged, about 23
    // cents above note 69.
    tracker.update (446.0f, 0.9f);
    for (int miss = 1; miss <= 9; ++miss)
    {
        SCOPED_TRACE (testing::Message() << "miss " << miss);
        tracker.update (0.0f, 0.0f);
        tracker.show (card);
        if (miss <= 8)
        {
            // During the hold the card keeps showing the last good reading, not the zero frequency
            // passed with the miss.
            EXPECT_EQ (card.note, 69);
            EXPECT_NEAR (card.cents, 100.0 * (noteOf (446.0) - 69.0), 1.0e-2);
            EXPECT_NEAR (card.frequency, 446.0f, 1.0e-2f);
        }
        else
        {
            EXPECT_EQ (card.note, -1);
            EXPECT_EQ (card.cents, 0.0f);
            EXPECT_EQ (card.frequency, 0.0f);
        }
    }
    // Had the old note survived the clear, smoothing would give about 69.14 here instead of 69.
    tracker.update (440.0f, 0.9f); // a new note after the clear is taken whole
    EXPECT_NEAR (tracker.smoothedNote(), 69.0f, 1.0e-4f);
}

// The detector runs at the given rate; without a device (rate 0) nothing is detected and no
// NaN reaches the card.
TEST (TunerCard, TrackerDetectsAtTheDeviceRate)
{
    // 4096 samples at 48 kHz last about 85 ms, a little over nine periods of the 110 Hz tone.
    std::vector<float> sine (4096);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5f
                  * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 110.0
                                                  * static_cast<double> (i) / 48000.0));
    // The same samples read at twice the rate sound an octave higher: 110 Hz is note 45, and at 96
    // kHz they count as 220 Hz, note 57. Zero and negative rates must both end as no pitch.
    const struct
    {
        double rate;
        int note;
    } cases[] = { { 48000.0, 45 }, { 0.0, -1 }, { -44100.0, -1 }, { 96000.0, 57 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        Tuner::Tracker tracker;
        Tuner card;
        tracker.detect (sine.data(), static_cast<int> (sine.size()), c.rate);
        tracker.show (card);
        EXPECT_EQ (card.note, c.note);
        // Checked for every rate, because a zero rate could otherwise carry a NaN or infinity
        // through the logarithm into the card.
        EXPECT_TRUE (std::isfinite (card.cents));
        EXPECT_TRUE (std::isfinite (card.frequency));
    }
}
