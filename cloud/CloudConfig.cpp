/*
 * Checks the configured addresses and client identifier as plain text, before a request is sent or
 * a browser opened. Both address checks cut out the authority and judge only that; no name is
 * looked up. The functions share no mutable state, so their order of use doesn't matter.
 */
#include "cloud/CloudConfig.h"

namespace strumvaleCloud
{
namespace
{
// The part of a URL between "scheme://" and the first "/", "?" or "#".
juce::String authorityOf (const juce::String& address, int schemeLength)
{
    const auto rest = address.substring (schemeLength);
    const auto end = rest.indexOfAnyOf ("/?#");
    return end < 0 ? rest : rest.substring (0, end);
}

bool isHttpsWithHost (const juce::String& address)
{
    static const juce::String scheme ("https://");

    if (!address.startsWithIgnoreCase (scheme) || address.containsAnyOf (" \t\r\n"))
        return false;

    const auto authority = authorityOf (address, scheme.length());
    return authority.isNotEmpty() && !authority.startsWithChar (':');
}

bool isLiteralLoopbackHttp (const juce::String& address)
{
    static const juce::String scheme ("http://");

    if (!address.startsWithIgnoreCase (scheme) || address.containsAnyOf (" \t\r\n"))
        return false;

    const auto authority = authorityOf (address, scheme.length());
    static const juce::String host ("127.0.0.1");

    if (authority == host)
        return true;

    if (!authority.startsWith (host + ":"))
        return false;

    const auto port = authority.substring (host.length() + 1);
    // At most five digits keeps getIntValue far from overflow; 65535 passes, while 0 and 65536 are
    // refused.
    return port.isNotEmpty() && port.length() <= 5 && port.containsOnly ("0123456789")
           && port.getIntValue() > 0 && port.getIntValue() < 65536;
}
} // namespace

juce::String normalisedServiceAddress (const juce::String& address)
{
    auto a = address.trim();
    while (a.endsWithChar ('/'))
        a = a.dropLastCharacters (1);
    return a;
}

bool isPermittedServiceAddress (const juce::String& address)
{
    return isHttpsWithHost (address) || isLiteralLoopbackHttp (address);
}

bool isPermittedAuthorizationEndpoint (const juce::String& address)
{
    return isHttpsWithHost (address);
}

bool isWellFormedClientId (const juce::String& clientId)
{
    static const juce::String suffix (".apps.googleusercontent.com");

    if (!clientId.endsWith (suffix))
        return false;

    const auto id = clientId.dropLastCharacters (suffix.length());

    // 12 digits, a hyphen and 32 characters make 45; testing the length first keeps id[12] in
    // range.
    return id.length() == 45 && id[12] == '-' && id.substring (0, 12).containsOnly ("0123456789")
           && id.substring (13).containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789");
}
} // namespace strumvaleCloud
