/*
 * Supplies the pixel rectangles of the editor's controls, as lists of name and rectangle for whole
 * workspaces and as small functions for repeated items. Names recur between lists: "input", "cab"
 * and "ampToggle" have a base position in the fixed list and another in a workspace's list, so the
 * list applied last decides. Rectangles are relative to the control's parent, and those for pedal
 * slots use the board's own coordinates. Nothing is stored; each call builds its result afresh.
 */
#include "ui/EditorLayout.h"

#include "ui/ControlSettings.h"

namespace editorLayout
{
using R = juce::Rectangle<int>;

// The flags change positions and one name: "reverb" and "amount" take the same cell, so only the
// one named for the current mode is placed. "songPartBox" and "presetBox" overlap from x 870 to
// 990 and cannot both be shown.
std::vector<Placement> fixedPlacements (bool effects, bool ampMode)
{
    // The effects card ends at y 800 (334 + 466) and would cover the gate row at 764. With effects
    // on, all three rows move down by 64, to 828, 875 and 942, which keeps their spacing.
    const int statusY = effects ? 942 : 878;
    const int gateY = effects ? 828 : 764;
    const int dialY = effects ? 875 : 811;
    // The workspace panel runs to the design's right and bottom edges: 480 + 1180 = 1660 and 64 +
    // 976 = 1040.
    return {
        // Children of the editor.
        { "content", R (480, 64, 1180, 976) },
        { "sidebar", R (0, 65, 480, 975) },
        { "modeButton", R (20, 12, 300, 40) },
        { "bpmLabel", R (766, 16, 76, 30) },
        { "bpmDownButton", R (846, 16, 24, 30) },
        { "bpmUpButton", R (872, 16, 24, 30) },
        { "metronomeButton", R (908, 16, 32, 30) },
        { "tunerButton", R (1200, 16, 80, 32) },
        { "looperButton", R (1290, 16, 90, 32) },
        { "routingButton", R (1394, 16, 90, 32) },
        { "accountButton", R (1500, 16, 120, 32) },
        { "browseButton", R (26, 993, 428, 28) },
        { "mode", R (34, 944, 412, 30) },
        // Over the mode buttons it holds "Amp Studio" whole and leaves "Song tones" and the amp
        // studio's preset box whole.
        { "metronomeCard", R (634, 58, 450, 218) },
        // Children of the workspace panel.
        { "ampModelBox", R (810, 29, 246, 38) },
        { "favouriteButton", R (1098, 19, 48, 48) },
        { "songPartBox", R (870, 81, 276, 36) },
        { "presetBox", R (650, 81, 340, 36) },
        { "savePresetButton", R (1000, 81, 146, 36) },
        { "songTonesButton", R (24, 81, 122, 36) },
        { "ampStudioButton", R (154, 81, 142, 36) },
        { "pedalsTab", R (398, 109, 80, 36) },
        { "cabinetTab", R (486, 109, 100, 36) },
        { "effectsTab", R (594, 109, 94, 36) },
        { "eqTab", R (696, 109, 80, 36) },
        { "learnButton", R (48, 645, 210, 48) },
        { "clearCalibrationButton", R (278, 645, 180, 48) },
        { "cancelButton", R (478, 645, 100, 48) },
        { "statusLabel", R (28, statusY, 1120, 24) },
        { "gateToggle", R (350, gateY, 200, 28) },
        { "chainPedals", R (28, 302, 216, 30) },
        { "chainAmp", R (256, 302, 216, 30) },
        { "chainCabinet", R (484, 302, 216, 30) },
        { "chainEffects", R (712, 302, 216, 30) },
        { "chainEQ", R (940, 302, 216, 30) },
        { "output", R (118, dialY, 206, 42) },
        { "gate", R (358, dialY, 206, 42) },
        { ampMode ? "reverb" : "amount", R (598, dialY, 206, 42) },
        { "doubler", R (838, dialY, 206, 42) },
        { "pedalOnToggle", R (250, 259, 125, 28) },
        { "pedal", R (44, 432, 324, 34) },
        { "ampToggle", R (632, 259, 125, 28) },
        { "amp", R (426, 432, 324, 34) },
        { "cabinetToggle", R (1014, 259, 125, 28) },
        { "cab", R (808, 432, 324, 34) },
        { "pedalDrive", R (44, 492, 130, 52) },
        { "pedalLevel", R (218, 492, 130, 52) },
        { "drive", R (426, 492, 130, 52) },
        { "input", R (600, 492, 130, 52) },
        { "bass", R (40, 622, 150, 54) },
        { "middle", R (220, 622, 150, 54) },
        { "treble", R (400, 622, 150, 54) },
        { "presence", R (580, 622, 150, 54) },
        { "resonance", R (760, 622, 150, 54) },
        { "master", R (940, 622, 150, 54) },
        { "link", R (602, 210, 185, 26) },
        { "source", R (822, 203, 310, 34) },
        // The tool cards either hold a control of the rig summary row whole or leave it whole: the
        // tuner card spans the transpose control, the looper card ends 8 px before "Learn my
        // guitar".
        { "tunerCard", R (415, 220, 380, 300) },
        { "looperCard", R (334, 240, 480, 300) },
        { "effectsCard", R (24, 334, 1132, 466) },
        { "transpose", R (550, 254, 245, 34) },
        { "setupCard", R (220, 170, 740, 470) },
        { "accountCard", R (24, 158, 1132, 596) },
    };
}

std::vector<Placement> eqPlacements()
{
    std::vector<Placement> list{
        // From just under the plate's top edge to just above the faders, so that the curve has room.
        { "outputEqView", R (398, 353, 720, 94) },
        { "resetEqButton", R (566, 654, 48, 48) },
        { "input", R (62, 679, 280, 28) },
        { "link", R (834, 679, 280, 28) },
    };
    // Columns follow the order of eqBands, and each fader is placed under its parameter's name. At
    // a pitch of 100 and a width of 92, neighbours stand 8 px apart: the first starts at x 94, the
    // tenth at 994.
    int column = 0;
    for (const auto& band : controlSettings::eqBands())
        list.push_back ({ band.parameter, R (94 + 100 * column++, 451, 92, 194) });
    return list;
}

// The position pad lies entirely inside the cabinet editor and shares its bottom edge (426 + 288 =
// 376 + 338 = 714), so the pad has to be in front to receive the mouse.
std::vector<Placement> cabinetPlacements()
{
    return {
        { "cabinetToggle", R (638, 196, 192, 28) },
        { "cab", R (40, 196, 550, 34) },
        { "micCabinetEditor", R (40, 376, 1092, 338) },
        { "micPositionPad", R (304, 426, 572, 288) },
    };
}

std::vector<Placement> ampPlacements (bool songMode)
{
    std::vector<Placement> list{
        { "source", R (822, 254, 310, 36) },
        { "ampTube", R (850, 197, 282, 32) }, // 6 px under the amp box and the ">" button
        { "ampToggle", R (954, 124, 170, 25) },
        { "ampModelBox", R (798, 153, 300, 38) },
        { "previousAmpButton", R (752, 153, 36, 38) },
        { "nextAmpButton", R (1108, 153, 36, 38) },
    };
    // The learn button gets exactly the rectangle of "source", so only one of the two can be
    // visible at a time.
    if (songMode)
        list.push_back ({ "learnButton", R (822, 254, 310, 36) });
    return list;
}

// Counts visible toggles only, so hidden ones leave no gap: index 0 starts at x 830 and index 1 at
// 980, 5 px after the first ends. The row overlaps "ampTube", so the two should not be shown
// together.
R voicingToggle (int visibleIndex)
{
    return { 830 + 150 * visibleIndex, 194, 145, 28 };
}

// The 12 px gap after the last slot is left off, since n slots have n - 1 gaps. Expects at least
// one slot.
int pedalCanvasWidth (int visibleSlots)
{
    return visibleSlots * pedalSlotPitch - 12;
}

// Slots count from 0, so the first column starts at the board's left edge.
int pedalColumn (int slot)
{
    return pedalSlotPitch * slot;
}

R pedalTypeBox (int slot)
{
    return { pedalColumn (slot) + 10, 14, 254, 30 };
}

R moveEarlierButton (int slot)
{
    return { pedalColumn (slot) + 12, 341, 32, 26 };
}

// Mirrors the earlier button: the type box spans 10 to 264 within the column, and the two buttons
// sit 2 px inside its ends, at 12 and at 230 + 32 = 262.
R moveLaterButton (int slot)
{
    return { pedalColumn (slot) + 230, 341, 32, 26 };
}
} // namespace editorLayout
