#pragma once

#include <juce_core/juce_core.h>

namespace toneLibrary
{

// The favourite tones, kept in a small JSON file that every running instance of the program
// shares: {"version": 1, "tones": [ids, sorted]} on one line. Each change re-reads the file,
// edits the set and rewrites it under a named inter-process lock, so that two instances never
// lose each other's changes. Message thread only.
class Favorites
{
public:
    // `favouritesFile` empty: "Strumvale/favorites.json" in the application-data folder. Reads
    // the file at once (refresh).
    explicit Favorites (const juce::File& favouritesFile = {});

    // Re-reads the file: on success `ids` become its list and `lastError` is cleared; on failure
    // `ids` stay as they were and `lastError` says why.
    bool refresh();

    // Reads the file's favourite ids into `into` (cleared first) in order of first appearance,
    // without duplicates. A missing file is an empty list. On failure sets `lastError`.
    bool read (juce::StringArray& into);

    // Adds (`favourite` true) or removes one id: re-reads the file, edits, sorts and rewrites it
    // while holding the inter-process lock (waiting at most one second for it). Every failure
    // leaves the file and `ids` as they were and sets `lastError`; an empty id fails silently.
    bool set (const juce::String& id, bool favourite);

    // The name of the inter-process lock that guards `target`: every instance that uses the same
    // file uses the same lock.
    static juce::String lockName (const juce::File& target);

    // The file the store uses when none is given.
    static juce::File defaultFile();

    juce::File file;
    juce::StringArray ids;  // sorted (case-sensitive), without duplicates
    juce::String lastError; // the last failure sentence, empty after a success; names no path

    // lastError followed by the file's path, for the error stream.
    juce::String lastErrorAndFile() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Favorites)
};

} // namespace toneLibrary
