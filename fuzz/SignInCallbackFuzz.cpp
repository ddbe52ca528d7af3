// The request the browser sends to the sign-in's loopback listener, as the listener reads it:
// the code it takes out is either nothing, the denial marker, or a value decoded from the
// request itself, and only from a request to the listener's own host and port.
#include "cloud/CloudConnection.h"
#include "cloud/CloudText.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const juce::String state = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_abcde";
    static const int port = 43117;
    const auto request = strumvaleCloud::text::decodeUtf8 (juce::MemoryBlock (data, size));
    if (request.isEmpty())
        return 0;
    const auto code = strumvaleCloud::Connection::callbackCode (request, state, port);
    if (code.isEmpty() || code == "!denied")
        return 0;
    if (!request.contains ("127.0.0.1:" + juce::String (port)))
        svfuzz::broken ("a code taken from a request to another host");
    if (code.length() > request.length())
        svfuzz::broken ("a code longer than the request it came from");
    return 0;
}
