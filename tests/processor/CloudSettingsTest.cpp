#include "processor/CloudSettings.h"

#include <gtest/gtest.h>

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
