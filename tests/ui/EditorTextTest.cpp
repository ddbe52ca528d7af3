/*
 * Pins the wording the editor shows, using tables of inputs and expected texts run through the
 * free functions of customerUI, tempoTools and valueText. No processor, editor or message loop is
 * created, so each test stands alone. The table loops use EXPECT checks, so one wrong row does not
 * hide those after it.
 */
#include "ui/EditorText.h"
#include "ui/ControlSettings.h"

#include <gtest/gtest.h>

// Near misses sit beside the matches: "Session RESTORED." maps whatever its case, while "cannot be
// restored" and "Not Matched" must come through unchanged, as must an empty text. A looser search
// for "restored" or "matched" would report a failure as success.
TEST (EditorText, StatusMapping)
{
    const struct
    {
        const char* processorText;
        const char* shown;
    } cases[] = {
        { "Settings restored from your last session.", "Ready to play." },
        { "Session RESTORED.", "Ready to play." },
        // A failure to restore is never shown as ready.
        { "The saved state could not be restored (cut short), so the default sound is playing.",
          "The saved state could not be restored (cut short), so the default sound is playing." },
        { "Presets cannot be restored.", "Presets cannot be restored." },
        { "Applying your cached performance to this tone...", "EQ Match applied." },
        { "Matched. Your guitar now follows the reference.", "EQ Match applied." },
        { "Not Matched. Try again.", "Not Matched. Try again." },
        { "Play once through the part, then stop.", "Use Learn my guitar to calibrate EQ Match." },
        { "Press Play and Learn to begin.", "Use Learn my guitar to calibrate EQ Match." },
        { "Controls changed: learn your guitar again.", "Use Learn my guitar to calibrate EQ Match." },
        { "Loaded Clean research (experimental) rig.", "Loaded Clean rig." },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (customerUI::status (c.processorText), juce::String (c.shown)) << c.processorText;
}

// In song mode a request to learn stays hidden until a match exists, and "<name> selected."
// names the tone by its display name; the amp studio shows the mapped text as it is.
TEST (EditorText, StatusLine)
{
    // Shared by three rows so that only the flags differ between them.
    const juce::String ask = "Play and Learn to calibrate.";
    const struct
    {
        juce::String text;
        // In song mode "Applying your cached performance..." stays as written while matched is
        // false, so the line does not claim a match too early; with matched true it becomes "EQ
        // Match applied."
        bool song, matched;
        const char* shown;
    } cases[] = {
        { ask, true, false, "" },
        { ask, true, true, "Use Learn my guitar to calibrate EQ Match." },
        { ask, false, false, "Use Learn my guitar to calibrate EQ Match." },
        { "Intro - 0:45 selected. Learn to match.", true, false, "Intro riff selected. Learn to match." },
        { "Applying your cached performance to this tone...", true, false,
          "Applying your cached performance to this tone..." },
        { "Applying your cached performance to this tone...", true, true, "EQ Match applied." },
        { "Matched. Cached.", false, true, "EQ Match applied." },
        { "Intro - 0:45 selected. Learn to match.", false, false, "Intro - 0:45 selected. Learn to match." },
    };
    // "Intro riff" is the display name passed in: it replaces "Intro - 0:45" before " selected.",
    // and the rest of the sentence is kept.
    for (const auto& c : cases)
        EXPECT_EQ (customerUI::statusLine (c.text, c.song, c.matched, "Intro riff"), juce::String (c.shown))
            << c.text << " song " << c.song << " matched " << c.matched;
}

TEST (EditorText, TempoAndValueTexts)
{
    using valueText::Format;
    // Only the decimals needed are shown: 120.0 loses its point, while 87.125 keeps all three.
    EXPECT_EQ (tempoTools::display (120.0), "120");
    EXPECT_EQ (tempoTools::display (120.5), "120.5");
    EXPECT_EQ (tempoTools::display (92.5), "92.5");
    EXPECT_EQ (tempoTools::display (87.125), "87.125");
    EXPECT_EQ (tempoTools::display (100.0), "100");

    // The sign has to follow the rounded value: an eqGain of 0.04 or -0.04 rounds to zero and must
    // read "0.0 dB", not "+0.0 dB" or "-0.0 dB".
    const struct
    {
        Format format;
        double value;
        // Varied only for Format::gate, where the same -60.0 reads "-60.0 dB" or "Off".
        bool gateOn;
        const char* text;
    } cases[] = {
        { Format::tenths, 0.5, true, "5.0" },       { Format::percent, 0.5, true, "50%" },
        { Format::percent, 0.004, true, "0%" },     { Format::decibel, -3.0, true, "-3.0 dB" },
        { Format::gate, -60.0, true, "-60.0 dB" },  { Format::gate, -60.0, false, "Off" },
        { Format::semitones, 0.0, true, "0 st" },   { Format::semitones, 2.0, true, "+2 st" },
        { Format::semitones, -1.0, true, "-1 st" }, { Format::eqGain, 0.04, true, "0.0 dB" },
        { Format::eqGain, -0.04, true, "0.0 dB" },  { Format::eqGain, 3.0, true, "+3.0 dB" },
        { Format::eqGain, -6.0, true, "-6.0 dB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (valueText::text (c.format, c.value, c.gateOn), juce::String (c.text)) << c.text;

    // Typed text goes back to the stored scale: tenths divide by 10 and percent by 100, while
    // decibels keep their number.
    EXPECT_DOUBLE_EQ (valueText::fromText (Format::tenths, "7.5"), 0.75);
    EXPECT_DOUBLE_EQ (valueText::fromText (Format::percent, "50%"), 0.5);
    EXPECT_DOUBLE_EQ (valueText::fromText (Format::decibel, "-3 dB"), -3.0);
    // The flag selects milliseconds, shown unscaled; without it the stored 0.42 is shown times
    // ten, as "4.2".
    EXPECT_EQ (valueText::pedalKnobText (true, 12.0), "12.0 ms");
    EXPECT_EQ (valueText::pedalKnobText (false, 0.42), "4.2");
    EXPECT_DOUBLE_EQ (valueText::pedalKnobFromText (false, "4.2"), 0.42);
    // The unit may be left out when typing.
    EXPECT_DOUBLE_EQ (valueText::pedalKnobFromText (true, "12"), 12.0);
}

TEST (EditorText, ModelNameCleanupReachesEveryChoiceItem)
{
    EXPECT_EQ (customerUI::name ("Slow lead (experimental) research"), "Slow lead");
    EXPECT_EQ (customerUI::name ("Plain"), "Plain");
    // Walks the real choice lists, so an item added later is checked too.
    for (const auto& choice : controlSettings::choices())
        for (const auto& item : choice.items)
        {
            EXPECT_FALSE (customerUI::name (item).contains ("(experimental)"));
            EXPECT_FALSE (customerUI::name (item).contains (" research"));
        }
}
