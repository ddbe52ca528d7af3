#include "ui/hardware/HardwareGeometry.h"
#include "ui/hardware/AmpTypography.h"

#include <gtest/gtest.h>

#include <cmath>

// Which lettering identity each amp gets.
TEST (AmpTypography, IdentityForEachAmp)
{
    struct Case
    {
        int amp;
        bool heavy;
        const char* logo;
    };
    const Case cases[] = {
        { 0, false, "Clean Tube" },    { 3, false, "515 RED" },       { 3, true, "Heavy Metal" },
        { 0, true, "Heavy Metal" },    { 10, false, "Blue Current" }, { 11, false, "PRISM" },
        { 12, false, "Clearline" },    { 13, false, "MOMENTUM" },     { 14, false, "SKYWARD" },
        { 15, false, "Blue Current" }, { 20, false, "Blue Current" }, { -4, false, "Clean Tube" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ampTypography::forAmp (c.amp, c.heavy).logo, c.logo) << c.amp << (c.heavy ? " heavy" : "");
}

// A family is the first installed candidate, else the framework's default serif or sans family;
// the identities' fonts carry their size, style and letter spacing.
TEST (AmpTypography, FamiliesFromTheInstalledFonts)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    ASSERT_FALSE (installed.isEmpty());
    const juce::String present = installed[installed.size() / 2];

    const char* missing[] = { "No Such Face 1", "No Such Face 2" };
    EXPECT_EQ (ampTypography::family (missing, 2, true), juce::Font::getDefaultSerifFontName());
    EXPECT_EQ (ampTypography::family (missing, 2, false), juce::Font::getDefaultSansSerifFontName());
    const char* secondPresent[] = { "No Such Face 1", present.toRawUTF8(), "No Such Face 2" };
    EXPECT_EQ (ampTypography::family (secondPresent, 3, true), present);
    EXPECT_EQ (ampTypography::family (secondPresent, 1, false), juce::Font::getDefaultSansSerifFontName());

    // Each identity's family is one of its candidates when installed, else a default family.
    for (const auto& identity : ampTypography::identities())
    {
        const bool isDefault = identity.family == juce::Font::getDefaultSerifFontName()
                               || identity.family == juce::Font::getDefaultSansSerifFontName();
        EXPECT_TRUE (isDefault || installed.contains (identity.family))
            << identity.logo << ": " << identity.family;
    }

    const auto& synth = ampTypography::forAmp (8, false); // "GUITAR SYNTH": 29 / 12, kerning 0.12
    const bool onlyDejaVuMono = installed.contains ("DejaVu Sans Mono") && !installed.contains ("Menlo")
                                && !installed.contains ("Consolas");
    EXPECT_TRUE (!onlyDejaVuMono || synth.family == "DejaVu Sans Mono") << synth.family;
    const auto large = synth.font (true), small = synth.font (false);
    EXPECT_FLOAT_EQ (large.getHeight(), 29.0f);
    EXPECT_FLOAT_EQ (small.getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (large.getExtraKerningFactor(), 0.12f);
    const auto british = ampTypography::forAmp (1, false).font (true);
    EXPECT_TRUE (british.isItalic());
    EXPECT_FALSE (british.isBold());
    EXPECT_TRUE (ampTypography::forAmp (2, false).font (false).isBold());
}

// The amp knob row follows the bottom edge of each face's control panel.
TEST (AmpFace, KnobRow)
{
    struct Case
    {
        int face;
        int rowY;
    };
    // round(342 + 367 x bottom) - 74
    const Case cases[] = { { 0, 580 },  { 1, 586 },  { 5, 570 }, { 7, 584 },
                           { 11, 578 }, { 40, 578 }, { -3, 580 } };
    for (const auto& c : cases)
        EXPECT_EQ (ampFace::knobRowY (c.face), c.rowY) << c.face;
    EXPECT_LT (ampFace::knobRowY (5), ampFace::knobRowY (0)); // a higher panel, a higher row

    EXPECT_EQ (ampFace::knobBounds (0, 0, 7), juce::Rectangle<int> (154, 580, 52, 52));
    EXPECT_EQ (ampFace::knobBounds (0, 6, 7), juce::Rectangle<int> (974, 580, 52, 52));
    EXPECT_EQ (ampFace::knobBounds (11, 1, 9).getX(), 257); // 180 + 102.5 rounds to 283
    EXPECT_EQ (ampFace::faceIndex (3, true), 11);
    EXPECT_EQ (ampFace::faceIndex (14, false), 10);
}

// Pedal pictures: drawn width, where they sit, and the controls placed over them.
TEST (PedalVisuals, PictureGeometry)
{
    struct WidthCase
    {
        int w, h, drawn;
    };
    const WidthCase widths[] = { { 150, 250, 145 }, { 300, 500, 145 }, { 242, 242, 242 },
                                 { 0, 0, 0 },       { 100, 1, 24200 }, { 3, 0, 726 } };
    for (const auto& c : widths)
        EXPECT_EQ (pedalVisuals::drawnWidth (c.w, c.h), c.drawn) << c.w << " x " << c.h;
    EXPECT_EQ (pedalVisuals::drawnWidth (juce::Image()), 0);

    struct TypeCase
    {
        int type, picture;
    };
    for (const auto& c : { TypeCase{ -1, 0 }, TypeCase{ 0, 0 }, TypeCase{ 1, 0 }, TypeCase{ 4, 3 },
                           TypeCase{ 7, 6 }, TypeCase{ 9, 6 } })
        EXPECT_EQ (pedalVisuals::pictureIndex (c.type), c.picture) << c.type;

    EXPECT_EQ (pedalVisuals::imageBounds (0, 145), juce::Rectangle<int> (94, 390, 145, 242));
    EXPECT_EQ (pedalVisuals::imageBounds (2, 145), juce::Rectangle<int> (666, 390, 145, 242));

    // Slot 0, picture 3, 145 wide; L = 94. Knobs in canvas coordinates (board minus (24, 334)).
    EXPECT_EQ (pedalVisuals::knobBounds (0, 3, 145, 0, 3), juce::Rectangle<int> (84, 94, 38, 38));
    EXPECT_EQ (pedalVisuals::knobBounds (0, 3, 145, 2, 3), juce::Rectangle<int> (164, 94, 38, 38));
    EXPECT_EQ (pedalVisuals::knobBounds (1, 2, 145, 0, 1),
               juce::Rectangle<int> (286 + 94 - 24 - 24 + 73, 89, 48, 48));
    EXPECT_EQ (pedalVisuals::knobBounds (0, 0, 145, 1, 2).getWidth(), 44);
    EXPECT_EQ (pedalVisuals::footswitchBounds (0, 3, 145), juce::Rectangle<int> (117, 224, 50, 50));
    const auto lamp = pedalVisuals::lampCentre (0, 3, 145);
    EXPECT_FLOAT_EQ (lamp.x, 94.0f + 72.5f);
    EXPECT_NEAR (lamp.y, 390.0f + 242.0f * 0.675f, 1.0e-3);
    // The footswitch is centred under the picture (board x = canvas x + 24).
    EXPECT_EQ (pedalVisuals::footswitchBounds (0, 3, 145).getCentreX() + 24, (int) lamp.x);
}

// Cabinet pictures: the table, the full-rig models and the fallback.
TEST (CabVisuals, PictureChoice)
{
    struct Case
    {
        float cab;
        int picture;
    };
    const Case cases[] = { { 0, 0 },    { 1, 0 },  { 2, 1 },
                           { 3, 2 },    { 4, 3 },  { 4.6f, 3 },
                           { 1.6f, 1 }, { -2, 0 }, { std::nanf (""), 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (cabVisuals::pictureIndex (c.cab), c.picture) << c.cab;

    juce::Image pictures[4];
    for (int i = 0; i < 4; ++i)
        pictures[i] = juce::Image (juce::Image::ARGB, 10 + i, 10, true);
    pictures[2] = juce::Image(); // failed to load
    const juce::Image fullRig (juce::Image::ARGB, 99, 10, true);

    struct PictureCase
    {
        int amp;
        float cab;
        int width;
    };
    const PictureCase shown[] = {
        { 0, 0, 10 }, { 0, 2, 11 }, { 1, 4, 13 }, { 0, 3, 99 }, // cabinet 3's picture is missing
        { 2, 0, 99 }, { 5, 4, 99 }, { 6, 2, 99 },               // full-rig captures
    };
    for (const auto& c : shown)
        EXPECT_EQ (cabVisuals::cabinetPicture (c.amp, c.cab, pictures, 4, fullRig).getWidth(), c.width)
            << "amp " << c.amp << " cab " << c.cab;
    EXPECT_EQ (cabVisuals::cabinetPicture (0, 4, pictures, 2, fullRig).getWidth(), 99); // not in the list
}
