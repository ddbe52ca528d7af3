// The account service's replies: the first two bytes are the HTTP status (mostly 200), the rest
// the body. The health answer is interpreted as the connection does it, and the body is read as
// the sign-in's challenge, token and account answers are.
#include "cloud/CloudConnection.h"
#include "cloud/CloudText.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    strumvaleCloud::Connection::Response response;
    const int code = data[0] | (data[1] << 8);
    response.status = code % 7 == 0 ? code % 600 : 200;
    response.tooLarge = code % 11 == 0;
    response.body = strumvaleCloud::text::decodeUtf8 (juce::MemoryBlock (data + 2, size - 2));

    const auto state = strumvaleCloud::Connection::interpret (response);
    if (state.cloudMessage.isEmpty())
        svfuzz::broken ("a health answer without a message");
    if (state.cloudConnected && (response.status != 200 || state.serverVersion.isEmpty()))
        svfuzz::broken ("connected on an answer that is not a good one");
    if (state.serverVersion.length() > 80)
        svfuzz::broken ("a server version longer than shown");

    const auto answer = strumvaleCloud::text::parseJsonObject (response.body);
    if (!answer.isVoid() && (!answer.isObject() || svfuzz::varDepth (answer) > 32))
        svfuzz::broken ("a reply parsed to something other than a shallow object");
    for (const char* key : { "challenge", "nonce", "client_id", "access_token" })
    {
        const auto value = answer[key].toString();
        if (strumvaleCloud::text::isOpaque (value) && value.length() != 43)
            svfuzz::broken ("an opaque token of the wrong length");
    }
    [[maybe_unused]] const bool email = answer["email"].isString() && answer["email"].toString().isNotEmpty();
    return 0;
}
