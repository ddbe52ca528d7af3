#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The settings that the shell and the framework's wrapper read as numbers: the two input mutes
// and the window position. The framework reads them with an integer parser that overflows on
// long digit runs (negating the lowest int is undefined), so a value is kept only when it is a
// plain integer of at most nine digits. Message thread.
namespace strumvaleShell
{

// Removes each of those settings that is not such an integer, so that its default applies;
// returns the keys removed.
juce::StringArray dropUnreadableNumbers (juce::PropertySet& settings);

} // namespace strumvaleShell
