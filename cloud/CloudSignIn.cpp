// Browser sign-in (OAuth 2.0 authorization code with PKCE, S256, and a loopback callback) and
// sign-out of the cloud connection.

#include "cloud/CloudConnection.h"

#include "platform/SecureRandom.h"
#include "cloud/CallbackListener.h"
#include "cloud/CloudText.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_events/juce_events.h>

namespace strumvaleCloud
{
namespace
{
// Five minutes for the user to finish in the browser.
constexpr int callbackWaitMs = 300000;
// Bounds each accept, so a cancel or thread exit is noticed about ten times a second.
constexpr int connectionPollMs = 100;
constexpr int maximumCallbackConnections = 32;
constexpr int callbackRequestByteLimit = 8192;
// Bounds the reading of one request, so a peer that connects and stays silent can't use up the
// whole wait.
constexpr int callbackReadTimeMs = 1500;
constexpr int maximumCodeLength = 2047;

const juce::String jsonContentType ("Content-Type: application/json\r\n");

// 32 bytes from the system's cryptographic source as base64url; empty if the source fails.
juce::String drawSecret()
{
    std::uint8_t bytes[32] = {};
    juce::String secret;

    if (platform::fillSecureRandom (bytes, sizeof (bytes)))
        secret = text::base64Url (bytes, sizeof (bytes));

    // Wipes the raw bytes from the stack; the returned text is then the only copy made here.
    juce::zerostruct (bytes);
    return secret;
}

// The fixed answer to the browser's request on the loopback port.
juce::String callbackReply (bool accepted)
{
    const juce::String status = accepted ? "200 OK" : "400 Bad Request";
    const juce::String body =
        accepted ? "Return to Strumvale to finish signing in." : "Invalid sign-in callback.";

    // Content-Length counts UTF-8 bytes, not characters. The no-store and no-referrer headers
    // matter because the address the browser has just loaded carries the code and the state.
    return "HTTP/1.1 " + status
           + "\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\nReferrer-Policy: "
             "no-referrer\r\nContent-Security-Policy: default-src 'none'; frame-ancestors "
             "'none'\r\nConnection: "
             "close\r\nContent-Length: "
           + juce::String ((juce::int64) body.getNumBytesAsUTF8()) + "\r\n\r\n" + body;
}

struct QueryParameter
{
    juce::String name, value;
};

// The parameters of a request target's query, names and values URL-decoded, in order; a
// parameter without "=" has an empty value.
std::vector<QueryParameter> queryParameters (const juce::String& target)
{
    std::vector<QueryParameter> result;
    auto query = target.fromFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);

    // Splitting comes before decoding, so an escaped separator stays inside its value:
    // "state=a%26b" gives one parameter with the value "a&b". Only the first "=" divides, so
    // "code=a=b" gives "a=b".
    for (const auto& part : juce::StringArray::fromTokens (query, "&", ""))
    {
        if (part.isEmpty())
            continue;

        const bool hasValue = part.containsChar ('=');
        result.push_back (
            { juce::URL::removeEscapeChars (part.upToFirstOccurrenceOf ("=", false, false)),
              hasValue ? juce::URL::removeEscapeChars (part.fromFirstOccurrenceOf ("=", false, false))
                       : juce::String() });
    }

    return result;
}

// Returns how often the name occurs and leaves the last occurrence in `value`, which is untouched
// when there is none. Callers must therefore look at the count before the value; requiring 1 also
// refuses duplicates.
int countOf (const std::vector<QueryParameter>& parameters, const juce::String& name, juce::String& value)
{
    int count = 0;
    for (const auto& p : parameters)
    {
        if (p.name == name)
        {
            ++count;
            value = p.value;
        }
    }
    return count;
}
} // namespace

//==============================================================================
void Connection::signIn()
{
    {
        const juce::ScopedLock sl (lock);

        if (state.busy || state.signedIn)
            return;

        state.busy = true;
        state.signInPending = true;
        state.accountMessage = "Opening Google in your browser...";
    }

    // Cleared here and not in performSignIn, so that a cancel made after this call but before the
    // thread picks up the command still counts.
    cancelRequested = false;
    pendingCommand = signInCommand;
    notify();
}

void Connection::signOut()
{
    {
        const juce::ScopedLock sl (lock);

        if (state.busy || !state.signedIn)
            return;

        state.busy = true;
        // The interface shows the user as signed out at once, while sessionToken stays until
        // performSignOut has used it to tell the service.
        state.signedIn = false;
        state.accountEmail.clear();
        state.accountMessage = "Signing out...";
    }

    pendingCommand = signOutCommand;
    notify();
}

// Only this digest goes into the browser's address. The verifier itself is sent later, in the code
// exchange, where it can be checked against the digest.
juce::String Connection::pkceChallenge (const juce::String& verifier)
{
    const juce::SHA256 digest (verifier.toRawUTF8(), verifier.getNumBytesAsUTF8());
    const auto raw = digest.getRawData();
    return text::base64Url (raw.getData(), raw.getSize());
}

