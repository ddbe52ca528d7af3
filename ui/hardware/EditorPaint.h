#pragma once

#include "ui/hardware/AmpFaceDrawing.h"
#include "ui/hardware/CabinetDrawing.h"
#include "ui/hardware/PedalBoardDrawing.h"
#include "ui/hardware/SpectrumDrawing.h"
#include "ui/hardware/Workspace.h"

#include <juce_graphics/juce_graphics.h>

class FretprintProcessor;

// Everything of the editor that is not a control: the header, the workspace headings and the
// composites of each workspace, drawn from a plain view of the values the editor read. The
// editor's paint fills an EditorView and calls paintEditor; tests and snapshots do the same.
namespace hardware
{
constexpr int panelX = 480; // the workspace panel's corner in editor coordinates
constexpr int panelY = 64;

struct EditorView
{
    int workspace = ampWorkspace;
    bool ampMode = false;
    bool hostTempo = false; // the host gives a tempo
    juce::String songTitle; // the current tone's release name (song mode title)
    float inputPeak = 0.0f; // linear peaks of the processor's meters
    float outputPeak = 0.0f;
    double capturedSeconds = 0.0; // seconds of the running capture
    float captureProgress = 0.0f; // 0..1, the capture's sample stability
    bool legacyEqCurve = false;   // any of the five post-EQ gains is not 0
    MatchGraphView match;
    AmpFaceView amp;
    RigSummaryView rig;
};

// The y of the workspace rule: 804 on the effects workspace, else 740.
int ruleY (int workspace) noexcept;

// The match workspace's heading, graph caption and guidance line for a view.
juce::String matchHeading (const EditorView& view);
juce::String matchGraphCaption (const EditorView& view);
juce::String matchGuidance (const EditorView& view);

// The whole editor painting, in editor coordinates (1660 x 1040). Drawing only.
void paintEditor (juce::Graphics& g, const EditorView& view);

// The meters and the dial-row captions of every workspace (panel coordinates).
void drawMeters (juce::Graphics& g, const EditorView& view);

// The bounds, in panel coordinates, of the "INPUT" and "OUTPUT" meters on a workspace.
juce::Rectangle<float> inputMeterBounds (int workspace) noexcept;
juce::Rectangle<float> outputMeterBounds (int workspace) noexcept;

// Fills the parts of a view that the processor holds: mode, meters, learn state, match,
// reference, display curves, output mode, amp model and heavy voice, cabinet state and the
// legacy EQ flag. The editor's own state (workspace, live spectrum, pictures, texts of its
// controls, the song title) is left as it is. Message thread.
void readProcessor (const FretprintProcessor& processor, EditorView& view);

// Sizes the board to `visibleSlots` (clamped to 0..12) and reads each slot's type and On
// parameter; the pictures and knob texts (the editor's) are left as they are. Message thread.
void readPedalBoard (const FretprintProcessor& processor, int visibleSlots, PedalBoardView& board);
} // namespace hardware
