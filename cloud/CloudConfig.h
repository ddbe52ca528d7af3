#pragma once

#include <juce_core/juce_core.h>

namespace strumvaleCloud
{
// Where the connection finds its account service and the sign-in page. The owner fills it from
// the settings file; the defaults are the program's own values.
struct ConnectionConfig
{
    // Base address of the account service, without a trailing slash; endpoint paths such as
    // "/health" are appended to it. Must be https (a plain-http address is accepted only for
    // the literal loopback address 127.0.0.1, which the tests use).
    juce::String serviceAddress{ "https://api.strumvale.com" };

    // The OAuth 2.0 authorization endpoint opened in the user's browser. Must be https.
    juce::String authorizationEndpoint{ "https://accounts.google.com/o/oauth2/v2/auth" };

    // The OAuth client identifier registered for the program: twelve digits, a hyphen, 32
    // lower-case letters or digits and ".apps.googleusercontent.com". Empty until one is
    // registered and configured; sign-in stays unavailable while it is not well formed.
    juce::String clientId;
};

// The service address as it will be used: surrounding blanks and trailing slashes removed.
juce::String normalisedServiceAddress (const juce::String& address);

// True for an address the connection may send requests to: "https://" followed by a host, or
// "http://127.0.0.1" with an optional port. Anything else (other schemes, other plain-http
// hosts, host names that merely resolve to the loopback interface) is refused.
bool isPermittedServiceAddress (const juce::String& address);

// True for an authorization endpoint that may be opened in the browser: "https://" and a host.
bool isPermittedAuthorizationEndpoint (const juce::String& address);

// True when `clientId` has the registered client identifier's form.
bool isWellFormedClientId (const juce::String& clientId);
} // namespace strumvaleCloud
