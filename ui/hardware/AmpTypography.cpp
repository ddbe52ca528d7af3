/*
 * Picks the logo text, font family, sizes and letter spacing for an amp. A fixed table lists font
 * candidates in order of preference, and the first request resolves them against the installed
 * fonts into identities that later calls share. A lookup turns the amp index and heavy flag into a
 * table position, and the identity found there builds its font on demand.
 */
#include "ui/hardware/AmpTypography.h"

#include <algorithm>

namespace ampTypography
{
namespace
{
// The installed families, read once: listing them asks the font system for every face.
const juce::StringArray& installedFamilies()
{
    // Initialised on the first call and kept, so a font installed while the program runs is not
    // noticed.
    static const juce::StringArray families = juce::Font::findAllTypefaceNames();
    return families;
}

// The order of the rows matters, since identityIndex returns positions in this table.
struct Row
{
    const char* logo;
    std::array<const char*, 3> candidates;
    int candidateCount;
    bool serif;
    // juce::Font style flags: 0 plain, 1 bold, 2 italic.
    int style;
    float large, small, kerning;
};

// clang-format off
const Row rows[identityCount] = {
    { "Clean Tube",      { "Apple Chancery", "URW Chancery L", "Georgia" },         3, true,  0, 35, 21, 0.0f },
    { "British",         { "Brush Script MT", "SignPainter", "Georgia" },           3, true,  2, 38, 24, 0.0f },
    { "515 / V30",       { "DIN Condensed", "Roboto Condensed", "Arial Narrow" },   3, false, 1, 35, 21, 0.07f },
    { "515 RED",         { "Impact", "Anton", "Arial Black" },                      3, false, 0, 33, 19, 0.04f },
    { "515 BLUE",        { "DIN Alternate", "Oswald", "Arial Narrow" },             3, false, 1, 32, 18, 0.08f },
    { "MEGA IV",         { "Copperplate", "Rockwell", "Georgia" },                  3, true,  1, 31, 18, 0.06f },
    { "Slow 1000",       { "SignPainter", "Brush Script MT", "Georgia" },           3, true,  0, 38, 23, 0.0f },
    { "Sexi Super Lead", { "Futura", "Gill Sans", "Trebuchet MS" },                 3, false, 2, 31, 15, 0.02f },
    { "GUITAR SYNTH",    { "Menlo", "Consolas", "DejaVu Sans Mono" },               3, false, 0, 29, 12, 0.12f },
    { "CRUNCH LAB",      { "American Typewriter", "Rockwell", "Courier New" },      3, true,  1, 30, 14, 0.01f },
    { "Blue Current",    { "Snell Roundhand", "Apple Chancery", "Georgia" },        3, true,  1, 37, 20, 0.0f },
    { "Heavy Metal",     { "Luminari", "Copperplate", "Georgia" },                  3, true,  0, 35, 24, 0.015f },
    { "PRISM",           { "Futura", "Gill Sans", nullptr },                        2, false, 0, 35, 20, 0.1f },
    { "Clearline",       { "Snell Roundhand", "Georgia", nullptr },                 2, true,  0, 35, 20, 0.0f },
    { "MOMENTUM",        { "Copperplate", "Georgia", nullptr },                     2, true,  1, 32, 18, 0.05f },
    { "SKYWARD",         { "Futura", "Gill Sans", nullptr },                        2, false, 1, 34, 20, 0.08f },
};
// clang-format on
} // namespace

juce::Font Identity::font (bool large) const
{
    // The kerning factor is a share of the font height, so the spacing grows with the size: 0.1 at
    // height 35 adds 3.5 per letter.
    return juce::Font (family, large ? largeSize : smallSize, style).withExtraKerningFactor (kerning);
}

const std::array<Identity, identityCount>& identities()
{
    // Built once by the lambda; the references handed out stay valid because the table is never
    // rebuilt.
    static const std::array<Identity, identityCount> table = []
    {
        std::array<Identity, identityCount> built;
        for (int i = 0; i < identityCount; ++i)
        {
            const auto& row = rows[i];
            built[(size_t) i] = { row.logo,  family (row.candidates.data(), row.candidateCount, row.serif),
                                  row.style, row.large,
                                  row.small, row.kerning };
        }
        return built;
    }();
    return table;
}

int identityIndex (int ampIndex, bool heavyVoice) noexcept
{
    if (heavyVoice)
        return heavyMetalIdentity;
    // Row 11 belongs to the heavy lettering, so amps 11 to 14 move up one, to rows 12 to 15. Other
    // indices are limited to 0..10: -1 gives row 0 and 15 gives row 10.
    if (ampIndex >= 11 && ampIndex <= 14)
        return ampIndex + 1;
    return juce::jlimit (0, 10, ampIndex);
}

const Identity& forAmp (int ampIndex, bool heavyVoice)
{
    return identities()[(size_t) identityIndex (ampIndex, heavyVoice)];
}

juce::String family (const char* const* candidates, int count, bool serif)
{
    const auto& installed = installedFamilies();
    // The first installed name wins, whatever its letter case. Null entries, which pad the shorter
    // rows, are skipped.
    for (int i = 0; i < count; ++i)
        if (candidates[i] != nullptr && installed.contains (candidates[i], true))
            return candidates[i];
    // With no candidate installed, the default face of the same kind keeps the logo readable.
    return serif ? juce::Font::getDefaultSerifFontName() : juce::Font::getDefaultSansSerifFontName();
}
} // namespace ampTypography