// Every check must pass before a code is returned, and the order matters: the state is compared
// before "error" is looked at, so a request that doesn't know the state can neither deliver a code
// nor end the sign-in as declined.
juce::String Connection::callbackCode (const juce::String& requestText, const juce::String& expectedState,
                                       int port)
{
    // An empty expected state is refused first, as "state=" would otherwise match it.
    if (expectedState.isEmpty() || requestText.getNumBytesAsUTF8() > (std::size_t) callbackRequestByteLimit
        || !requestText.contains ("\r\n\r\n"))
        return {};

    const auto lines = juce::StringArray::fromLines (requestText);
    const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", "");

    // Doubled spaces produce empty tokens and so fail the count of three. A browser's own request
    // for "/favicon.ico" fails on "/?" and doesn't disturb the wait.
    if (requestLine.size() != 3 || requestLine[0] != "GET" || !requestLine[1].startsWith ("/?")
        || requestLine[2] != "HTTP/1.1")
        return {};

    int hostLines = 0;
    juce::String hostValue;

    for (const auto& line : lines)
    {
        if (line.startsWithIgnoreCase ("Host:"))
        {
            ++hostLines;
            hostValue = line.substring (5).trim();
        }
    }

    if (hostLines != 1 || hostValue != "127.0.0.1:" + juce::String (port))
        return {};

    const auto parameters = queryParameters (requestLine[1]);
    juce::String value;

    if (countOf (parameters, "state", value) != 1 || value != expectedState)
        return {};

    // Any "error" parameter counts as a decline, whatever its value, and wins over a "code" in the
    // same request.
    if (countOf (parameters, "error", value) > 0)
        return "!denied";

    if (countOf (parameters, "code", value) != 1 || value.isEmpty() || value.length() > maximumCodeLength)
        return {};

    return value;
}

