#include "app/SettingsNumbers.h"

#include <gtest/gtest.h>

// The mutes and the window position are kept only as plain integers the framework's reader
// takes without overflow (it negated the lowest int for "-2147483648"); anything else is
// dropped so that its default applies, and other settings are never touched.
TEST (SettingsNumbers, KeepsOnlyPlainIntegers)
{
    const struct
    {
        const char* value;
        bool kept;
    } cases[] = {
        { "0", true },
        { "1", true },
        { "-100", true },
        { "999999999", true },
        { "-999999999", true },
        { "1000000000", false },
        { "-2147483648", false },
        { "99999999999999999999", false },
        { "", false },
        { "-", false },
        { "true", false },
        { " 1", false },
        { "1.5", false },
        { "+1", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        juce::PropertySet settings;
        for (const char* key : { "strumValeInputMuted", "shouldMuteInput", "windowX", "windowY", "other" })
            settings.setValue (key, c.value);
        const auto removed = strumvaleShell::dropUnreadableNumbers (settings);
        EXPECT_EQ (removed.size(), c.kept ? 0 : 4);
        for (const char* key : { "strumValeInputMuted", "shouldMuteInput", "windowX", "windowY" })
            EXPECT_EQ (settings.containsKey (key), c.kept) << key;
        EXPECT_EQ (settings.getValue ("other"), juce::String (c.value));
    }
}
