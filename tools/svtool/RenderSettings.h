#pragma once

#include "processor/SettingsSnapshot.h"

#include <juce_core/juce_core.h>

namespace svtool
{
// Largest render settings file read.
constexpr std::size_t maxRenderSettingsBytes = 1u << 20;

// Reads render settings: one JSON object of parameter id -> number (or true/false), each id a
// parameter's and each value within its range (a whole number for choices, toggles and
// integers). Applied over `values` only when every entry is sound; otherwise `values` is left
// as it was and `error` holds one sentence naming `path`.
bool readRenderSettingsText (const juce::String& text, const juce::String& path,
                             fpAudio::ParameterValues& values, juce::String& error);

// The same for a file, the path taken relative to the working directory, read through the
// bounded reader (a regular file of at most maxRenderSettingsBytes of UTF-8); a file that cannot
// be read is named by its path as given too.
bool readRenderSettings (const juce::String& path, fpAudio::ParameterValues& values, juce::String& error);
} // namespace svtool