//==============================================================================
void Connection::performSignIn()
{
    // The verifier and the state: two independent draws from the system's secure source.
    const auto verifier = drawSecret();
    const auto expectedState = drawSecret();

    // drawSecret reports failure as an empty string, so both draws are tested before either is
    // used.
    if (!text::isOpaque (verifier) || !text::isOpaque (expectedState))
        return authFailure ("Could not create secure sign-in. Try again.");

    // The service's challenge. Without a well-formed client identifier and an https
    // authorization page no answer can be accepted, so nothing is asked.
    const juce::String unavailable ("Sign-in service unavailable. Try again later.");

    if (!isWellFormedClientId (config.clientId)
        || !isPermittedAuthorizationEndpoint (config.authorizationEndpoint))
        return authFailure (unavailable);

    const auto challengeAnswer = request (endpoint ("/v1/auth/challenge").withPOSTData ("{}"), "POST",
                                          jsonContentType, accountByteLimit);

    if (challengeAnswer.status != 200 || challengeAnswer.tooLarge)
        return authFailure (unavailable);

    const auto challengeJson = text::parseJsonObject (challengeAnswer.body);
    const auto serviceChallenge = challengeJson["challenge"].toString();
    const auto nonce = challengeJson["nonce"].toString();

    // Missing properties read as empty text. The client identifier must equal the configured one,
    // so a disagreement between service and program ends here, before a browser opens.
    if (!challengeJson.isObject() || challengeJson["client_id"].toString() != config.clientId
        || !text::isOpaque (serviceChallenge) || !text::isOpaque (nonce))
        return authFailure (unavailable);

    if (stopRequested())
        return authFailure ("Sign-in cancelled.");

    // The loopback listener for the browser's return.
    CallbackListener listener;

    if (!listener.open())
        return authFailure ("Could not open a local sign-in callback. Check your firewall.");

    const int port = listener.port();

    if (port < 1)
        return authFailure ("Could not open sign-in callback.");

    // Built once and used twice: OAuth requires the exchange to repeat the redirect address of the
    // authorization request exactly. The final "/" is what makes the returning request start with
    // "/?".
    const auto redirectUri = "http://127.0.0.1:" + juce::String (port) + "/";

    // The sign-in page's address.
    const auto authorizationUrl = juce::URL (config.authorizationEndpoint)
                                      .withParameter ("client_id", config.clientId)
                                      .withParameter ("redirect_uri", redirectUri)
                                      .withParameter ("response_type", "code")
                                      .withParameter ("scope", "openid email")
                                      .withParameter ("state", expectedState)
                                      .withParameter ("nonce", nonce)
                                      .withParameter ("code_challenge", pkceChallenge (verifier))
                                      .withParameter ("code_challenge_method", "S256")
                                      .toString (true);

    // Open the browser from the message thread; the posted call holds the URL and a copy
    // of the launcher, never this connection.
    {
        const juce::ScopedLock sl (lock);
        state.accountMessage =
            "Finish signing in in your browser. No Gmail, Drive or Calendar access is requested.";
    }

    juce::MessageManager::callAsync ([launch = browserLauncher, authorizationUrl]
                                     { launch (authorizationUrl); });

    // Wait for the browser's callback; foreign or malformed requests are answered 400 and the
    // wait goes on, up to 32 connections.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + callbackWaitMs;
    const std::function<bool()> shouldStop = [this] { return stopRequested(); };
    juce::String result;

    // Ends on a result, a stop, the deadline or the 32nd connection. The counter has no step in
    // the loop header because an accept that merely timed out must not count.
    for (int handled = 0; handled < maximumCallbackConnections && !stopRequested()
                          && juce::Time::getMillisecondCounterHiRes() < deadline;)
    {
        auto connection = listener.accept (connectionPollMs);
        if (connection == nullptr)
            continue;

        ++handled;

        // shouldStop is passed down so that a cancel also ends the reading of a slow request.
        const auto received = CallbackListener::readRequest (*connection, callbackRequestByteLimit,
                                                             callbackReadTimeMs, shouldStop);
        const auto code = callbackCode (text::decodeUtf8 (received), expectedState, port);

        // "!denied" isn't empty, so a decline also gets the 200 page and ends the wait; only an
        // invalid callback gets 400.
        CallbackListener::writeReply (*connection, callbackReply (code.isNotEmpty()));
        connection->close();

        if (code.isNotEmpty())
        {
            result = code;
            break;
        }
    }

    // The port is given up before the exchange, since nothing more is expected on it.
    listener.close();

    if (result.isEmpty() || result == "!denied" || stopRequested())
    {
        // Tested first because a cancel can arrive together with a code or a decline, and the
        // user's own action should name the outcome. The last message also covers running out of
        // connections.
        if (cancelRequested.load())
            return authFailure ("Sign-in cancelled.");
        if (result == "!denied")
            return authFailure ("Google sign-in was declined.");
        return authFailure ("Sign-in timed out. Please try again.");
    }

    // Trade the code (with the verifier that proves this program asked for it) for a token.
    const auto exchangeBody = jsonBody ({ { "challenge", serviceChallenge },
                                          { "code", result },
                                          { "code_verifier", verifier },
                                          { "redirect_uri", redirectUri } });

    const auto exchangeAnswer = request (endpoint ("/v1/auth/google").withPOSTData (exchangeBody), "POST",
                                         jsonContentType, accountByteLimit);

    if (exchangeAnswer.status == 503)
        return authFailure ("Google sign-in is temporarily unavailable. Try again later.");

    // Any other status, or an answer over the limit, leaves the token empty and ends in the
    // failure below.
    const auto token = exchangeAnswer.status == 200 && !exchangeAnswer.tooLarge
                           ? text::parseJsonObject (exchangeAnswer.body)["access_token"].toString()
                           : juce::String();

    // Must precede the next request, which puts the token into a header line.
    if (!text::isOpaque (token))
        return authFailure ("Strumvale could not verify your Google sign-in. Try again.");

    // The account behind the token.
    const auto meAnswer =
        request (endpoint ("/v1/me"), "GET", "Authorization: Bearer " + token + "\r\n", accountByteLimit);
    // The token stays in a local variable until the account has loaded, so no failure on the way
    // leaves a half-made session behind.
    const auto email = meAnswer.status == 200 && !meAnswer.tooLarge
                           ? text::parseJsonObject (meAnswer.body)["email"]
                           : juce::var();

    if (!email.isString() || email.toString().isEmpty())
        return authFailure ("Could not load your account. Please sign in again.");

    // A cancel that arrived during the exchanges still wins over publishing the session.
    if (stopRequested())
        return authFailure ("Sign-in cancelled.");

    // Token and state change under one lock, so a snapshot never shows signedIn without the email
    // that belongs to it. Clearing busy lets the next command in.
    const juce::ScopedLock sl (lock);
    sessionToken = token;
    state.busy = false;
    state.cloudConnected = true;
    state.signedIn = true;
    state.signInPending = false;
    state.accountEmail = email.toString();
    state.accountMessage = "Signed in.";
}

void Connection::performSignOut()
{
    // A cancel still set from earlier belongs to another command and must not cut this request
    // short.
    cancelRequested = false;

    // Its status starts at 0, so a request that was skipped or never connected falls into the
    // "Signed out locally" case below.
    Response answer;

    // A token that is not well formed never goes into a header; the local sign-out stands.
    if (text::isOpaque (sessionToken))
        answer =
            request (endpoint ("/v1/auth/logout").withPOSTData ("{}"), "POST",
                     jsonContentType + "Authorization: Bearer " + sessionToken + "\r\n", accountByteLimit);

    const juce::ScopedLock sl (lock);
    // The token is forgotten whatever the service answered; the status only selects the message.
    sessionToken.clear();
    state.busy = false;
    state.signInPending = false;
    state.accountMessage = answer.status == 200
                               ? "Signed out."
                               : "Signed out locally. Server revocation could not be confirmed; the "
                                 "session expires within 7 days.";
}
} // namespace strumvaleCloud
