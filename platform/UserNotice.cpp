/*
 * Combines notices part by part and turns sentences into clauses that fit inside other messages.
 */
#include "platform/UserNotice.h"

namespace strumvalePlatform
{
namespace
{
juce::String joinedText (const juce::String& a, const juce::String& b)
{
    return a.isEmpty() ? b : b.isEmpty() ? a : a + " " + b;
}
} // namespace

juce::String asClause (const juce::String& sentence)
{
    auto text = sentence.trim();
    if (text.endsWithChar ('.'))
        text = text.dropLastCharacters (1);
    // For empty text both substrings are empty, so the result is empty too; the settings check
    // relies on that to see that there was no problem.
    return text.substring (0, 1).toLowerCase() + text.substring (1);
}

UserNotice joined (const UserNotice& first, const UserNotice& second)
{
    return { joinedText (first.line, second.line), joinedText (first.detail, second.detail) };
}

} // namespace strumvalePlatform
