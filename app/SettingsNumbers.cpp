/*
 * Tests the stored text of a fixed list of keys and removes the entries that fail, skipping absent
 * keys.
 */
#include "app/SettingsNumbers.h"

namespace strumvaleShell
{
namespace
{
const char* const numberKeys[] = { "strumValeInputMuted", "shouldMuteInput", "windowX", "windowY" };

bool isPlainInteger (const juce::String& text)
{
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    // Nine digits reach at most 999999999, within a 32-bit int's 2147483647; "-" alone leaves no
    // digits and fails.
    return digits.isNotEmpty() && digits.length() <= 9 && digits.containsOnly ("0123456789");
}
} // namespace

juce::StringArray dropUnreadableNumbers (juce::PropertySet& settings)
{
    juce::StringArray removed;
    for (const char* key : numberKeys)
        if (settings.containsKey (key) && !isPlainInteger (settings.getValue (key)))
        {
            settings.removeValue (key);
            removed.add (key);
        }
    return removed;
}

} // namespace strumvaleShell
