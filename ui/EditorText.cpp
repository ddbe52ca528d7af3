/*
 * Turns processor sentences and numbers into the editor's wording and parses typed values back.
 * statusLine() calls status() and compares the result with exact literals, so a sentence reworded
 * in one must be reworded in the other. The parsers undo the scaling of their formatters.
 */
#include "ui/EditorText.h"

#include <cmath>

namespace customerUI
{
juce::String name (const juce::String& text)
{
    return text.replace (" (experimental)", "").replace (" research", "");
}

// The tests run in order and the first hit wins; a text that meets none only loses its suffixes in
// name().
juce::String status (const juce::String& text)
{
    // The processor's own restore sentences ("... restored. ..."); a sentence saying that
    // something could not be restored or used is shown as it is, never as ready.
    if (text.containsIgnoreCase ("restored") && !text.containsIgnoreCase ("could not")
        && !text.containsIgnoreCase ("cannot"))
        return "Ready to play.";
    if (text.containsIgnoreCase ("cached performance"))
        return "EQ Match applied.";
    if (text.startsWith ("Matched."))
        return "EQ Match applied.";
    if (text.containsIgnoreCase ("play once") || text.containsIgnoreCase ("Play and Learn")
        || text.containsIgnoreCase ("learn your guitar"))
        return "Use Learn my guitar to calibrate EQ Match.";
    return name (text);
}

juce::String statusLine (const juce::String& processorStatus, bool songMode, bool matchApplied,
                         const juce::String& currentToneDisplayName)
{
    auto s = status (processorStatus);
    // A sentence about the cached take reads as an applied match only once the match exists;
    // while it is being applied the processor's own sentence says so.
    if (s == "EQ Match applied." && !matchApplied)
        s = name (processorStatus);
    if (songMode)
    {
        if (!matchApplied && s == "Use Learn my guitar to calibrate EQ Match.")
            return {};
        // Whatever stands before " selected." is replaced and the rest is kept: "A selected. B"
        // with the display name C becomes "C selected. B".
        const int at = s.indexOf (" selected.");
        if (at >= 0)
            s = currentToneDisplayName + s.substring (at);
    }
    return s;
}
} // namespace customerUI

namespace tempoTools
{
juce::String display (double bpm)
{
    auto text = juce::String (bpm, 3);
    if (text.containsChar ('.'))
    {
        // Zeros go first and the point second: "120.000" becomes "120." and then "120". Trimming
        // both characters in one call would go on to "12".
        text = text.trimCharactersAtEnd ("0");
        text = text.trimCharactersAtEnd (".");
    }
    return text;
}
} // namespace tempoTools

namespace valueText
{
namespace
{
juce::String decibels (double v)
{
    return juce::String (v, 1) + " dB";
}
} // namespace

juce::String text (Format format, double v, bool gateOn)
{
    switch (format)
    {
        case Format::tenths:
            return juce::String (v * 10.0, 1);
        case Format::percent:
            return juce::String (juce::roundToInt (v * 100.0)) + "%";
        case Format::decibel:
            return decibels (v);
        case Format::gate:
            return gateOn ? decibels (v) : juce::String ("Off");
        case Format::semitones:
        {
            // In the default rounding mode halves go to the even number: 0.5 gives "0 st" and 1.5
            // gives "+2 st".
            const int n = (int) std::nearbyint (v);
            if (n == 0)
                return "0 st";
            return (n > 0 ? "+" : "") + juce::String (n) + " st";
        }
        case Format::eqGain:
            return graphicEQFace::gainText (v);
        case Format::none:
            break;
    }
    return juce::String (v);
}

double fromText (Format format, const juce::String& typed)
{
    // Trailing units are ignored, so "50%" as percent gives 0.5. Text without a leading number,
    // such as "Off", gives 0.
    const double t = typed.trim().getDoubleValue();
    switch (format)
    {
        case Format::tenths:
            return t / 10.0;
        case Format::percent:
            return t / 100.0;
        default:
            return t;
    }
}

juce::String pedalKnobText (bool attack, double v)
{
    return attack ? juce::String (v, 1) + " ms" : juce::String (v * 10.0, 1);
}

double pedalKnobFromText (bool attack, const juce::String& typed)
{
    const double t = typed.trim().getDoubleValue();
    return attack ? t : t / 10.0;
}
} // namespace valueText

namespace graphicEQFace
{
juce::String gainText (double value)
{
    // Without this step -0.04 would read "-0.0 dB" and 0.04 would read "+0.0 dB".
    const double v = std::abs (value) < 0.05 ? 0.0 : value;
    return (v > 0.0 ? "+" : "") + juce::String (v, 1) + " dB";
}
} // namespace graphicEQFace
