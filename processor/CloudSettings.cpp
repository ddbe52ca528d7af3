#include "processor/CloudSettings.h"

#include "platform/ApplicationData.h"
#include "platform/SettingsFile.h"

namespace strumvaleCloud
{

ConnectionConfig configFrom (const juce::PropertySet& settings)
{
    ConnectionConfig config;
    auto take = [&settings] (const char* key, juce::String& field)
    {
        const auto value = settings.getValue (key).trim();
        if (value.isNotEmpty())
            field = value;
    };
    take (serviceAddressKey, config.serviceAddress);
    take (authorizationEndpointKey, config.authorizationEndpoint);
    take (clientIdKey, config.clientId);
    return config;
}

} // namespace strumvaleCloud

strumvaleCloud::ConnectionConfig cloudConfigFromSettings()
{
    // Through the same bounded check as the shell's, never the framework's loader: the file may
    // be damaged, huge, deeply nested or not a file at all, and this runs in every mode.
    juce::PropertySet values;
    juce::String error;
    if (!strumvalePlatform::readCheckedSettings (
            strumvalePlatform::programSettingsFileOptions().getDefaultFile(), values, error))
        return {};
    return strumvaleCloud::configFrom (values);
}
