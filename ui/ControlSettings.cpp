/*
 * Holds the editor's control data as constant tables: dials, choice boxes, EQ bands, voicing
 * switches, chain buttons and the remaining controls. Each table is a function-local static, built
 * on the first call and returned by reference, so references and pointers to rows stay valid while
 * the program runs. The editor pairs rows with its own arrays by position, except for the general
 * controls, which it looks up by id. The two colour lists are built afresh on each call from the
 * palette.
 */
#include "ui/ControlSettings.h"

#include "ui/Palette.h"
#include "ui/hardware/Workspace.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace controlSettings
{
using valueText::Format;

const std::array<DialSetting, 18>& dials()
{
    // Row i configures the editor's dials[i], and the editor also reaches single dials by a fixed
    // index, such as the gate dial. Moving a row therefore means moving the matching index
    // constant too. The number in each row is the count of decimal places handed to the slider.
    static const std::array<DialSetting, 18> table{ {
        { "drive", "Preamp gain", Style::rotary, Format::tenths, 2, Look::hardware },
        { "input", "Input trim / dB", Style::linear, Format::decibel, 1, Look::player },
        { "output", "Output Level", Style::linear, Format::decibel, 1, Look::player },
        { "gate", "Noise Gate", Style::linear, Format::gate, 1, Look::player },
        { "amount", "Match Amount", Style::linear, Format::percent, 2, Look::player },
        { "link", "Channel link", Style::linear, Format::percent, 2, Look::player },
        { "doubler", "Doubler", Style::linear, Format::percent, 2, Look::player },
        { "delay", "Delay", Style::rotary, Format::percent, 2, Look::inherited },
        { "reverb", "Reverb", Style::linear, Format::percent, 2, Look::player },
        { "time", "Delay time / ms", Style::linear, Format::none, 1, Look::inherited },
        { "pedalDrive", "Pedal gain", Style::rotary, Format::tenths, 2, Look::hardware },
        { "pedalLevel", "Pedal level", Style::rotary, Format::tenths, 2, Look::hardware },
        { "bass", "Bass", Style::rotary, Format::tenths, 2, Look::hardware },
        { "middle", "Mid", Style::rotary, Format::tenths, 2, Look::hardware },
        { "treble", "Treble", Style::rotary, Format::tenths, 2, Look::hardware },
        { "presence", "Presence", Style::rotary, Format::tenths, 2, Look::hardware },
        { "resonance", "Resonance", Style::rotary, Format::tenths, 2, Look::hardware },
        { "master", "Master", Style::rotary, Format::tenths, 2, Look::hardware },
    } };
    return table;
}

const juce::StringArray& pedalNames()
{
    // The position is the meaning: the editor gives item i the id i + 1, so "Empty" is 1 and
    // "Orbit octave" is 8. The combo box attachment maps the parameter's value to an item by
    // position, so inserting, removing or reordering a name changes which pedal a stored value
    // shows.
    static const juce::StringArray names{ "Empty",         "Gold grit +", "Lift boost",   "Sweep wah",
                                          "Green trail 9", "Sun drive 1", "Soft squeeze", "Orbit octave" };
    return names;
}

const std::array<ChoiceSetting, 6>& choices()
{
    // The rows follow the editor's choice indices, and each item list follows its parameter's
    // value order. The empty "cab" list makes the editor take the labels from the parameter
    // itself, so those names are kept in one place. The "pedal" row copies the same names the
    // board slots use, which keeps the first pedal's box in step with the others.
    static const std::array<ChoiceSetting, 6> table{ {
        { "amp",
          { "Clean tube", "British head capture", "515 / V30 full rig", "515 red capture", "515 blue capture",
            "Mega boogie 4 full rig", "Slow 1000 lead rig", "Sexi Super Lead capture", "Guitar synth" } },
        { "cab", {} },
        { "source", { "Input 1 / left", "Input 2 / right", "Stereo input" } },
        { "mode", { "Mono output", "Stereo (linked EQ)", "Stereo (separate EQ)" } },
        { "duration", { "10 seconds", "15 seconds", "20 seconds" } },
        { "pedal", pedalNames() },
    } };
    return table;
}

const std::array<EqBand, 10>& eqBands()
{
    // Each band sits an octave above the one before, from 31.25 Hz up to 16 kHz. The label does
    // more than caption a fader: the editor also builds the accessible title and the tooltip from
    // it, so "1 kHz" gives "Output EQ 1 kHz".
    static const std::array<EqBand, 10> table{ {
        { "gEq31", "31.25 Hz" },
        { "gEq62", "62.5 Hz" },
        { "gEq125", "125 Hz" },
        { "gEq250", "250 Hz" },
        { "gEq500", "500 Hz" },
        { "gEq1000", "1 kHz" },
        { "gEq2000", "2 kHz" },
        { "gEq4000", "4 kHz" },
        { "gEq8000", "8 kHz" },
        { "gEq16000", "16 kHz" },
    } };
    return table;
}

const std::array<Voicing, 8>& voicings()
{
    // Two texts occur twice: "Bright" and "Mid boost" each name one blue and one progressive
    // switch. The parameter is what tells them apart, and the editor uses it as the component id
    // as well, so a lookup by text would be ambiguous.
    static const std::array<Voicing, 8> table{ {
        { "Bright", "blueBright" },
        { "Mid boost", "blueMidBoost" },
        { "FET input", "blueFet" },
        { "Air / Ultra", "progressiveAir" },
        { "Bright", "progressiveBright" },
        { "Bite", "progressiveBite" },
        { "Mid boost", "progressiveMidBoost" },
        { "Soar", "progressiveSoar" },
    } };
    return table;
}

const std::array<ChainButton, 5>& chainButtons()
{
    // The text is also part of the component id, which the editor forms as "chain" plus the text:
    // "Cabinet" gives "chainCabinet". Rewording a button therefore changes the id it is found by,
    // while the caption can change freely.
    static const std::array<ChainButton, 5> table{ {
        { "Pedals", "PEDALS", hardware::pedalsWorkspace },
        { "Amp", "AMP", hardware::ampWorkspace },
        { "Cabinet", "CAB", hardware::cabinetWorkspace },
        { "Effects", "SPACE", hardware::effectsWorkspace },
        { "EQ", "EQ", hardware::eqWorkspace },
    } };
    return table;
}

const std::vector<ControlSetting>& controls()
{
    // The rows store colours as packed integers so that 0 can mean "unchanged". These locals are
    // read on each call, but they matter just once, when the static table below is first built.
    const auto accent = palette::accent.getARGB();
    const auto text = palette::text.getARGB();
    const auto amber = palette::amber.getARGB();
    // Rows are aggregates filled from the left, and omitted trailing fields take the defaults of
    // the struct. To reach a late field, the ones before it must be spelled out: the "ampTab" row
    // writes two zero colours, a style and an empty caption just to set visible to false. Swapping
    // two neighbouring strings still compiles, so check the field order when adding a row.
    static const std::vector<ControlSetting> table{
        // Header: these stay children of the editor itself.
        { "modeButton", "Strumvale", "", "Click to switch between song tones and your own amp",
          Look::songPicker },
        { "browseButton", "Browse tones", "", "Search artists, songs and tone variants", Look::cardButton, 0,
          0, "quiet" },
        { "bpmLabel", "", "Global BPM",
          "Click to type a tempo, including decimals. DAW tempo takes priority.", Look::inherited },
        { "bpmDownButton", "-", "Decrease BPM", "", Look::cardButton },
        { "bpmUpButton", "+", "Increase BPM", "", Look::cardButton },
        { "metronomeButton", "Metronome", "Metronome", "Open metronome controls.", Look::inherited },
        { "tunerButton", "Tuner", "", "", Look::cardButton, accent, text, "quiet" },
        { "looperButton", "Looper", "", "", Look::cardButton, accent, text, "quiet" },
        { "accountButton", "Account", "",
          "Account and background Strumvale cloud connection. Your local tones remain available.",
          Look::cardButton, 0, 0, "quiet", "", true, "", 0xff252d32 },
        { "routingButton", "Routing", "", "", Look::cardButton, accent, 0, "quiet" },
        // The metronome card's controls.
        { "metronomeToggle", "Metronome on", "", "", Look::inherited, 0, 0, "", "", true, "metronomeOn" },
        { "accentToggle", "Accent beat 1", "Metronome first-beat accent",
          "Optional higher-pitched click on beat one of each bar. Off: all clicks sound the same.",
          Look::inherited, 0, 0, "", "", true, "metronomeAccent" },
        // Mode row, tabs and presets (in the workspace panel).
        { "songTonesButton", "Song tones", "", "", Look::cardButton, accent, 0, "mode" },
        { "ampStudioButton", "Amp Studio", "", "", Look::cardButton, accent, 0, "mode", "Amp studio" },
        { "previousAmpButton", "<", "Previous amp", "", Look::cardButton, accent },
        { "nextAmpButton", ">", "Next amp", "", Look::cardButton, accent },
        { "matchTab", "Match", "", "", Look::cardButton, accent, 0, "quiet" },
        { "eqTab", "EQ", "", "", Look::cardButton, accent, 0, "quiet" },
        { "cabinetTab", "Cabinet", "", "", Look::cardButton, accent, 0, "quiet" },
        { "pedalsTab", "Pedals", "", "", Look::cardButton, accent, 0, "quiet" },
        { "effectsTab", "Effects", "", "", Look::cardButton, accent, text, "quiet" },
        { "ampTab", "Amp", "", "", Look::cardButton, 0, 0, "quiet", "", false },
        { "savePresetButton", "Save preset...", "",
          "Save the complete custom rig locally: amp, cabinet, pedals, effects and EQ.", Look::inherited },
        { "previousToneButton", "<", "", "Previous tone in this song", Look::inherited, 0, 0, "", "", false },
        { "nextToneButton", ">", "", "Next tone in this song", Look::inherited, 0, 0, "", "", false },
        { "favouriteButton", "", "", "Save this specific tone for quick access in Browse tones / Favorites.",
          Look::cardButton, amber, amber, "star" },
        // Learn and match.
        { "learnButton", "Learn my guitar", "", "", Look::learn },
        { "clearCalibrationButton", "Clear calibration", "",
          "Discard the cached guitar performance for this session.", Look::cardButton },
        { "cancelButton", "Cancel", "", "", Look::cardButton, accent },
        { "ampToggle", "Amp", "", "", Look::inherited, 0, 0, "", "", true, "ampOn" },
        { "cabinetToggle", "Cabinet", "", "", Look::inherited, 0, 0, "", "", true, "cabOn" },
        { "pedalOnToggle", "Pedal on", "", "", Look::inherited, 0, 0, "", "", true, "pedalOn" },
        { "gateToggle", "Gate", "Noise gate enabled",
          "Optional noise gate for tight riffs. Off preserves quiet picking and sustain. Your threshold is "
          "remembered.",
          Look::inherited, 0, 0, "", "", true, "gateOn" },
        // Pedal board and EQ.
        { "pedalFootswitch", "", "Pedal footswitch", "Click to bypass or enable this pedal",
          Look::invisibleSwitch, 0, 0, "", "", false },
        { "addPedalButton", "+", "Add pedal slot",
          "Add a pedal slot (up to 12). Scroll sideways to see your full chain.", Look::cardButton, 0, 0, "",
          "", false },
        { "resetEqButton", "Reset EQ", "Reset EQ",
          "Flatten all ten bands and any preserved legacy EQ. Input trim and channel link stay unchanged.",
          Look::eqReset, 0, 0, "", "", false },
    };
    return table;
}

const ControlSetting* find (const juce::String& id)
{
    // A linear search that returns the first match, so ids must be unique for a later row to be
    // reachable. The address stays good because the table is static and handed out as const, so it
    // does not grow after construction.
    for (const auto& row : controls())
        if (id == row.id)
            return &row;
    return nullptr;
}

std::vector<std::pair<int, juce::Colour>> editorLookColours()
{
    // White is opaque (alpha ff), while the transparent value has alpha 00, so the outline around
    // slider text boxes is not drawn at all.
    const juce::Colour white (0xffffffff), transparent (0x00000000);
    return {
        { juce::ResizableWindow::backgroundColourId, palette::background },
        { juce::Label::textColourId, palette::muted },
        { juce::TextButton::buttonColourId, palette::raised },
        { juce::TextButton::textColourOffId, white },
        { juce::ComboBox::backgroundColourId, palette::raised },
        { juce::ComboBox::outlineColourId, palette::line },
        { juce::ComboBox::textColourId, white },
        { juce::Slider::rotarySliderFillColourId, palette::accent },
        { juce::Slider::thumbColourId, white },
        { juce::Slider::trackColourId, palette::accent },
        { juce::Slider::backgroundColourId, palette::line },
        { juce::Slider::textBoxOutlineColourId, transparent },
        { juce::Slider::textBoxTextColourId, white },
        // The dialogs (the preset prompt and its messages) and their text field.
        { juce::AlertWindow::backgroundColourId, palette::panel },
        { juce::AlertWindow::textColourId, palette::text },
        { juce::AlertWindow::outlineColourId, palette::line },
        { juce::TextEditor::backgroundColourId, palette::raised },
        { juce::TextEditor::textColourId, palette::text },
        { juce::TextEditor::outlineColourId, palette::line },
        { juce::TextEditor::focusedOutlineColourId, palette::accent },
        { juce::TextEditor::highlightColourId, palette::accent.withAlpha (0.3f) },
        { juce::TextEditor::highlightedTextColourId, palette::text },
        { juce::CaretComponent::caretColourId, palette::accent },
    };
}
std::vector<std::pair<int, juce::Colour>> songPickerColours()
{
    // The highlight is the accent at 24% opacity, so the raised menu background shows through and
    // the highlighted row's text stays readable on it.
    return {
        { juce::PopupMenu::backgroundColourId, palette::raised },
        { juce::PopupMenu::textColourId, juce::Colour (0xffffffff) },
        { juce::PopupMenu::headerTextColourId, palette::muted },
        { juce::PopupMenu::highlightedBackgroundColourId, palette::accent.withAlpha (0.24f) },
        { juce::PopupMenu::highlightedTextColourId, palette::text },
    };
}
} // namespace controlSettings
