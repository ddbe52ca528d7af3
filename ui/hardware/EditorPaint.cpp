/*
 * Paints the editor's non-control parts from an EditorView and copies the processor's values into
 * plain view structs, so that painting itself needs no processor. paintEditor clears the
 * background and draws the header in editor coordinates, moves the origin to the panel corner,
 * then draws the title, the rule, the selected workspace and the meters in panel coordinates.
 * ruleY places both the rule and the meters, so they move together on the effects workspace.
 */
#include "ui/hardware/EditorPaint.h"

#include "engine/core/FixedEq.h"
#include "processor/ParameterLayout.h"
#include "processor/Processor.h"
#include "ui/Editor.h"
#include "ui/EditorText.h"
#include "ui/Palette.h"
#include "ui/hardware/DrawingText.h"
#include "ui/hardware/GraphicEqFace.h"
#include "ui/hardware/LedMeter.h"
#include "ui/hardware/PedalBoardDrawing.h"

namespace hardware
{
namespace
{
// Left edges of the four dial columns, 240 apart; the 206-wide captions leave 34 between
// neighbours. Column numbers passed to caption() must be 0 to 3.
constexpr float dialRowX[] = { 118.0f, 358.0f, 598.0f, 838.0f };

bool capturing (const EditorView& view)
{
    return view.match.capturing;
}

void drawHeader (juce::Graphics& g, const EditorView& view)
{
    // Fills the whole clip region, so it must come before everything else that is painted.
    g.fillAll (palette::background);
    drawCaption (g, "STRUMVALE", { 26.0f, 15.0f, 156.0f, 34.0f }, 21.0f, true, palette::text);
    drawCaption (g, "/ STUDIO", { 190.0f, 15.0f, 120.0f, 34.0f }, 15.0f, false, palette::muted);
    drawCaption (g, view.hostTempo ? "HOST BPM" : "BPM", { 680.0f, 18.0f, 76.0f, 28.0f }, 12.0f, false,
                 palette::muted, juce::Justification::centredRight);
    g.setColour (palette::line);
    g.drawHorizontalLine (64, 0.0f, (float) FretprintEditor::designWidth);
}

void drawMatchWorkspace (juce::Graphics& g, const EditorView& view)
{
    g.setColour (palette::panel);
    g.fillRoundedRectangle (24.0f, 160.0f, 1132.0f, 400.0f, 9.0f);
    g.setColour (palette::line);
    g.drawRoundedRectangle (24.5f, 160.5f, 1131.0f, 399.0f, 9.0f, 1.0f);

    drawCaption (g, matchHeading (view), { 48.0f, 177.0f, 700.0f, 38.0f }, 25.0f, true, palette::text);
    drawCaption (g, matchGraphCaption (view), { 48.0f, 219.0f, 760.0f, 24.0f }, 14.0f, false, palette::muted);
    drawEqCurve (g, { 80.0f, 279.0f, 1020.0f, 223.0f }, view.match);
    drawCaption (g, "40 Hz - 12 kHz", { 48.0f, 526.0f, 380.0f, 20.0f }, 12.0f, false, palette::muted);
    drawCaption (g, matchGuidance (view), { 48.0f, 580.0f, 1050.0f, 30.0f }, 16.0f, false, palette::text);

    if (capturing (view))
    {
        // A non-finite progress counts as 0 before the clamp, because jlimit cannot bring a NaN
        // into range. The bar is 360 wide, so 0.5 fills 180.
        const float progress =
            juce::jlimit (0.0f, 1.0f, std::isfinite (view.captureProgress) ? view.captureProgress : 0.0f);
        g.setColour (palette::line);
        g.fillRoundedRectangle (48.0f, 620.0f, 360.0f, 4.0f, 2.0f);
        g.setColour (palette::accent);
        g.fillRoundedRectangle (48.0f, 620.0f, 360.0f * progress, 4.0f, 2.0f);
        drawCaption (g, "Sample stability", { 430.0f, 610.0f, 240.0f, 24.0f }, 13.0f, false, palette::muted);
    }
}

// The fader scale marks: the faders' knob area runs from y = 463 (+12 dB) to 609 (-12 dB).
void drawEqWorkspace (juce::Graphics& g, const EditorView& view)
{
    drawCaption (g, "Graphic EQ", { 40.0f, 155.0f, 900.0f, 36.0f }, 26.0f, false, palette::text);
    if (view.legacyEqCurve)
        drawCaption (g, "Legacy five-band curve preserved. Flat / Reset clears both EQ stages.",
                     { 40.0f, 196.0f, 740.0f, 18.0f }, 12.0f, false, palette::amber);
    // The plate is opaque and spans y 342 to 724, so the scale marks and captions must be drawn
    // after it.
    graphicEQFace::paint (g);

    const auto& lettering = graphicEQFace::colours::lettering;
    for (const int db : { 12, 6, 0, -6, -12 })
    {
        // 0 dB lies at 536 and 146 pixels cover 24 dB: +6 gives 536 - 36.5 = 499.5, and the
        // 14-high text box is centred on that.
        const float y = 536.0f - (float) db * 146.0f / 24.0f;
        drawCaption (g, (db > 0 ? "+" : "") + juce::String (db), { 46.0f, y - 7.0f, 44.0f, 14.0f }, 10.0f,
                     true, lettering, juce::Justification::centredRight);
    }
    drawCaption (g, "INPUT TRIM", { 62.0f, 661.0f, 280.0f, 16.0f }, 10.0f, true, lettering);
    drawCaption (g, view.match.stereoUnlinked ? "CHANNEL LINK" : "CHANNEL LINK / STEREO ONLY",
                 { 834.0f, 661.0f, 280.0f, 16.0f }, 10.0f, true, lettering);
}

void drawWorkspaceContent (juce::Graphics& g, const EditorView& view)
{
    switch (view.workspace)
    {
        case matchWorkspace:
            drawMatchWorkspace (g, view);
            break;
        case eqWorkspace:
            drawEqWorkspace (g, view);
            break;
        case effectsWorkspace:
            drawCaption (g, "Space", { 40.0f, 155.0f, 900.0f, 36.0f }, 26.0f, false, palette::text);
            break;
        case ampWorkspace:
            drawAmp (g, view.amp);
            break;
        case cabinetWorkspace:
            drawCabinet (g, view.amp.ampModel);
            break;
        case pedalsWorkspace:
            drawPedal (g);
            break;
        // An unknown workspace number draws no content; the header, rule and meters still appear.
        default:
            break;
    }
}
} // namespace

int ruleY (int workspace) noexcept
{
    return workspace == effectsWorkspace ? 804 : 740;
}

juce::String matchHeading (const EditorView& view)
{
    // Capturing is tested first here and in the two functions below, so a new capture over an
    // applied match shows the capture texts.
    if (capturing (view))
        return "Listen to your guitar";
    return view.match.matchApplied ? "Your tone, calibrated" : "Find your sound";
}

juce::String matchGraphCaption (const EditorView& view)
{
    if (capturing (view))
        return "Relative spectrum / your guitar and target";
    return view.match.matchApplied ? "Applied EQ correction / boosts and cuts in dB"
                                   : "Target spectrum / relative level";
}

juce::String matchGuidance (const EditorView& view)
{
    if (capturing (view))
    {
        // A NaN, infinite or negative time shows as 0.0 seconds.
        const double seconds =
            std::isfinite (view.capturedSeconds) ? juce::jmax (0.0, view.capturedSeconds) : 0.0;
        return juce::String (seconds, 1) + " seconds / click Finish when ready";
    }
    return view.match.matchApplied ? "Calibrated for this session"
                                   : "Play low, middle and high notes, then finish the capture.";
}

juce::Rectangle<float> inputMeterBounds (int workspace) noexcept
{
    // On the effects workspace the meter spans y 816 to 934, elsewhere 752 to 870.
    return { 28.0f, (float) ruleY (workspace) + 12.0f, 62.0f, 118.0f };
}

juce::Rectangle<float> outputMeterBounds (int workspace) noexcept
{
    return { 1090.0f, (float) ruleY (workspace) + 12.0f, 62.0f, 118.0f };
}

void drawMeters (juce::Graphics& g, const EditorView& view)
{
    drawLedMeter (g, inputMeterBounds (view.workspace), "INPUT", view.inputPeak);
    drawLedMeter (g, outputMeterBounds (view.workspace), "OUTPUT", view.outputPeak);

    // The captions sit above the dial row (y = 875 on the effects workspace, else 811).
    const float captionY = (view.workspace == effectsWorkspace ? 875.0f : 811.0f) - 20.0f;
    const auto caption = [&] (int column, const char* text)
    {
        drawCaption (g, text, { dialRowX[column], captionY, 206.0f, 16.0f }, 11.0f, false, palette::muted,
                     juce::Justification::centred);
    };
    // Column 1 gets no caption here. Column 2 is Reverb in amp mode, Match amount in song mode
    // once a match is applied, and blank otherwise.
    caption (0, "Output");
    if (view.ampMode)
        caption (2, "Reverb");
    else if (view.match.matchApplied)
        caption (2, "Match amount");
    caption (3, "Doubler");
}

void paintEditor (juce::Graphics& g, const EditorView& view)
{
    drawHeader (g, view);

    // Restores the caller's origin on return. After the next line coordinates are relative to the
    // panel: (24, 160) lands at (504, 224) in the editor.
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (panelX, panelY);

    drawCaption (g, view.ampMode ? juce::String ("Amp studio") : view.songTitle,
                 { 28.0f, 25.0f, 950.0f, 44.0f }, 30.0f, false, palette::text);
    if (!view.ampMode)
        drawCaption (g, "PART", { 806.0f, 91.0f, 60.0f, 18.0f }, 11.0f, false, palette::muted);
    g.setColour (palette::line);
    g.drawHorizontalLine (ruleY (view.workspace), 24.0f, 1156.0f);

    drawWorkspaceContent (g, view);

    if (view.ampMode && view.workspace == ampWorkspace)
    {
        drawRigSummary (g, view.rig);
        // The signal-chain buttons occupy y 302..332 on this workspace, so the flow line sits
        // below the amp face instead, above the workspace rule.
        const int flowRule = 712;
        g.setColour (palette::line);
        g.drawHorizontalLine (flowRule, 28.0f, 1152.0f);
        drawCaption (g, "SIGNAL FLOW    Guitar / Pedals / Amp / Cabinet / Effects / Output",
                     { 28.0f, (float) flowRule + 4.0f, 1080.0f, 20.0f }, 13.0f, false,
                     palette::muted.withAlpha (0.75f));
    }

    drawMeters (g, view);
}

void readProcessor (const FretprintProcessor& processor, EditorView& view)
{
    // Loaded once so that both comparisons below test the same state. The other values are loaded
    // one by one and may come from slightly different moments.
    const auto state = processor.learnState.load();
    view.ampMode = processor.ampMode.load();
    view.hostTempo = processor.hostBpm.load() > 0.0f;
    view.inputPeak = processor.inputPeak.load();
    view.outputPeak = processor.outputPeak.load();

    auto& match = view.match;
    // A requested start already counts as capturing, so the texts change before the capture itself
    // runs.
    match.capturing =
        state == FretprintProcessor::learnStartRequested || state == FretprintProcessor::learnCapturing;
    match.matchApplied = processor.matched.load();
    match.stereoUnlinked = (int) std::lround (processor.value ("mode")) == 2;
    // One copy supplies both the valid flag and the spectrum, so the two belong together.
    const auto reference = processor.referenceCopy();
    match.referenceValid = reference.valid;
    match.reference = reference.linked;
    match.curves = processor.correctionCurveCopy();

    const double rate = processor.preparedSampleRate();
    // The processor's captureProgress is a sample count: 96000 at 48000 Hz gives 2 seconds. The
    // view's field of the same name takes captureReadiness instead. The rate test avoids dividing
    // by 0.
    view.capturedSeconds = rate > 0.0 ? processor.captureProgress.load() / rate : 0.0;
    view.captureProgress = processor.captureReadiness.load();

    // A gain within half the parameters' 0.001 dB step of 0 is 0: a value set to 0 through the
    // parameter's normalised range comes back as about 1e-6.
    view.legacyEqCurve = false;
    for (const char* id : fpAudio::postEQ::ids)
        view.legacyEqCurve = view.legacyEqCurve || std::abs (processor.value (id)) >= 0.0005f;

    const int model = juce::jlimit (0, 9, (int) processor.value ("amp"));
    // Heavy needs amp mode, model 3 and voice 4 together. The model number stays 3, so the heavy
    // flag alone tells this voice apart.
    const bool heavy = view.ampMode && model == 3 && processor.ampVoice.load() == 4;
    view.amp.songMode = !view.ampMode;
    view.amp.heavy = heavy;
    view.amp.ampModel = model;

    view.amp.title =
        heavy ? juce::String ("Heavy Metal") : customerUI::name (FretprintProcessor::ampModelName (model));

    // drawRigSummary receives only view.rig, so these repeat values held elsewhere in the view and
    // must be kept equal to them.
    view.rig.ampMode = view.ampMode;
    view.rig.matchApplied = match.matchApplied;
    view.rig.ampModel = model;
    view.rig.cabOn = processor.value ("cabOn") > 0.5f;
}

void readPedalBoard (const FretprintProcessor& processor, int visibleSlots, PedalBoardView& board)
{
    // Clamped before the cast, since a negative count would turn into a huge size_t. Growing keeps
    // the existing slots with their pictures and texts; shrinking discards those at the end.
    board.slots.resize ((size_t) juce::jlimit (0, fpAudio::pedalBoardSlots, visibleSlots));
    for (size_t s = 0; s < board.slots.size(); ++s)
    {
        auto& slot = board.slots[s];
        const int index = (int) s;
        // Parameter values are numbers, so the type is rounded to the nearest integer and the
        // switch is compared with 0.5.
        slot.type = (int) std::lround (processor.value (fpAudio::pedalSlotId (index, "Type").toRawUTF8()));
        slot.on = processor.value (fpAudio::pedalSlotId (index, "On").toRawUTF8()) > 0.5f;
    }
}
} // namespace hardware
