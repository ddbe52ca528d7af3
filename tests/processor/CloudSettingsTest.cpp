#include "processor/CloudSettings.h"

#include "platform/ApplicationData.h"
#include "platform/SettingsFile.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// The settings file may replace each of the three values; blank or missing keys keep the
// built-in ones.
TEST (CloudSettings, SettingsOverrideTheBuiltInValues)
{
    const strumvaleCloud::ConnectionConfig builtIn;
    const struct
    {
        const char* address;
        const char* endpoint;
        const char* client;
        const char* wantAddress;
        const char* wantEndpoint;
        const char* wantClient;
    } cases[] = {
        { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
        { "http://127.0.0.1:8123", nullptr, nullptr, "http://127.0.0.1:8123", nullptr, nullptr },
        { "  https://example.test/api  ", "https://login.example.test/auth", "x", "https://example.test/api",
          "https://login.example.test/auth", "x" },
        { "   ", "", nullptr, nullptr, nullptr, nullptr },
    };
    for (const auto& c : cases)
    {
        juce::PropertySet settings;
        if (c.address != nullptr)
            settings.setValue (strumvaleCloud::serviceAddressKey, c.address);
        if (c.endpoint != nullptr)
            settings.setValue (strumvaleCloud::authorizationEndpointKey, c.endpoint);
        if (c.client != nullptr)
            settings.setValue (strumvaleCloud::clientIdKey, c.client);
        const auto config = strumvaleCloud::configFrom (settings);
        EXPECT_EQ (config.serviceAddress, c.wantAddress != nullptr ? c.wantAddress : builtIn.serviceAddress);
        EXPECT_EQ (config.authorizationEndpoint,
                   c.wantEndpoint != nullptr ? c.wantEndpoint : builtIn.authorizationEndpoint);
        EXPECT_EQ (config.clientId, c.wantClient != nullptr ? c.wantClient : builtIn.clientId);
    }
}

// The processor reads the settings file through the same bounded check as the shell, in every
// mode: a file that fails it (deeply nested, not a file at all, cut short) gives the built-in
// values at once, where the framework's loader crashed on the nesting and blocked on a FIFO; a
// good file still overrides them, its nested XML values read as the framework reads them.
TEST (CloudSettings, ReadThroughTheSettingsFileCheck)
{
    testHome::TemporaryHome home;
    const auto file = strumvalePlatform::programSettingsFileOptions().getDefaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    const strumvaleCloud::ConnectionConfig builtIn;
    const juce::String good =
        "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"cloudClientId\" val=\"custom\"/>"
        "<VALUE name=\"audioSetup\"><DEVICESETUP a=\"1\"/></VALUE></PROPERTIES>";
    const struct
    {
        const char* what;
        juce::String text; // written as the file's bytes; "fifo" makes a FIFO instead
        const char* clientId;
    } cases[] = {
        { "no file", {}, nullptr },
        { "100000 nested elements",
          "<PROPERTIES><VALUE name=\"cloudClientId\" val=\"deep\"/>"
              + juce::String::repeatedString ("<a>", 100000),
          nullptr },
        { "a FIFO with no writer", "fifo", nullptr },
        { "cut short", good.substring (0, good.length() - 20), nullptr },
        { "another document", "<html><VALUE name=\"cloudClientId\" val=\"x\"/></html>", nullptr },
        { "a good file", good, "custom" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ::unlink (file.getFullPathName().toRawUTF8());
        if (c.text == "fifo")
            ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        else if (c.text.isNotEmpty())
            ASSERT_TRUE (file.replaceWithText (c.text));
        const auto config = cloudConfigFromSettings();
        EXPECT_EQ (config.clientId, c.clientId != nullptr ? juce::String (c.clientId) : builtIn.clientId);
        EXPECT_EQ (config.serviceAddress, builtIn.serviceAddress);
    }

    juce::PropertySet values;
    juce::String error;
    ASSERT_TRUE (file.replaceWithText (good));
    ASSERT_TRUE (strumvalePlatform::readCheckedSettings (file, values, error)) << error;
    juce::PropertiesFile framework (file, strumvalePlatform::programSettingsFileOptions());
    EXPECT_EQ (values.getAllProperties(), framework.getAllProperties());
}
