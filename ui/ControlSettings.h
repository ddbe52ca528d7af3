#pragma once

#include "ui/EditorText.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// Every control's settings in one place: texts, accessible titles, tooltips, looks, colours,
// items and parameter bindings. The editor's constructor applies these tables; the tests and the
// snapshot tool walk them. Controls are named by their component id: a bound control's id is its
// parameter id, every other control has a role name given here.
namespace controlSettings
{
// The looks a control can be given (the editor owns one instance of each).
enum class Look
{
    inherited, // the editor's own look
    hardware,
    player,
    eqFader,
    eqReset,
    cardButton,
    learn,
    songPicker,
    invisibleSwitch,
    meter,
    pedalKnob,
};

enum class Style
{
    rotary, // rotary, horizontal-and-vertical drag
    linear, // linear horizontal
};

struct DialSetting
{
    const char* parameter;
    const char* caption;
    Style style;
    valueText::Format format;
    int decimals;
    Look look; // player: text box on the right, editable, 64 x 26
};

// The eighteen main dials, in the order of the editor's `dials`.
const std::array<DialSetting, 18>& dials();

struct ChoiceSetting
{
    const char* parameter;
    juce::StringArray items; // empty: the parameter's own choice labels
};

// The six choice boxes, in the order of the editor's `choices`; item ids are index + 1.
const std::array<ChoiceSetting, 6>& choices();

// The pedal types, in item order (ids 1 to 8).
const juce::StringArray& pedalNames();

struct EqBand
{
    const char* parameter;
    const char* label;
};

// The graphic EQ's ten bands.
const std::array<EqBand, 10>& eqBands();

// The amp-studio voicing switches: text and parameter.
struct Voicing
{
    const char* text;
    const char* parameter;
};
const std::array<Voicing, 8>& voicings();

// Buttons, toggles, labels and boxes that are not parameter dials: one row per control.
struct ControlSetting
{
    const char* id;      // the component id
    const char* text;    // button text; empty: none set
    const char* title;   // accessible title; empty: the text
    const char* tooltip; // empty: none
    Look look;
    juce::uint32 onColour = 0;     // button-on colour, 0: unchanged
    juce::uint32 textOnColour = 0; // text-on colour, 0: unchanged
    const char* studioStyle = "";  // the "studioStyle" property, empty: none
    const char* studioCaption = "";
    bool visible = true;           // the state construction leaves it in
    const char* binding = "";      // the parameter a toggle is bound to, empty: none
    juce::uint32 buttonColour = 0; // the button's fill colour, 0: the look's
};

const std::vector<ControlSetting>& controls();

// The row of a control id, or nullptr.
const ControlSetting* find (const juce::String& id);

// The signal-chain buttons: text, caption, workspace shown.
struct ChainButton
{
    const char* text;
    const char* caption;
    int workspace;
};
const std::array<ChainButton, 5>& chainButtons();

// The editor look's colours, and the song picker look's menu colours: colour id and colour.
std::vector<std::pair<int, juce::Colour>> editorLookColours();
std::vector<std::pair<int, juce::Colour>> songPickerColours();
} // namespace controlSettings
