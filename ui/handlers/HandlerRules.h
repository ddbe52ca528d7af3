#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

// The decisions behind the editor's control handlers, as plain functions of what they read, so
// that each rule can be checked on its own. Message thread.
namespace handlerRules
{

// A typed tempo: accepted only without a host tempo, as digits with at most one ".", finite and
// within 30..300 BPM. The accepted value, or nothing.
std::optional<double> acceptTempoText (const juce::String& text, float hostBpm);

// One step of the tempo buttons from `bpm`: down to ceil(bpm) - 1, up to floor(bpm) + 1,
// within 30..300.
double steppedTempo (double bpm, int direction);

// The item `direction` (+1 or -1) places from `selected` that is enabled, wrapping; `selected`
// itself when no other item is; -1 when there are no items.
int adjacentEnabledItem (const std::vector<bool>& enabled, int selected, int direction);

// Where the pedal board scrolls after a slot was added to `shownSlots`, so the new slot shows.
int pedalScrollAfterAdding (int shownSlots);

// Sets a parameter to a plain value inside a change gesture, through its own normalisation so
// that the host and the attachments hear of it. False for an unknown id.
bool setWithGesture (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plainValue);

// Flips a bool parameter inside a change gesture: off when its normalised value is above 0.5,
// else on. False for an unknown id.
bool toggleWithGesture (juce::AudioProcessorValueTreeState& tree, const juce::String& id);

// The tuner, looper and account cards: at most one of them is open.
struct CardVisibility
{
    bool tuner = false, looper = false, account = false;
};
enum class Card
{
    tuner,
    looper,
    account
};
// The cards after a click on the button of `clicked`: a second click closes its card; opening
// one closes the others.
CardVisibility toggledCards (CardVisibility before, Card clicked);

} // namespace handlerRules
