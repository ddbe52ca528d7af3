/*
 * Runs a small HTTP/1.1 server on a loopback port for the tests and, on the test's side, hands out
 * sign-in codes. One worker thread accepts a connection, reads and logs the request, then answers
 * from the scenario set for its path or from the default sign-in logic. A full sign-in takes a
 * challenge from the server, a code from authorize() and an exchange of both for a token, which
 * then opens /v1/me until logout. Test threads and the worker share the log, scenarios, codes and
 * tokens under one mutex, while the stop flag and the exchange counter are atomic.
 */
#include "tests/cloud/StandInService.h"

#include "cloud/CloudText.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <sys/socket.h>

namespace cloudtest
{
namespace
{
// Every request of these tests goes to 127.0.0.1 directly: a proxy named in the environment
// must not see (or forward) any of them.
struct DirectNetworkEnvironment : ::testing::Environment
{
    void SetUp() override
    {
        // Both spellings are cleared because HTTP libraries differ in which one they read. The
        // last argument of setenv replaces a value that is already there.
        for (const char* name :
             { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
            ::unsetenv (name);
        ::setenv ("no_proxy", "*", 1);
        ::setenv ("NO_PROXY", "*", 1);
    }
};

// Registration happens during static initialisation, so it is in place before the tests run.
// GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] auto* const directNetwork =
    ::testing::AddGlobalTestEnvironment (new DirectNetworkEnvironment);

bool containsBlankLine (const juce::MemoryBlock& bytes)
{
    const auto* d = static_cast<const char*> (bytes.getData());
    // Adding 4 to i, rather than subtracting it from the unsigned size, keeps blocks shorter than
    // four bytes from wrapping around.
    for (size_t i = 0; i + 4 <= bytes.getSize(); ++i)
        if (std::memcmp (d + i, "\r\n\r\n", 4) == 0)
            return true;
    return false;
}

// A status outside the list still gets a phrase, so a scenario may use any number: 418 is sent as
// "418 Status".
juce::String statusText (int status)
{
    switch (status)
    {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

} // namespace

juce::String jsonObject (std::initializer_list<std::pair<const char*, juce::var>> pairs)
{
    auto* object = new juce::DynamicObject();
    // The var holds a reference to the object and frees it on return. A key given twice keeps its
    // last value.
    juce::var holder (object);
    for (const auto& [key, value] : pairs)
        object->setProperty (key, value);
    return juce::JSON::toString (holder, true);
}

bool sendAll (int socketHandle, const void* bytes, size_t size)
{
    const auto* p = static_cast<const char*> (bytes);
    while (size > 0)
    {
        // send() may accept just part of the data, so the loop moves on by what was taken: if 3000
        // of 5000 bytes go out, the next call offers the remaining 2000. An empty buffer succeeds
        // without a call.
        const auto sent = ::send (socketHandle, p, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        p += sent;
        size -= (size_t) sent;
    }
    return true;
}

StandInService::StandInService (juce::String clientIdToReturn)
    : clientId (std::move (clientIdToReturn))
{
    // Port 0 lets the system choose a free port, so test runs side by side do not collide; the
    // number is read back below.
    if (!listener.createListener (0, "127.0.0.1"))
        throw std::runtime_error ("stand-in service: no listener on 127.0.0.1");

    listenPort = listener.getBoundPort();
    // The thread starts in the constructor body because the mutex and the maps are declared after
    // it in the class and must exist before serve() touches them.
    server = std::thread ([this] { serve(); });
}

StandInService::~StandInService()
{
    stop();
}

void StandInService::stop()
{
    // The order matters: the flag ends the worker's loops, the join waits for it, and only then is
    // the listener closed, so the worker does not wait on a closed socket. A second call, such as
    // the destructor's after an explicit stop, finds nothing to join.
    stopping = true;
    if (server.joinable())
        server.join();
    listener.close();
}

void StandInService::setScenario (const juce::String& path, Scenario scenario)
{
    // The path must be given without a query string, because handle() strips the query before its
    // lookup. A request that has already copied its scenario is not affected.
    const std::lock_guard<std::mutex> g (mutex);
    scenarios[path] = std::move (scenario);
}

void StandInService::clearScenario (const juce::String& path)
{
    const std::lock_guard<std::mutex> g (mutex);
    scenarios.erase (path);
}

std::vector<LoggedRequest> StandInService::log() const
{
    const std::lock_guard<std::mutex> g (mutex);
    return requests;
}

std::vector<LoggedRequest> StandInService::requestsTo (const juce::String& path) const
{
    std::vector<LoggedRequest> matching;
    // log() takes the lock and returns a copy, so this loop runs unlocked over a snapshot. The
    // query is ignored: "/v1/me?x=1" counts as "/v1/me".
    for (auto& r : log())
        if (r.target.upToFirstOccurrenceOf ("?", false, false) == path)
            matching.push_back (r);
    return matching;
}

juce::String StandInService::authorize (const juce::String& codeChallenge,
                                        const juce::String& challengeMethod, const juce::String& redirectUri)
{
    if (challengeMethod != "S256" || !strumvaleCloud::text::isOpaque (codeChallenge))
        return {};

    const auto code = "code-" + randomOpaque();
    const std::lock_guard<std::mutex> g (mutex);
    // The challenge and redirect address are kept with the code so that the later exchange can be
    // compared with both.
    grants[code] = { codeChallenge, redirectUri };
    return code;
}

bool StandInService::isLiveToken (const juce::String& token) const
{
    const std::lock_guard<std::mutex> g (mutex);
    return liveTokens.count (token) > 0;
}

bool StandInService::issuedNonce (const juce::String& nonce) const
{
    const std::lock_guard<std::mutex> g (mutex);
    return issuedNonces.count (nonce) > 0;
}

bool StandInService::issuedChallenge (const juce::String& challenge) const
{
    const std::lock_guard<std::mutex> g (mutex);
    // An exchange moves a challenge from the issued set to the used one, so both are searched and
    // the answer stays true after sign-in.
    return issuedChallenges.count (challenge) > 0 || usedChallenges.count (challenge) > 0;
}

juce::StringArray StandInService::issuedTokens() const
{
    const std::lock_guard<std::mutex> g (mutex);
    // Unlike the live set, this list keeps tokens after logout.
    return allTokens;
}

juce::String StandInService::readyHealthBody()
{
    return jsonObject ({ { "service", "strumvale-api" },
                         { "database", true },
                         { "status", "foundation_ready" },
                         { "version", "2.7.1" },
                         { "customer_features_enabled", true },
                         { "auth_enabled", true } });
}

juce::String StandInService::randomOpaque()
{
    juce::uint8 bytes[32];
    juce::Random::getSystemRandom().fillBitsRandomly (bytes, sizeof (bytes));
    return strumvaleCloud::text::base64Url (bytes, sizeof (bytes));
}

bool StandInService::waitInterruptibly (int ms) const
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        // Sleeping in 5 ms slices lets stop() cut a long delay short; false tells the caller to
        // drop the request.
        if (stopping)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

void StandInService::serve()
{
    while (!stopping)
    {
        // The 20 ms limit makes the loop look at the stop flag regularly even when no client
        // connects.
        if (listener.waitUntilReady (true, 20) != 1)
            continue;

        // Connections are handled one at a time, so a hanging or delayed request holds up the
        // next. The socket closes when this pointer goes out of scope, which is also how a
        // scenario closes without an answer.
        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());
        if (connection != nullptr)
            handle (*connection);
    }
}

juce::String StandInService::bearerToken (const LoggedRequest& request) const
{
    const auto authorization = request.headers["authorization"];
    return authorization.startsWith ("Bearer ") ? authorization.substring (7) : juce::String();
}

void StandInService::handle (juce::StreamingSocket& connection)
{
    // Read the head, then as many body bytes as Content-Length announces.
    juce::MemoryBlock bytes;
    char chunk[1024];
    // One three-second deadline covers head and body together.
    const auto giveUp = juce::Time::getMillisecondCounterHiRes() + 3000;

    auto readSome = [&]
    {
        // A quiet wait counts as success, so the calling loop goes round again and checks the flag
        // and the deadline. False means the peer closed or the read failed.
        if (connection.waitUntilReady (true, 20) != 1)
            return true;
        const int n = connection.read (chunk, (int) sizeof (chunk), false);
        if (n <= 0)
            return false;
        bytes.append (chunk, (size_t) n);
        return true;
    };

    while (!containsBlankLine (bytes) && !stopping && juce::Time::getMillisecondCounterHiRes() < giveUp)
        if (!readSome())
            break;

    const auto text = bytes.toString();
    const auto head = text.upToFirstOccurrenceOf ("\r\n\r\n", false, false);
    auto lines = juce::StringArray::fromLines (head);

    LoggedRequest request;
    // Missing tokens read as empty strings, so a connection that sent nothing is still logged,
    // with an empty method and target.
    const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", "");
    request.method = requestLine[0];
    request.target = requestLine[1];

    for (int i = 1; i < lines.size(); ++i)
        request.headers.set (lines[i].upToFirstOccurrenceOf (":", false, false).trim().toLowerCase(),
                             lines[i].fromFirstOccurrenceOf (":", false, false).trim());

    // The 4 is the blank line's "\r\n\r\n": after a head of 120 bytes the body starts at offset
    // 124. Without a Content-Length the announced length is 0 and no further read takes place.
    const auto headBytes = (size_t) head.getNumBytesAsUTF8() + 4;
    const auto contentLength = (size_t) request.headers["content-length"].getIntValue();

    while (bytes.getSize() < headBytes + contentLength && !stopping
           && juce::Time::getMillisecondCounterHiRes() < giveUp)
        if (!readSome())
            break;

    if (bytes.getSize() > headBytes)
        request.body = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()) + headBytes,
                                               (int) (bytes.getSize() - headBytes));

    const auto path = request.target.upToFirstOccurrenceOf ("?", false, false);
    Scenario scenario;
    bool hasScenario = false;
    {
        // The request is logged before any answer goes out, so a client holding its reply can
        // already be found in the log. The scenario is copied so that hanging and waiting happen
        // without the lock, which the tests need meanwhile.
        const std::lock_guard<std::mutex> g (mutex);
        requests.push_back (request);
        if (auto it = scenarios.find (path); it != scenarios.end())
        {
            scenario = it->second;
            hasScenario = true;
        }
    }

    Answer answer;

    if (hasScenario)
    {
        switch (scenario.kind)
        {
            case Scenario::Kind::hang:
                // Hold the connection open without a word until the client gives up.
                while (!stopping)
                {
                    const int ready = connection.waitUntilReady (true, 20);
                    // Readable with nothing to read means the client has closed; bytes that do
                    // arrive are discarded.
                    if (ready < 0
                        || (ready == 1 && connection.read (chunk, (int) sizeof (chunk), false) <= 0))
                        break;
                }
                return;

            case Scenario::Kind::closeWithoutAnswer:
                return;

            case Scenario::Kind::redirect:
                // The header text carries its own line ending because the reply inserts it as it
                // stands before the blank line.
                answer = { scenario.status, {}, "Location: " + scenario.location + "\r\n" };
                break;

            case Scenario::Kind::answer:
                answer = { scenario.status, scenario.body, {} };
                break;

            case Scenario::Kind::standard:
                break;
        }

        if (scenario.delayMs > 0 && !waitInterruptibly (scenario.delayMs))
            return;

        // The default answer is worked out after the delay, so it reflects the state at that
        // moment.
        if (scenario.kind == Scenario::Kind::standard)
            answer = defaultAnswer (request);
    }
    else
    {
        answer = defaultAnswer (request);
    }

    // Content-Length counts UTF-8 bytes, not characters: "é" adds 2.
    const auto bodyBytes = answer.body.getNumBytesAsUTF8();
    const auto reply =
        "HTTP/1.1 " + juce::String (answer.status) + " " + statusText (answer.status)
        + "\r\nContent-Type: application/json\r\nContent-Length: " + juce::String ((juce::int64) bodyBytes)
        + "\r\nConnection: close\r\n" + answer.extraHeaders + "\r\n" + answer.body;

    sendAll (connection.getRawSocketHandle(), reply.toRawUTF8(), reply.getNumBytesAsUTF8());
}

StandInService::Answer StandInService::defaultAnswer (const LoggedRequest& request)
{
    const auto path = request.target.upToFirstOccurrenceOf ("?", false, false);
    const bool jsonPost = request.method == "POST" && request.headers["content-type"] == "application/json";
    // The lock is held to the end and is not recursive, so the code below reads the sets directly;
    // calling isLiveToken() here would deadlock.
    const std::lock_guard<std::mutex> g (mutex);

    if (path == "/health" && request.method == "GET")
        return { 200, readyHealthBody(), {} };

    if (path == "/v1/auth/challenge" && jsonPost && request.body == "{}")
    {
        const auto challenge = randomOpaque(), nonce = randomOpaque();
        issuedChallenges.insert (challenge);
        issuedNonces.insert (nonce);
        return { 200,
                 jsonObject ({ { "client_id", clientId }, { "challenge", challenge }, { "nonce", nonce } }),
                 {} };
    }

    if (path == "/v1/auth/google" && jsonPost)
    {
        const auto body = juce::JSON::parse (request.body);
        const auto code = body["code"].toString();
        const auto verifier = body["code_verifier"].toString();
        const auto grant = grants.find (code);

        // The test for a found grant must come first, since the last operand dereferences it. A
        // refusal at this point uses up neither code nor challenge.
        const bool known = grant != grants.end() && issuedChallenges.count (body["challenge"].toString()) > 0
                           && grant->second.redirectUri == body["redirect_uri"].toString();

        if (!known)
            return { 400, jsonObject ({ { "error", "invalid_grant" } }), {} };

        // The PKCE proof: SHA-256 of the verifier, base64url, against the browser's challenge.
        const auto digest = juce::SHA256 (verifier.toRawUTF8(), verifier.getNumBytesAsUTF8()).getRawData();
        // The raw digest bytes are encoded, not their hex text. The comparison has to precede the
        // erase below, which invalidates the iterator.
        const bool proved = strumvaleCloud::text::base64Url (digest.getData(), digest.getSize())
                            == grant->second.codeChallenge;

        // Codes and challenges are single-use.
        grants.erase (grant);
        issuedChallenges.erase (body["challenge"].toString());
        usedChallenges.insert (body["challenge"].toString());

        // This check follows the erasing, so a wrong verifier also spends the code and the
        // challenge.
        if (!proved)
            return { 400, jsonObject ({ { "error", "invalid_grant" } }), {} };

        ++verifiedExchanges;
        const auto token = randomOpaque();
        liveTokens.insert (token);
        allTokens.add (token);
        return { 200, jsonObject ({ { "access_token", token }, { "token_type", "Bearer" } }), {} };
    }

    const auto token = bearerToken (request);

    if (path == "/v1/me" && request.method == "GET")
        return liveTokens.count (token) > 0 ? Answer{ 200, jsonObject ({ { "email", accountEmail } }), {} }
                                            : Answer{ 401, jsonObject ({ { "error", "unauthorized" } }), {} };

    if (path == "/v1/auth/logout" && jsonPost && request.body == "{}")
    {
        // erase() reports whether the token was live, so check and revocation are one step and a
        // second logout with the same token gets 401.
        if (liveTokens.erase (token) > 0)
            return { 200, "{}", {} };
        return { 401, jsonObject ({ { "error", "unauthorized" } }), {} };
    }

    // A known path with the wrong method, content type or, where it is compared, body also ends
    // here: "{ }" instead of "{}" gives 404.
    return { 404, jsonObject ({ { "error", "not_found" } }), {} };
}
} // namespace cloudtest
