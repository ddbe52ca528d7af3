#pragma once

#include <juce_core/juce_core.h>

namespace strumvalePlatform
{

// What a start-up check has to tell the user once: a short line that fits the editor's status
// line, and the whole account (paths and reasons) for standard error.
struct UserNotice
{
    juce::String line;   // for the status line; says what could not be used and what plays instead
    juce::String detail; // the whole sentence, for whoever reads the program's output

    bool isEmpty() const noexcept { return line.isEmpty() && detail.isEmpty(); }
};

// A sentence as a clause to go inside another: first letter in lower case, final full stop
// dropped ("The file is empty." -> "the file is empty").
juce::String asClause (const juce::String& sentence);

// Two notices as one, each part in order; an empty one adds nothing.
UserNotice joined (const UserNotice& first, const UserNotice& second);

} // namespace strumvalePlatform
