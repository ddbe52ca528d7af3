#pragma once

#include <juce_graphics/juce_graphics.h>

// The cabinet workspace's heading and backdrop, and the rig summary of the amp workspace.
namespace hardware
{
// Heading, backdrop and, for the full-rig amp models, the note that the capture includes the
// cabinet. The cabinet picture itself is a component the layout places.
void drawCabinet (juce::Graphics& g, int ampModel);

struct RigSummaryView
{
    bool ampMode = false;
    bool matchApplied = false;
    int ampModel = 0;
    bool cabOn = true;
    juce::String cabinetName; // the cabinet choice box's text
    juce::Image thumbnail;    // cabVisuals::cabinetPicture of the small cabinet pictures
};

// The rig summary's cabinet line: "Included with amp", the cabinet's name, or "Off".
juce::String rigCabinetText (const RigSummaryView& view);

// The rig summary above the transpose and source controls (panel coordinates). Drawing only.
void drawRigSummary (juce::Graphics& g, const RigSummaryView& view);
} // namespace hardware
