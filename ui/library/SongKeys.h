#pragma once

#include <juce_core/juce_core.h>

// The musical key of each catalogue song, as the library's key badge and row tooltip show it.
namespace songKeys
{

struct Key
{
    juce::String shortKey; // "F♯m", "Em", "C/G"
    juce::String longKey;  // "F-sharp minor", "E tonal centre"
    juce::String note;     // "Some sections change key", or empty
};

// The key of a song key text: through the alias list, then without a trailing " - Tone Only",
// " - DI" or " - V2" (a " - V2" text the table lists itself keeps its suffix), then the first
// row with exactly that text. An unknown song gives ("—", "Not verified", "").
Key lookup (const juce::String& song);

// "Song key: " + the long key, then ". " + the note when there is one.
juce::String tooltip (const juce::String& song);

// The number of rows in the table.
int tableSize();

} // namespace songKeys
