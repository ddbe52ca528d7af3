#pragma once

#include <juce_core/juce_core.h>

namespace launchPresentation
{

// The embedded launch plan ("LaunchPlan.json": "releaseNames" and "releaseStyles", song key ->
// text), parsed on first use and kept for the program's life. Any thread.
const juce::var& releasePlan();

// The song key of a song text: suffixes " - Tone Only", " - DI" and " - V2" removed (all of them
// when stacked), a few full texts renamed to the key the plan keeps them under, and a text that is
// some song's release name mapped to that song's key. `plan` is the launch plan to consult.
juce::String canonicalSong (const juce::String& song, const juce::var& plan);
juce::String canonicalSong (const juce::String& song); // with releasePlan()

} // namespace launchPresentation
