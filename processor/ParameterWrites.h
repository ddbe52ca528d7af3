#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Writing plain values into the processor's parameter tree the way the tone library does it:
// through the parameter's host-notifying setter, so attachments and listeners follow.
namespace toneLibrary
{

// Sets parameter `id` to the plain `value`: clamped to its range and snapped to its grid (choices
// and integers to the nearest legal value). A value that is not finite, or an id that names no
// parameter, changes nothing; the result says whether a parameter was written.
bool setPlainValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value);

// A value read from a document as the float a parameter takes: NaN (which setPlainValue skips)
// when it is not a finite number or lies beyond float's range, where the cast would be undefined.
float floatOf (double value) noexcept;
float floatOf (const juce::var& value);

// Sets parameter `id` to its layout default.
void setDefaultValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id);

// The parameter's current plain value; 0 for an unknown id.
float plainValue (const juce::AudioProcessorValueTreeState& tree, const juce::String& id);

// Whether `id` is one of the settings a recipe never changes: the input, output, gate, routing,
// match and transpose controls; for a tone's own rig recipe (`ownRig`) also the learn duration,
// the global tempo and the metronome.
bool protectedFromRecipes (const juce::String& id, bool ownRig);

// For each property of `object` in its stored order: skips the ids `skip` accepts and the ids
// that name no parameter, and sets the others to the property's value read as a float. Nothing
// when `object` holds no object.
void applyParameterObject (juce::AudioProcessorValueTreeState& tree, const juce::var& object,
                           const std::function<bool (const juce::String&)>& skip);

// The object property `key` of `value` when it holds an object (not an array), else a void var.
juce::var objectProperty (const juce::var& value, const juce::Identifier& key);

// Whether `value` holds an object (not an array).
bool holdsObject (const juce::var& value) noexcept;

// The nine controls of a pedal-board slot, in the order slots are reset and exchanged
// (fpAudio::pedalSlotId names their parameters).
inline constexpr const char* pedalSlotControls[] = { "Type",  "On",          "Drive",  "Level",   "Tone",
                                                     "Tight", "Compression", "Attack", "Position" };

// Whether `value` holds a JSON number (an integer or a floating value).
bool isNumber (const juce::var& value) noexcept;

} // namespace toneLibrary
