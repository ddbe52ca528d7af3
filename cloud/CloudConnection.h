#pragma once

#include "cloud/BrowserLauncher.h"
#include "cloud/CloudConfig.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace strumvaleCloud
{
// The program's client of its account service. Network work runs on the connection's own
// thread ("Strumvale cloud connection"), which takes one command at a time: a health check
// ("refresh"), a browser sign-in or a sign-out. The interface reads a copied `State`.
//
// The message thread calls the constructor, the destructor, `refresh`, `signIn`, `signOut`,
// `cancelSignIn` and `snapshot`; everything else runs on the connection thread. The session
// token is held in memory only and never written, logged or shown.
class Connection final : public juce::Thread
{
public:
    // What the account card shows; a plain copy taken under the connection's lock.
    struct State
    {
        bool busy = false;                    // a command is queued or running
        bool cloudConnected = false;          // the last health check accepted the service
        bool customerFeaturesEnabled = false; // the service's "customer_features_enabled"
        juce::int32 httpStatus = 0;           // status of the last health answer, 0 = none
        juce::String serverVersion;           // the service's "version", at most 80 characters
        juce::String cloudMessage{ "Not connected. Open Account to check the server." };
        bool signedIn = false;      // a session token is held
        bool signInPending = false; // a sign-in was started and has not ended
        juce::String accountEmail;
        juce::String accountMessage{ "Sign in with Google to connect your Strumvale account." };
    };

    // One HTTP answer. `status` is 0 when no connection was made; `body` is UTF-8 text, left
    // empty when more bytes arrived than the caller allowed (`tooLarge`).
    struct Response
    {
        int status = 0;
        juce::String body;
        bool tooLarge = false;
    };

    using RequestFunction = std::function<Response()>;

    // Builds the connection and starts its thread, which then waits for a command.
    // `healthRequest` answers the health check; when empty, `requestHealth` is used.
    // `launcher` opens the sign-in page; when empty, the system browser is used.
    explicit Connection (RequestFunction healthRequest, ConnectionConfig config = {},
                         BrowserLauncher launcher = {});

    // Asks the thread to exit, cancels the request in flight and waits at most 12 s for the
    // thread to stop.
    ~Connection() override;

    // Queue a health check, a sign-in or a sign-out; each is ignored while a command is queued
    // or running (and sign-in while signed in, sign-out while signed out).
    void refresh();
    void signIn();
    void signOut();

    // Ends a running sign-in (within about 100 ms while it waits for the browser) and cancels
    // the HTTP request in flight.
    void cancelSignIn();

    State snapshot() const;

    // The meaning of a health answer: only the service fields are filled in.
    static State interpret (const Response& response);

    // GET base address + "/health", at most 8192 bytes.
    Response requestHealth();

    // The one HTTP routine: `method` ("GET" or "POST"; a POST URL carries its POST data),
    // `extraHeaders` as lines each ending in CR LF, at most `byteLimit` bytes of body.
    // Connection thread only. No redirect is followed; addresses other than https (or plain
    // http to 127.0.0.1) are refused with an empty response.
    Response request (const juce::URL& url, const juce::String& method, const juce::String& extraHeaders,
                      int byteLimit);

    // A one-line JSON object of the pairs, in the given order.
    static juce::String jsonBody (const std::vector<std::pair<juce::String, juce::var>>& pairs);

    // The PKCE S256 challenge: base64url of the SHA-256 digest of the verifier's UTF-8 bytes.
    static juce::String pkceChallenge (const juce::String& verifier);

    // Validates the browser's request to the loopback port. Returns the authorization code,
    // "!denied" when the user declined, or an empty string when the request is not a valid
    // callback for `expectedState` on `port`.
    static juce::String callbackCode (const juce::String& requestText, const juce::String& expectedState,
                                      int port);

private:
    enum Command
    {
        none = 0,
        refreshCommand = 1,
        signInCommand = 2,
        signOutCommand = 3
    };

    // Every account request (challenge, code exchange, account, sign-out) reads at most this.
    static constexpr int accountByteLimit = 16384;

    void run() override;
    void runHealthCheck();
    void checkSession();
    void performSignIn();
    void performSignOut();

    // Ends an attempt or a session: idle, signed out, token forgotten, `message` shown.
    void authFailure (const juce::String& message);

    juce::URL endpoint (const juce::String& path) const;
    bool stopRequested() const;

    RequestFunction requestFunction;
    std::atomic<int> pendingCommand{ none };
    std::atomic<bool> cancelRequested{ false };
    juce::String sessionToken;
    juce::CriticalSection lock;
    State state;
    std::shared_ptr<juce::WebInputStream> currentStream;

    const ConnectionConfig config;
    const BrowserLauncher browserLauncher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Connection)
};
} // namespace strumvaleCloud
