#pragma once

#include <juce_core/juce_core.h>

namespace svtool
{
// Reads a command-line number written as plain decimal digits with at most one decimal point
// ("48000", "22050.5"); anything else ("22050.0.0", "1e5", "", "fast") is refused. At most 20
// characters.
bool parseDecimal (const juce::String& text, double& value);
} // namespace svtool
