#pragma once

#include <juce_core/juce_core.h>

namespace songTempos
{

// The tempo in BPM of a catalogue tone of `song` named `toneName`, or 0 when its song has no
// known tempo. Suffixes (" - DI", " - V2", " - Tone Only") are looked through. Any thread.
float lookup (const juce::String& song, const juce::String& toneName);

} // namespace songTempos
