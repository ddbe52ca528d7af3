#include "processor/CloudSettings.h"

#include "platform/ApplicationData.h"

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
    const auto options = strumvalePlatform::programSettingsFileOptions();
    if (!options.getDefaultFile().existsAsFile())
        return {};
    juce::PropertiesFile file (options); // only read: nothing is set, so nothing is saved
    if (!file.isValidFile())
        return {};
    return strumvaleCloud::configFrom (file);
}
