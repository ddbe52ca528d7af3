#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// A stand-in for the account service and the identity provider, on 127.0.0.1 only. It serves
// the five endpoints with the real behaviour (challenges, single-use codes, PKCE S256 checked
// against the challenge the browser carried, bearer tokens, revocation) unless a test sets a
// scenario for a path, and it logs every request.
namespace cloudtest
{
struct LoggedRequest
{
    juce::String method, target, body;
    juce::StringPairArray headers; // names in lower case
};

struct Scenario
{
    enum class Kind
    {
        standard,           // the real behaviour, after `delayMs`
        answer,             // `status` and `body` after `delayMs`
        hang,               // read the request and never answer
        closeWithoutAnswer, // read the request and close the connection
        redirect            // `status` (a 3xx) with a Location header to `location`
    };

    Kind kind = Kind::answer;
    int status = 200;
    juce::String body;
    int delayMs = 0;
    juce::String location;
};

class StandInService
{
public:
    explicit StandInService (juce::String clientIdToReturn);
    ~StandInService();

    int port() const { return listenPort; }
    juce::String baseAddress() const { return "http://127.0.0.1:" + juce::String (listenPort); }

    void setScenario (const juce::String& path, Scenario scenario);
    void clearScenario (const juce::String& path);

    std::vector<LoggedRequest> log() const;
    std::vector<LoggedRequest> requestsTo (const juce::String& path) const;

    // Closes the listener; later requests find nothing on the port.
    void stop();

    // The identity provider's side of a sign-in: the browser presents the PKCE challenge and
    // redirect address from the authorization URL and receives a single-use code.
    juce::String authorize (const juce::String& codeChallenge, const juce::String& challengeMethod,
                            const juce::String& redirectUri);

    int pkceVerifications() const { return verifiedExchanges.load(); }
    bool isLiveToken (const juce::String& token) const;
    bool issuedNonce (const juce::String& nonce) const;
    bool issuedChallenge (const juce::String& challenge) const;
    juce::StringArray issuedTokens() const;

    static constexpr const char* accountEmail = "player@example.com";
    static juce::String readyHealthBody();
    static juce::String randomOpaque();

private:
    struct Answer
    {
        int status = 200;
        juce::String body;
        juce::String extraHeaders;
    };

    struct Grant
    {
        juce::String codeChallenge, redirectUri;
    };

    void serve();
    void handle (juce::StreamingSocket& connection);
    Answer defaultAnswer (const LoggedRequest& request);
    juce::String bearerToken (const LoggedRequest& request) const;
    bool waitInterruptibly (int ms) const;

    const juce::String clientId;
    juce::StreamingSocket listener;
    int listenPort = 0;
    std::atomic<bool> stopping{ false };
    std::thread server;

    mutable std::mutex mutex;
    std::vector<LoggedRequest> requests;
    std::map<juce::String, Scenario> scenarios;
    std::set<juce::String> issuedChallenges, usedChallenges, issuedNonces;
    std::map<juce::String, Grant> grants;
    std::set<juce::String> liveTokens;
    juce::StringArray allTokens;
    std::atomic<int> verifiedExchanges{ 0 };
};

// A one-line JSON object of the pairs.
juce::String jsonObject (std::initializer_list<std::pair<const char*, juce::var>> pairs);

// Sends `bytes` on a socket with MSG_NOSIGNAL (a closed peer must not end the test run).
bool sendAll (int socketHandle, const void* bytes, size_t size);
} // namespace cloudtest
