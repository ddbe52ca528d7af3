#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The vocabulary of the processor's parameter tree: every parameter's id, display name, kind,
// range or choice list and default, in creation order. Everything that names a parameter (the
// settings snapshot, tone loading, sound sets, presets, saved state, the editor and svtool)
// uses these ids; the table lives here once.
namespace fpAudio
{

// Number of parameters in the tree.
constexpr int parameterCount = 216;

// The pedal board's slot count (upper bound of "pedalSlotCount").
constexpr int pedalBoardSlots = 12;

// Upper bound of the legacy "roomIr" parameter.
constexpr int legacyRoomParameterMaximum = 272;

enum class ParameterKind
{
    real,    // juce::AudioParameterFloat, interval 0.001, linear
    toggle,  // juce::AudioParameterBool
    choice,  // juce::AudioParameterChoice
    integer, // juce::AudioParameterInt
};

struct ParameterSpec
{
    juce::String id;
    juce::String name; // display name
    ParameterKind kind = ParameterKind::real;
    float minimum = 0.0f;      // choices: 0; toggles: 0
    float maximum = 1.0f;      // choices: the last index; toggles: 1
    float defaultValue = 0.0f; // raw value (choice index, 0/1 for toggles)
    juce::StringArray choices;

    // The range the framework's parameter of this kind uses.
    juce::NormalisableRange<float> range() const;
};

// All parameters in creation order. Built on first use (message thread); the processor's
// constructor touches it before any audio runs.
const std::vector<ParameterSpec>& parameterSpecs();

// The position of a parameter in creation order, or -1 for an unknown id. No allocation.
int parameterIndex (juce::StringRef id) noexcept;

// The value the parameter tree would hold after being set to `raw`: clamped to the range,
// snapped to the interval (choices and integers round halves to the even neighbour, as the
// framework does; toggles are 0 or 1).
float legalParameterValue (int index, float raw) noexcept;

// A fresh layout of the 216 parameters (version hint 1 on every id).
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// The pedal types shared by "pedal" and every "board<n>Type".
const juce::StringArray& pedalTypeNames();

// The id of one control ("Type", "On", "Drive", "Level", "Tone", "Tight", "Compression",
// "Position", "Attack") of pedal slot 0..11. Slot 0 names the legacy first-pedal parameters;
// any other control text for slot 0 gives "wahPosition".
juce::String pedalSlotId (int slot, const juce::String& control);

// Amplifier model names (index clamped to 0..9); 0..8 are the labels of the "amp" choice.
juce::String ampModelName (int index);

// Amp-studio voice names (index clamped to 0..4).
juce::String ampVoiceName (int index);

} // namespace fpAudio
