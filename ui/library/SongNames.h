#pragma once

#include <juce_graphics/juce_graphics.h>

// The names under which the library shows and orders songs and tones. Pure functions of their
// arguments and of the embedded launch plan; any thread.
namespace toneLibrary
{

// A song text's title: without a trailing " - Tone Only", " - DI" or " - V2" (the first that
// applies) the title of the rest followed by that suffix; otherwise the part after the first
// " - " (all of it when there is none), trimmed. "Artist - Title" gives "Title".
juce::String songTitle (const juce::String& song);

// The library's song order: by title (natural, ignoring case: "Song 2" before "Song 10"), then by
// the whole label the same way, then by plain comparison of the labels.
bool songLess (const juce::String& a, const juce::String& b);

} // namespace toneLibrary

namespace launchPresentation
{

// The name under which a song is shown: the launch plan's "releaseNames" entry for the song's
// key when it is a non-empty string, else the key itself; empty for an empty key.
juce::String releaseName (const juce::String& song);

// The launch plan's "releaseStyles" entry for the song's key; empty when there is none.
juce::String songStyle (const juce::String& song);

} // namespace launchPresentation

namespace songBrowser
{

// The kind of part a tone name stands for, by the first keyword found in the lower-cased name:
// "Acoustic", "Clean", "Lead" (lead, solo, melody), "Rhythm" (rhythm, crunch, riff), else "Tone".
juce::String category (const juce::String& toneName);

// The colour the browser draws a category in.
juce::Colour categoryColour (const juce::String& category);

} // namespace songBrowser
