#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The pedals workspace: the heading and the pedal board (backdrops, pictures, lamps, the knob
// captions under each picture and each slot's status line).
namespace hardware
{
struct PedalKnobText
{
    juce::String label; // e.g. "Drive"
    juce::String value; // the knob's value text, e.g. "5.0"
};

struct PedalSlotView
{
    int type = 0;        // 0 empty, 1..7 a pedal
    bool on = true;      // the slot's On parameter is above 0.5
    juce::Image picture; // the pedal picture of the type (may be invalid)
    std::vector<PedalKnobText> knobs;
};

// One entry per visible slot, in slot order.
struct PedalBoardView
{
    std::vector<PedalSlotView> slots;
};

// The status line of slot s: "s+1 / On", "s+1 / Bypassed" or "s+1 / Empty".
juce::String slotStatus (int slot, int type, bool on);

// The heading of the pedals workspace (panel coordinates).
void drawPedal (juce::Graphics& g);

// The board in board coordinates; the canvas paints it moved by (-24, -334). Drawing only.
void drawPedalBoard (juce::Graphics& g, const PedalBoardView& view);

// A slot's status lamp centred on `centre` with unit u (0.034 x the drawn picture width).
void drawStatusLamp (juce::Graphics& g, juce::Point<float> centre, float u, bool on);
} // namespace hardware
