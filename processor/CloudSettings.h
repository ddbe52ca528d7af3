#pragma once

#include "cloud/CloudConfig.h"

#include <juce_data_structures/juce_data_structures.h>

// Where the processor's account connection finds its service: the program's settings file may
// override the built-in addresses and client id under the keys below; a missing or empty key
// keeps the built-in value. The connection itself refuses addresses it may not use.
namespace strumvaleCloud
{

constexpr const char* serviceAddressKey = "cloudServiceAddress";
constexpr const char* authorizationEndpointKey = "cloudAuthorizationEndpoint";
constexpr const char* clientIdKey = "cloudClientId";

ConnectionConfig configFrom (const juce::PropertySet& settings);

} // namespace strumvaleCloud

// The configuration from the program's settings file, read through the settings-file check and
// without writing it (the built-in values when the file is absent or fails the check). Any mode,
// the window self-check included. Message thread.
strumvaleCloud::ConnectionConfig cloudConfigFromSettings();
