#include "processor/Processor.h"
#include "ui/Palette.h"
#include "ui/hardware/AmpFaceDrawing.h"
#include "ui/hardware/CabinetDrawing.h"
#include "ui/hardware/DrawingText.h"
#include "ui/hardware/EditorPaint.h"
#include "ui/hardware/GraphicEqFace.h"
#include "ui/hardware/HardwareGeometry.h"
#include "ui/hardware/LedMeter.h"
#include "ui/hardware/PedalBoardDrawing.h"
#include "ui/hardware/SpectrumDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
juce::Image paintInto (int w, int h, const std::function<void (juce::Graphics&)>& paint,
                       juce::Colour background = palette::background)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (background);
    paint (g);
    return image;
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
           + std::abs (a.getBlue() - b.getBlue());
}

juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt ((int) p.x, (int) p.y);
}
} // namespace

// Lit segments and readouts of the LED meters over the level range and bad levels.
TEST (LedMeter, SegmentsAndReadout)
{
    struct Case
    {
        float level;
        int lit;
        const char* readout;
    };
    const Case cases[] = {
        { 0.0f, 0, "-60 dB" },   { -0.5f, 0, "-60 dB" },          { 1.0e-5f, 0, "-60 dB" }, // below -60 dB
        { 0.001f, 0, "-60 dB" }, { 0.01f, 3, "-40 dB" },          { 0.1f, 7, "-20 dB" },
        { 0.5f, 9, "-6 dB" },    { 0.9f, 10, "-1 dB" },           { 1.0f, 10, "0 dB" },
        { 2.0f, 10, "6 dB" },    { std::nanf (""), 0, "-60 dB" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (hardware::litSegments (c.level), c.lit) << c.level;
        EXPECT_EQ (hardware::meterReadout (c.level), c.readout) << c.level;
    }

    // A 118-pixel meter: the top segment starts 22 below the top, the bottom one ends at 94.
    const juce::Rectangle<float> area (28.0f, 100.0f, 62.0f, 118.0f);
    EXPECT_FLOAT_EQ (hardware::ledSegment (area, 9).getY(), 122.0f);
    EXPECT_FLOAT_EQ (hardware::ledSegment (area, 0).getBottom(), 194.0f);
    EXPECT_FLOAT_EQ (hardware::ledSegment (area, 0).getHeight(), 3.6f);
    for (int i = 1; i < hardware::ledSegments; ++i)
        EXPECT_NEAR (hardware::ledSegment (area, i - 1).getY() - hardware::ledSegment (area, i).getBottom(),
                     4.0f, 1.0e-4);
}

// The colours the meter paints: the top segments turn red only at full scale.
TEST (LedMeter, LitColours)
{
    const juce::Rectangle<float> area (10.0f, 10.0f, 62.0f, 138.0f); // taller segments to probe
    const auto probe = [&] (float level, int segment)
    {
        const auto image = paintInto (
            90, 160, [&] (juce::Graphics& g) { hardware::drawLedMeter (g, area, "INPUT", level); });
        return pixelAt (image, hardware::ledSegment (area, segment).getCentre());
    };
    struct Case
    {
        float level;
        int segment;
        juce::Colour colour;
    };
    const Case cases[] = {
        { 1.0f, 9, palette::red },    { 1.0f, 8, palette::red },     { 1.0f, 7, palette::accent },
        { 0.9f, 9, palette::accent }, { 0.01f, 2, palette::accent }, { 0.01f, 3, palette::line },
        { 0.0f, 0, palette::line },
    };
    for (const auto& c : cases)
        EXPECT_LT (colourDistance (probe (c.level, c.segment), c.colour), 6)
            << "level " << c.level << " segment " << c.segment;
}

// The spectrum axes: 40 Hz to 12 kHz across, the live spectra normalised to their peak.
TEST (SpectrumDrawing, Axes)
{
    const juce::Rectangle<float> area (80.0f, 279.0f, 1020.0f, 223.0f);
    EXPECT_NEAR (hardware::frequencyX (area, 40.0), 80.0f, 1.0e-3);
    EXPECT_NEAR (hardware::frequencyX (area, 12000.0), 1100.0f, 1.0e-2);
    EXPECT_NEAR (hardware::frequencyX (area, std::sqrt (40.0 * 12000.0)), 590.0f, 1.0e-2);

    struct Case
    {
        float value, peak, y;
    };
    const Case cases[] = {
        { 5.0f, 5.0f, 279.0f + 223.0f * 3.0f / 63.0f }, // the peak, 3/63 below the top
        { -55.0f, 5.0f, 502.0f },                       // 60 dB below: the bottom
        { -90.0f, 5.0f, 502.0f },                       // further below: still the bottom
        { -25.0f, 5.0f, 502.0f - 223.0f * 30.0f / 63.0f },
        { std::nanf (""), 0.0f, 502.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (hardware::liveSpectrumY (area, c.value, c.peak), c.y, 1.0e-3) << c.value;
    EXPECT_NEAR (hardware::correctionY (area, 12.0f), 279.0f, 1.0e-3);
    EXPECT_NEAR (hardware::correctionY (area, -30.0f), 502.0f, 1.0e-3);
}

// The match graph draws the correction curve where its gain says, and only once matched.
TEST (SpectrumDrawing, CorrectionCurvePosition)
{
    hardware::MatchGraphView view;
    view.matchApplied = true;
    view.curves.fill (6.0f); // a flat +6 dB correction
    const juce::Rectangle<float> area (80.0f, 40.0f, 1020.0f, 223.0f);
    const auto image =
        paintInto (1180, 300, [&] (juce::Graphics& g) { hardware::drawEqCurve (g, area, view); });
    const float x = hardware::frequencyX (area, 1500.0); // between two grid lines
    const float y = hardware::correctionY (area, 6.0f);
    EXPECT_LT (colourDistance (image.getPixelAt ((int) x, (int) std::lround (y)), palette::text), 120);
    EXPECT_LT (colourDistance (image.getPixelAt ((int) x, (int) std::lround (y) + 12), palette::background),
               6);

    // While capturing the same view shows the live spectra, not the curve: a live spectrum
    // with its peak in the lowest band lies on the bottom edge elsewhere.
    view.capturing = true;
    view.live.fill (-100.0f);
    view.live[0] = 0.0f;
    const auto live =
        paintInto (1180, 300, [&] (juce::Graphics& g) { hardware::drawEqCurve (g, area, view); });
    EXPECT_LT (colourDistance (live.getPixelAt ((int) x, (int) std::lround (y)), palette::background), 60);
}

// Texts of the match workspace, the rig summary and the pedal slots for their states.
TEST (HardwareTexts, StateDependentTexts)
{
    struct MatchCase
    {
        bool capturing, matched;
        double seconds;
        const char* heading;
        const char* caption;
        const char* guidance;
    };
    const MatchCase cases[] = {
        { true, false, 12.345, "Listen to your guitar", "Relative spectrum / your guitar and target",
          "12.3 seconds / click Finish when ready" },
        { true, true, std::nan (""), "Listen to your guitar", "Relative spectrum / your guitar and target",
          "0.0 seconds / click Finish when ready" },
        { false, true, 0.0, "Your tone, calibrated", "Applied EQ correction / boosts and cuts in dB",
          "Calibrated for this session" },
        { false, false, 0.0, "Find your sound", "Target spectrum / relative level",
          "Play low, middle and high notes, then finish the capture." },
    };
    for (const auto& c : cases)
    {
        hardware::EditorView view;
        view.match.capturing = c.capturing;
        view.match.matchApplied = c.matched;
        view.capturedSeconds = c.seconds;
        EXPECT_EQ (hardware::matchHeading (view), c.heading);
        EXPECT_EQ (hardware::matchGraphCaption (view), c.caption);
        EXPECT_EQ (hardware::matchGuidance (view), c.guidance);
    }

    struct RigCase
    {
        int amp;
        bool cabOn;
        const char* text;
    };
    for (const auto& c :
         { RigCase{ 0, true, "4x12 Test" }, RigCase{ 0, false, "Off" },
           RigCase{ 2, false, "Included with amp" }, RigCase{ 6, true, "Included with amp" } })
    {
        hardware::RigSummaryView rig;
        rig.ampModel = c.amp;
        rig.cabOn = c.cabOn;
        rig.cabinetName = "4x12 Test";
        EXPECT_EQ (hardware::rigCabinetText (rig), c.text) << c.amp;
    }

    EXPECT_EQ (hardware::slotStatus (0, 3, true), "1 / On");
    EXPECT_EQ (hardware::slotStatus (4, 1, false), "5 / Bypassed");
    EXPECT_EQ (hardware::slotStatus (11, 0, true), "12 / Empty");
}

// A bypassed pedal's picture is drawn at half opacity and its lamp goes dark.
TEST (PedalBoardDrawing, BypassDarkensPictureAndLamp)
{
    juce::Image white (juce::Image::ARGB, 60, 100, false);
    white.clear (white.getBounds(), juce::Colours::white);
    const int w = pedalVisuals::drawnWidth (white);
    ASSERT_EQ (w, 145);

    const auto board = [&] (bool on)
    {
        hardware::PedalBoardView view;
        view.slots.resize (2);
        view.slots[1].type = 4;
        view.slots[1].on = on;
        view.slots[1].picture = white;
        view.slots[1].knobs = { { "Drive", "5.0" }, { "Tone", "2.5" }, { "Level", "10.0" } };
        return paintInto (700, 720, [&] (juce::Graphics& g) { hardware::drawPedalBoard (g, view); });
    };
    const auto on = board (true), off = board (false);
    const auto picture = pedalVisuals::imageBounds (1, w);
    const juce::Point<float> inside ((float) picture.getCentreX(), (float) picture.getY() + 60.0f);
    EXPECT_LT (colourDistance (pixelAt (on, inside), juce::Colours::white), 6);
    // Half of the white over the dark, shadowed backdrop: a mid grey.
    const auto halfWay = pixelAt (off, inside);
    EXPECT_NEAR (halfWay.getRed(), 135, 12) << halfWay.toDisplayString (true);
    EXPECT_NEAR (halfWay.getGreen(), halfWay.getRed(), 4);

    const auto lamp = pedalVisuals::lampCentre (1, pedalVisuals::pictureIndex (4), w);
    const auto lit = pixelAt (on, lamp), dark = pixelAt (off, lamp);
    EXPECT_GT (lit.getRed(), 230);
    EXPECT_GT (lit.getRed() + lit.getGreen(), dark.getRed() + dark.getGreen() + 200);

    // The empty slot 0 shows no picture: its backdrop centre is the plain slot fill.
    EXPECT_LT (colourDistance (on.getPixelAt (166, 600), palette::panel), 6);
}

// The logo lettering stays in its box, squeezed when long, and takes each model's colours.
TEST (AmpFaceDrawing, LogoLettering)
{
    for (int model = 0; model <= 10; ++model)
        for (const bool heavy : { false, true })
        {
            const auto bounds = hardware::logoPath (model, heavy).getBounds();
            ASSERT_FALSE (bounds.isEmpty()) << model;
            EXPECT_GE (bounds.getX(), 365.0f - 1.0f) << model;
            EXPECT_LE (bounds.getRight(), 815.0f + 1.0f) << model;
            EXPECT_GE (bounds.getY(), 381.0f - 4.0f) << model;
            EXPECT_LE (bounds.getBottom(), 463.0f + 4.0f) << model;
            // Centred; the letter spacing also follows the last letter, which shifts it a little left.
            EXPECT_NEAR (bounds.getCentreX(), 590.0f, 5.0f) << model;
        }

    EXPECT_EQ (hardware::logoHeight (3, true), 60.0f);
    EXPECT_EQ (hardware::logoHeight (0, false), 64.0f);
    EXPECT_EQ (hardware::logoHeight (10, false), 64.0f);
    EXPECT_EQ (hardware::logoHeight (4, false), 58.0f);
    EXPECT_EQ (hardware::logoColours (0).top, juce::Colour (0xff34433e));
    EXPECT_EQ (hardware::logoColours (10).outline, juce::Colour (0xffc7cfc2));
    EXPECT_EQ (hardware::logoColours (5).top, juce::Colour (0xfff3e3b9));
    EXPECT_EQ (hardware::logoColours (3).bottom, juce::Colour (0xff9da9a4));
}

// The view read from a real processor, and the whole editor painting's meters fed from it.
TEST (EditorPaint, ReadsTheProcessorAndPaintsItsMeters)
{
    FretprintProcessor processor;
    const auto set = [&] (const char* id, float raw)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
    };

    hardware::EditorView view;
    // Set through the tree, 0 dB comes back as about 1e-6: still a flat legacy curve.
    for (const char* id : { "eq90", "eq250", "eq750", "eq2200", "eq6500" })
        set (id, 0.0f);
    hardware::readProcessor (processor, view);
    EXPECT_FALSE (view.legacyEqCurve);
    EXPECT_FALSE (view.match.capturing);

    set ("mode", 2.0f);
    set ("eq750", 1.5f);
    set ("amp", 3.0f);
    set ("cabOn", 0.0f);
    processor.ampMode = true;
    processor.ampVoice = 4;
    processor.inputPeak = 1.0f;
    processor.outputPeak = 0.01f;
    processor.learnState = FretprintProcessor::learnCapturing;
    processor.captureProgress = (int) (processor.preparedSampleRate() * 2.5);
    hardware::readProcessor (processor, view);
    EXPECT_TRUE (view.match.stereoUnlinked);
    EXPECT_TRUE (view.legacyEqCurve);
    EXPECT_TRUE (view.amp.heavy);
    EXPECT_EQ (view.amp.title, "Heavy Metal");
    EXPECT_FALSE (view.rig.cabOn);
    EXPECT_TRUE (view.match.capturing);
    EXPECT_NEAR (view.capturedSeconds, 2.5, 1.0e-3);

    // The board's slots: types and On switches of slot 0 (the first pedal) and board slots.
    set ("pedal", 4.0f);
    set ("pedalOn", 0.0f);
    set ("board3Type", 7.0f);
    set ("board3On", 1.0f);
    set ("board2Type", 0.0f);
    hardware::PedalBoardView board;
    hardware::readPedalBoard (processor, 5, board);
    ASSERT_EQ (board.slots.size(), 5u);
    EXPECT_EQ (board.slots[0].type, 4);
    EXPECT_FALSE (board.slots[0].on);
    EXPECT_EQ (board.slots[1].type, 0);
    EXPECT_EQ (board.slots[2].type, 7);
    EXPECT_TRUE (board.slots[2].on);
    hardware::readPedalBoard (processor, 40, board);
    EXPECT_EQ (board.slots.size(), 12u);

    set ("amp", 8.0f);
    hardware::readProcessor (processor, view);
    EXPECT_FALSE (view.amp.heavy);
    EXPECT_EQ (view.amp.title, FretprintProcessor::ampModelName (8));

    for (const int workspace : { 0, 1, 2, 3, 4, 5 })
    {
        view.workspace = workspace;
        const auto image =
            paintInto (1660, 1040, [&] (juce::Graphics& g) { hardware::paintEditor (g, view); });
        const juce::Point<float> panel (hardware::panelX, hardware::panelY);
        const auto in = hardware::inputMeterBounds (workspace), out = hardware::outputMeterBounds (workspace);
        EXPECT_LT (
            colourDistance (pixelAt (image, hardware::ledSegment (in, 9).getCentre() + panel), palette::red),
            6)
            << workspace;
        EXPECT_LT (colourDistance (pixelAt (image, hardware::ledSegment (out, 2).getCentre() + panel),
                                   palette::accent),
                   6)
            << workspace;
        EXPECT_LT (colourDistance (pixelAt (image, hardware::ledSegment (out, 3).getCentre() + panel),
                                   palette::line),
                   6)
            << workspace;
    }
}

// The amp face shows the picture and lettering of the amp it is given, also when the amp or
// the picture changes between paints (the face layer is rendered once per amp and picture).
TEST (AmpFaceDrawing, FacePictureFollowsTheAmp)
{
    const auto solid = [] (juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, 300, 100, false);
        image.clear (image.getBounds(), colour);
        return image;
    };
    const auto red = solid (juce::Colours::red), blue = solid (juce::Colours::blue);
    // The face is fitted into (40, 342, 1100, 367), centred: a 3:1 picture fills it.
    const juce::Point<float> onFace (200.0f, 400.0f);
    struct Case
    {
        int model;
        bool heavy;
        const juce::Image* face;
        juce::Colour expected;
    };
    const Case cases[] = { { 0, false, &red, juce::Colours::red },   { 0, false, &blue, juce::Colours::blue },
                           { 4, false, &blue, juce::Colours::blue }, { 4, false, &red, juce::Colours::red },
                           { 3, true, &blue, juce::Colours::blue },  { 0, false, &red, juce::Colours::red } };
    for (const auto& c : cases)
    {
        hardware::AmpFaceView view;
        view.ampModel = c.model;
        view.heavy = c.heavy;
        view.face = *c.face;
        view.title = "Title";
        const auto image = paintInto (1180, 800, [&] (juce::Graphics& g) { hardware::drawAmp (g, view); });
        EXPECT_LT (colourDistance (pixelAt (image, onFace), c.expected), 6) << c.model;

        // The lettering over the face is the model's: compare with a fresh layer.
        const auto fresh = paintInto (
            1180, 800,
            [&] (juce::Graphics& g)
            {
                hardware::drawFittedCaption (g, "Title", { 40, 150, 700, 46 }, 32.0f, true, palette::text);
                hardware::drawFaceLayer (g, view);
            });
        int different = 0;
        for (int y = 381 + 62; y < 463 + 62; y += 3)
            for (int x = 365; x < 815; x += 3)
                different += colourDistance (image.getPixelAt (x, y), fresh.getPixelAt (x, y)) > 12 ? 1 : 0;
        EXPECT_LT (different, 20) << "model " << c.model << (c.heavy ? " heavy" : "");
    }

    // Painted through a 2x transform (a scaled window), the face lands at the scaled place.
    hardware::AmpFaceView view;
    view.face = blue;
    for (const float scale : { 2.0f, 1.0f, 1.5f })
    {
        const auto image = paintInto ((int) (1180 * scale), (int) (800 * scale),
                                      [&] (juce::Graphics& g)
                                      {
                                          g.addTransform (juce::AffineTransform::scale (scale));
                                          hardware::drawAmp (g, view);
                                      });
        EXPECT_LT (colourDistance (pixelAt (image, onFace * scale), juce::Colours::blue), 6) << scale;
        EXPECT_LT (
            colourDistance (pixelAt (image, juce::Point<float> (20.0f, 400.0f) * scale), palette::background),
            12)
            << scale; // left of the backdrop
    }
}

// In amp mode the amp workspace keeps the signal-chain buttons' row (panel y 302..332) clear:
// the signal-flow line is drawn below the amp face, above the workspace rule.
TEST (EditorPaint, SignalFlowLineLeavesTheChainButtonRowClear)
{
    hardware::EditorView view;
    view.workspace = hardware::ampWorkspace;
    view.ampMode = true;
    view.rig.ampMode = true;
    view.rig.cabinetName = "4x12";
    view.amp.title = "Clean tube";
    const auto image = paintInto (1660, 1040, [&] (juce::Graphics& g) { hardware::paintEditor (g, view); });
    const auto atPanel = [&] (int x, int y)
    { return image.getPixelAt (hardware::panelX + x, hardware::panelY + y); };

    int marked = 0;
    for (int y = 300; y < 334; ++y)
        for (int x = 28; x < 1152; x += 2)
            marked += colourDistance (atPanel (x, y), palette::background) > 6 ? 1 : 0;
    EXPECT_EQ (marked, 0);

    // The line itself is there, between the face and the workspace rule.
    int flow = 0;
    for (int y = 709; y < hardware::ruleY (hardware::ampWorkspace); ++y)
        for (int x = 28; x < 400; ++x)
            flow += colourDistance (atPanel (x, y), palette::background) > 60 ? 1 : 0;
    EXPECT_GT (flow, 100);
}
