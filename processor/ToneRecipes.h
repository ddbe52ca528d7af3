#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The recipe documents that refine a tone's starting rig when it is loaded: the recipe bank and
// its approved decisions, the Marlowe family's rigs, the Tarn tone's own JSON and the reverb
// companions. Each is a parsed JSON value; a document that does not parse is a void var and
// contributes nothing.
namespace toneLibrary
{

struct ToneRecipes
{
    juce::var bank;       // "EQAuditions.json": version, run, entries, withdrawnRuns
    juce::var decisions;  // "ApprovedToneWinners.json": version, run, basis, choices
    juce::var marlowe;    // "MarloweToneRigs.json": version, basis, tones
    juce::var tarn;       // "Tarn_96_MainRiff.json": the tone's profile with its "rig"
    juce::var companions; // "ReverbCompanions.json": schema, rows, skipped, policy
};

// Parses the five documents from their texts (through the bounded JSON parser).
ToneRecipes parseToneRecipes (const juce::String& bank, const juce::String& decisions,
                              const juce::String& marlowe, const juce::String& tarn,
                              const juce::String& companions);

// The embedded documents, parsed on the first call (thread-safe) and kept until exit.
const ToneRecipes& embeddedToneRecipes();

// Whether `recipe` is an object whose every property names a parameter of `tree` with a finite
// value that lies on that parameter's range and grid (within 0.001), with exactly 94 properties
// or as many as the tree has parameters.
bool validRecipe (const juce::var& recipe, const juce::AudioProcessorValueTreeState& tree);

// The "rig" "parameters" object of a tone's own profile JSON when its "song" and "name" are the
// given ones (a profile that names another tone gives no recipe); else a void var.
juce::var ownRigParameters (const juce::var& toneJson, const juce::String& song, const juce::String& name);

// The "rig" "parameters" object of a tone's JSON whatever tone it names; else a void var.
juce::var rigParameters (const juce::var& toneJson);

// The text of the embedded resource whose original file name is `fileName`; empty when there is
// no such resource.
juce::String embeddedText (const char* fileName);

} // namespace toneLibrary
