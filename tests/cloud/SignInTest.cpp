/*
 * Drives the Google sign-in from signIn() to sign-out, with the test playing the browser and a
 * local service answering the HTTP calls. A full sign-in fetches a challenge, hands an
 * authorization URL to the captured launcher, takes the callback on a loopback port, exchanges the
 * code for a token and loads the account with it. The tests stop or break that chain at its steps
 * and check the state, the requests the service logged and the URLs that were launched. Scenarios
 * stay set on the service until cleared, so loops that change one must clear it before the next
 * sign-in.
 */
#include "tests/cloud/CloudFixture.h"

#include "cloud/CloudText.h"

using cloudtest::Scenario;
using strumvaleCloud::Connection;

namespace
{
// Shown while the callback is awaited. It can appear before the launcher has run, since the launch
// goes through the message loop; the last test depends on that.
const juce::String
    waitingMessage ("Finish signing in in your browser. No Gmail, Drive or Calendar access is requested.");
// Used for failures before the browser opens: a refused or invalid challenge answer, or a
// configuration that cannot be used.
const juce::String unavailable ("Sign-in service unavailable. Try again later.");
const juce::String signedOutLocally (
    "Signed out locally. Server revocation could not be confirmed; the session expires within 7 days.");

Scenario answer (int status, juce::String body)
{
    Scenario s;
    s.status = status;
    s.body = std::move (body);
    return s;
}

// Builds the three fields the client checks before it opens the browser, so that a row can spoil
// one of them and keep the other two valid.
juce::String challengeAnswer (const juce::String& clientId, const juce::String& challenge,
                              const juce::String& nonce)
{
    return cloudtest::jsonObject (
        { { "client_id", clientId }, { "challenge", challenge }, { "nonce", nonce } });
}
} // namespace

using CloudSignIn = cloudtest::CloudFixture;

TEST_F (CloudSignIn, AFullSignInPassesThePkceCheckAndLoadsTheAccount)
{
    Scenario slowChallenge;
    slowChallenge.kind = Scenario::Kind::standard;
    // Keeps the service's usual answer but holds it back for 200 ms. Without the delay the
    // connection could already be waiting for the browser when the first snapshot is taken, and
    // the opening message would be missed.
    slowChallenge.delayMs = 200;
    service.setScenario ("/v1/auth/challenge", slowChallenge);

    auto connection = connect();
    connection->signIn();

    // Read straight after the call: signIn() has to mark the state busy and pending itself,
    // without waiting for the service.
    auto s = connection->snapshot();
    EXPECT_TRUE (s.busy && s.signInPending);
    EXPECT_EQ (s.accountMessage, juce::String ("Opening Google in your browser..."));

    auto page = waitForBrowser();
    ASSERT_NE (page, nullptr);

    s = connection->snapshot();
    EXPECT_TRUE (s.busy && s.signInPending);
    EXPECT_EQ (s.accountMessage, waitingMessage);

    // The sign-in page's address: the endpoint and its eight parameters in order.
    EXPECT_EQ (page->endpoint, juce::String ("https://accounts.google.com/o/oauth2/v2/auth"));
    juce::StringArray names;
    for (const auto& [name, value] : page->query)
        names.add (name);
    EXPECT_EQ (
        names.joinIntoString (","),
        juce::String (
            "client_id,redirect_uri,response_type,scope,state,nonce,code_challenge,code_challenge_method"));
    EXPECT_EQ (page->get ("client_id"), cloudtest::testClientId);
    EXPECT_EQ (page->get ("redirect_uri"), "http://127.0.0.1:" + juce::String (page->callbackPort()) + "/");
    EXPECT_GT (page->callbackPort(), 0);
    EXPECT_EQ (page->get ("response_type"), juce::String ("code"));
    EXPECT_EQ (page->get ("scope"), juce::String ("openid email"));
    EXPECT_TRUE (strumvaleCloud::text::isOpaque (page->get ("state")));
    // The nonce must be the one the service issued with its challenge, not a value made up by the
    // client.
    EXPECT_TRUE (service.issuedNonce (page->get ("nonce")));
    EXPECT_EQ (page->get ("code_challenge_method"), juce::String ("S256"));

    // The accepted reply only tells the browser that the callback was taken. The code exchange and
    // the account request still follow, hence the wait for idle before the result is read.
    EXPECT_EQ (cloudtest::deliver (page->callbackPort(),
                                   cloudtest::wholeRequest (validCallback (*page, authorize (*page)))),
               cloudtest::acceptedReply);
    ASSERT_TRUE (waitUntilIdle (*connection));

    s = connection->snapshot();
    EXPECT_TRUE (s.signedIn);
    // No refresh has run in this test, so a completed sign-in must set the connected flag by
    // itself.
    EXPECT_TRUE (s.cloudConnected);
    EXPECT_FALSE (s.signInPending);
    EXPECT_EQ (s.accountEmail, juce::String (cloudtest::StandInService::accountEmail));
    EXPECT_EQ (s.accountMessage, juce::String ("Signed in."));

    // The service checked SHA-256 of the verifier against the challenge the browser carried.
    EXPECT_EQ (service.pkceVerifications(), 1);

    const auto challengeRequests = service.requestsTo ("/v1/auth/challenge");
    ASSERT_EQ (challengeRequests.size(), 1u);
    EXPECT_EQ (challengeRequests[0].method, juce::String ("POST"));
    EXPECT_EQ (challengeRequests[0].body, juce::String ("{}"));
    EXPECT_EQ (challengeRequests[0].headers["content-type"], juce::String ("application/json"));

    const auto exchanges = service.requestsTo ("/v1/auth/google");
    ASSERT_EQ (exchanges.size(), 1u);
    const auto& body = exchanges[0].body;
    EXPECT_FALSE (body.containsAnyOf ("\r\n"));
    // Including the closing quote keeps "code" from matching inside "code_verifier". indexOf gives
    // -1 for a missing name, so the rising chain below proves that all four are present as well as
    // in order.
    const int at[] = { body.indexOf ("\"challenge\""), body.indexOf ("\"code\""),
                       body.indexOf ("\"code_verifier\""), body.indexOf ("\"redirect_uri\"") };
    EXPECT_TRUE (at[0] >= 0 && at[0] < at[1] && at[1] < at[2] && at[2] < at[3]) << body;

    const auto exchange = juce::JSON::parse (body);
    const auto verifier = exchange["code_verifier"].toString();
    EXPECT_TRUE (strumvaleCloud::text::isOpaque (verifier));
    // The state travels through the browser in the URL, while the verifier must not be known
    // there; using one value for both would give the verifier away.
    EXPECT_NE (verifier, page->get ("state"));
    // This ties the two halves of PKCE together: the browser carried only the hash, and the
    // exchange reveals the verifier it was made from.
    EXPECT_EQ (Connection::pkceChallenge (verifier), page->get ("code_challenge"));
    // OAuth requires the exchange to repeat the redirect address of the authorization request
    // exactly, port included.
    EXPECT_EQ (exchange["redirect_uri"].toString(), page->get ("redirect_uri"));
    EXPECT_TRUE (service.issuedChallenge (exchange["challenge"].toString()));

    const auto tokens = service.issuedTokens();
    ASSERT_EQ (tokens.size(), 1);
    const auto me = service.requestsTo ("/v1/me");
    ASSERT_EQ (me.size(), 1u);
    EXPECT_EQ (me[0].headers["authorization"], "Bearer " + tokens[0]);

    // The token is held, never shown.
    for (const auto& shown : { s.cloudMessage, s.accountMessage, s.accountEmail, s.serverVersion })
        EXPECT_FALSE (shown.contains (tokens[0]));
}

TEST_F (CloudSignIn, ServiceAnswersThatFailTheSignInGiveTheirSentences)
{
    // Makes a valid value for each use, so a row fails only for what it changes. Replacing the
    // first character with "+", for instance, keeps the length right and breaks only the alphabet.
    const auto opaque = [] { return cloudtest::StandInService::randomOpaque(); };

    const struct
    {
        const char* what;
        const char* path;
        Scenario scenario;
        // Tells on which side of the launch the failure falls. Bad challenge answers must stop the
        // sign-in before any URL is opened; failures of the exchange or the account request can
        // only occur after a callback.
        bool browserOpens;
        // The exchange separates 503, which has its own sentence, from 502 and unusable tokens,
        // which share another. An account answer without a non-empty text e-mail fails just as a
        // 401 does.
        juce::String message;
    } cases[] = {
        { "challenge refused", "/v1/auth/challenge", answer (500, "{}"), false, unavailable },
        { "challenge not ready", "/v1/auth/challenge", answer (503, "{}"), false, unavailable },
        { "another client", "/v1/auth/challenge",
          answer (200,
                  challengeAnswer ("987654321098-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com",
                                   opaque(), opaque())),
          false, unavailable },
        { "short challenge", "/v1/auth/challenge",
          answer (200, challengeAnswer (cloudtest::testClientId, opaque().dropLastCharacters (1), opaque())),
          false, unavailable },
        { "nonce outside the alphabet", "/v1/auth/challenge",
          answer (200,
                  challengeAnswer (cloudtest::testClientId, opaque(), opaque().replaceSection (0, 1, "+"))),
          false, unavailable },
        { "challenge too large", "/v1/auth/challenge",
          answer (200, cloudtest::jsonObject ({ { "client_id", cloudtest::testClientId },
                                                { "challenge", opaque() },
                                                { "nonce", opaque() },
                                                { "padding", juce::String::repeatedString ("x", 16384) } })),
          false, unavailable },
        { "exchange not available", "/v1/auth/google", answer (503, "{}"), true,
          "Google sign-in is temporarily unavailable. Try again later." },
        { "exchange bad gateway", "/v1/auth/google", answer (502, "{}"), true,
          "Strumvale could not verify your Google sign-in. Try again." },
        { "token outside the alphabet", "/v1/auth/google",
          answer (200, cloudtest::jsonObject ({ { "access_token", opaque().replaceSection (4, 1, "/") } })),
          true, "Strumvale could not verify your Google sign-in. Try again." },
        { "token not JSON", "/v1/auth/google", answer (200, "access_token=abc"), true,
          "Strumvale could not verify your Google sign-in. Try again." },
        { "account without e-mail", "/v1/me", answer (200, cloudtest::jsonObject ({ { "name", "Player" } })),
          true, "Could not load your account. Please sign in again." },
        { "account e-mail empty", "/v1/me", answer (200, cloudtest::jsonObject ({ { "email", "" } })), true,
          "Could not load your account. Please sign in again." },
        { "account e-mail a number", "/v1/me", answer (200, cloudtest::jsonObject ({ { "email", 7 } })), true,
          "Could not load your account. Please sign in again." },
        { "account refused", "/v1/me", answer (401, "{}"), true,
          "Could not load your account. Please sign in again." },
    };

    // The same connection is used for all the rows, so each failed sign-in must also leave it
    // ready to start another one.
    auto connection = connect();

    for (const auto& c : cases)
    {
        service.setScenario (c.path, c.scenario);
        // The captured URLs pile up over the rows, so each row counts only its own launches.
        const int launchesBefore = browser->urls.size();

        connection->signIn();
        if (c.browserOpens)
        {
            auto page = waitForBrowser();
            ASSERT_NE (page, nullptr) << c.what;
            ASSERT_EQ (cloudtest::deliver (page->callbackPort(), cloudtest::wholeRequest (validCallback (
                                                                     *page, authorize (*page)))),
                       cloudtest::acceptedReply)
                << c.what;
        }
        ASSERT_TRUE (waitUntilIdle (*connection)) << c.what;
        // Launches are delivered by the message loop, so a stray one needs this short run to show
        // up in the count below.
        cloudtest::pumpFor (20);

        const auto s = connection->snapshot();
        EXPECT_EQ (s.accountMessage, c.message) << c.what;
        EXPECT_FALSE (s.signedIn || s.signInPending) << c.what;
        EXPECT_TRUE (s.accountEmail.isEmpty()) << c.what;
        EXPECT_EQ (browser->urls.size() - launchesBefore, c.browserOpens ? 1 : 0) << c.what;

        // Needed for the next row to get as far as its own failing step: a 500 left on the
        // challenge path would stop the exchange rows before the browser opens.
        service.clearScenario (c.path);
    }
}

TEST_F (CloudSignIn, WithoutAUsableConfigurationNothingIsAsked)
{
    const struct
    {
        const char* what;
        juce::String clientId, endpoint;
    } cases[] = {
        { "no client identifier", {}, "https://accounts.google.com/o/oauth2/v2/auth" },
        { "malformed client identifier", "my-app", "https://accounts.google.com/o/oauth2/v2/auth" },
        { "sign-in page over plain http", cloudtest::testClientId,
          "http://accounts.google.com/o/oauth2/v2/auth" },
        { "sign-in page of another scheme", cloudtest::testClientId, "file:///tmp/page.html" },
    };

    for (const auto& c : cases)
    {
        // Each row starts from the working configuration and spoils either the client identifier
        // or the sign-in page's address, so either one alone must be enough to refuse.
        auto cfg = config();
        cfg.clientId = c.clientId;
        cfg.authorizationEndpoint = c.endpoint;
        Connection connection ({}, cfg, cloudtest::capturingLauncher (browser));

        connection.signIn();
        ASSERT_TRUE (waitUntilIdle (connection)) << c.what;
        EXPECT_EQ (connection.snapshot().accountMessage, unavailable) << c.what;
    }

    cloudtest::pumpFor (50);
    // An empty log shows that the configuration is checked before the challenge is requested, not
    // just before the browser is opened.
    EXPECT_TRUE (service.log().empty());
    EXPECT_EQ (browser->urls.size(), 0);
}

TEST_F (CloudSignIn, TheSessionCheckEndsARevokedSession)
{
    // Only 401 and 403 say that the token is no longer accepted. A 500 tells nothing about the
    // session, so the user must stay signed in.
    const struct
    {
        int meStatus;
        bool stillSignedIn;
    } cases[] = { { 200, true }, { 500, true }, { 401, false }, { 403, false } };

    for (const auto& c : cases)
    {
        // A new connection for each row, because the first two rows leave theirs signed in and a
        // signed-in connection ignores signIn().
        auto connection = connect();
        ASSERT_TRUE (signInFully (*connection)) << c.meStatus;
        // The service keeps the tokens of earlier rows, so the last one belongs to this
        // connection.
        const auto token = service.issuedTokens()[service.issuedTokens().size() - 1];
        // Counted after the sign-in, which makes an account request of its own; in the first row
        // this is already 1.
        const auto meBefore = service.requestsTo ("/v1/me").size();

        // Must come after the sign-in. Set earlier, the error would hit the account request of the
        // sign-in itself and no session would exist to check.
        if (c.meStatus != 200)
            service.setScenario ("/v1/me", answer (c.meStatus, "{}"));

        connection->refresh();
        ASSERT_TRUE (waitUntilIdle (*connection)) << c.meStatus;

        const auto me = service.requestsTo ("/v1/me");
        ASSERT_EQ (me.size(), meBefore + 1) << c.meStatus;
        EXPECT_EQ (me.back().headers["authorization"], "Bearer " + token);

        const auto s = connection->snapshot();
        EXPECT_TRUE (s.cloudConnected) << c.meStatus; // from the health answer either way
        EXPECT_EQ (s.signedIn, c.stillSignedIn) << c.meStatus;
        EXPECT_EQ (s.accountEmail.isNotEmpty(), c.stillSignedIn) << c.meStatus;
        EXPECT_EQ (s.accountMessage,
                   juce::String (c.stillSignedIn ? "Signed in." : "Your session expired. Sign in again."))
            << c.meStatus;

        // An ended session is not checked again.
        connection->refresh();
        ASSERT_TRUE (waitUntilIdle (*connection));
        // For the 401 row the count stands at 7 after its sign-in and 8 after the first refresh,
        // and must still be 8 here. A session that is still alive adds one more request per
        // refresh.
        EXPECT_EQ (service.requestsTo ("/v1/me").size(), meBefore + (c.stillSignedIn ? 2 : 1)) << c.meStatus;

        service.clearScenario ("/v1/me");
    }
}

TEST_F (CloudSignIn, SignOutRevokesTheSessionAndASecondSignInStartsAfresh)
{
    auto connection = connect();
    ASSERT_TRUE (signInFully (*connection));
    const auto token = service.issuedTokens()[0];
    const auto firstState = cloudtest::AuthorizationRequest (browser->urls[0]).get ("state");

    connection->signOut();
    // The account is cleared locally as soon as sign-out is asked for; only the revocation on the
    // server is still outstanding while the state is busy.
    auto s = connection->snapshot();
    EXPECT_TRUE (s.busy);
    EXPECT_FALSE (s.signedIn);
    EXPECT_TRUE (s.accountEmail.isEmpty());
    EXPECT_EQ (s.accountMessage, juce::String ("Signing out..."));

    ASSERT_TRUE (waitUntilIdle (*connection));
    s = connection->snapshot();
    EXPECT_EQ (s.accountMessage, juce::String ("Signed out."));
    EXPECT_FALSE (s.signedIn || s.signInPending);

    const auto logout = service.requestsTo ("/v1/auth/logout");
    ASSERT_EQ (logout.size(), 1u);
    EXPECT_EQ (logout[0].method, juce::String ("POST"));
    EXPECT_EQ (logout[0].body, juce::String ("{}"));
    EXPECT_EQ (logout[0].headers["content-type"], juce::String ("application/json"));
    EXPECT_EQ (logout[0].headers["authorization"], "Bearer " + token);
    EXPECT_FALSE (service.isLiveToken (token));

    // Signed out, the next refresh checks no session.
    connection->refresh();
    ASSERT_TRUE (waitUntilIdle (*connection));
    // The single request is the one from the sign-in above.
    EXPECT_EQ (service.requestsTo ("/v1/me").size(), 1u);

    ASSERT_TRUE (signInFully (*connection));
    ASSERT_EQ (browser->urls.size(), 2);
    // The state ties a callback to its own sign-in, so a repeated value would let a late callback
    // from the first one match the second.
    EXPECT_NE (cloudtest::AuthorizationRequest (browser->urls[1]).get ("state"), firstState);
    EXPECT_EQ (service.pkceVerifications(), 2);
}

TEST_F (CloudSignIn, SignOutWithoutTheServiceStillSignsOutLocally)
{
    auto connection = connect();
    ASSERT_TRUE (signInFully (*connection));

    // Stopped only after the sign-in, so there is a token to revoke but nobody to answer. The
    // session must be dropped all the same, and only the sentence differs from a confirmed
    // sign-out.
    service.stop();
    connection->signOut();
    ASSERT_TRUE (waitUntilIdle (*connection));

    const auto s = connection->snapshot();
    EXPECT_EQ (s.accountMessage, signedOutLocally);
    EXPECT_FALSE (s.signedIn);
    EXPECT_TRUE (s.accountEmail.isEmpty());
}

TEST_F (CloudSignIn, CommandsOutOfTurnAreIgnored)
{
    juce::WaitableEvent release;
    std::atomic<int> healthCalls{ 0 };
    // Only the health request is replaced by this function; the sign-in requests still go to the
    // local service, which is why its log can show whether a challenge was asked for.
    auto connection = connect (
        [&]
        {
            ++healthCalls;
            release.wait (10000);
            return Connection::Response{ 200, cloudtest::StandInService::readyHealthBody(), false };
        });

    // Signed out: sign-out does nothing.
    connection->signOut();
    EXPECT_EQ (connection->snapshot().accountMessage, Connection::State().accountMessage);
    EXPECT_FALSE (connection->snapshot().busy);

    // Busy with a refresh: sign-in does nothing.
    connection->refresh();
    ASSERT_TRUE (cloudtest::pumpUntil ([&] { return healthCalls.load() == 1; }, 5000));
    connection->signIn();
    EXPECT_FALSE (connection->snapshot().signInPending);
    release.signal();
    ASSERT_TRUE (waitUntilIdle (*connection));
    // Gives a sign-in that was queued instead of ignored the time to send its challenge request.
    cloudtest::pumpFor (50);
    EXPECT_TRUE (service.requestsTo ("/v1/auth/challenge").empty());

    // Waiting for the browser: a refresh does nothing.
    connection->signIn();
    auto page = waitForBrowser();
    ASSERT_NE (page, nullptr);
    connection->refresh();
    cloudtest::pumpFor (100);
    EXPECT_EQ (healthCalls.load(), 1);
    EXPECT_EQ (connection->snapshot().accountMessage, waitingMessage);

    ASSERT_EQ (cloudtest::deliver (page->callbackPort(),
                                   cloudtest::wholeRequest (validCallback (*page, authorize (*page)))),
               cloudtest::acceptedReply);
    ASSERT_TRUE (waitUntilIdle (*connection));
    // Finishing the sign-in normally shows that the ignored refresh did not disturb the wait for
    // the callback.
    ASSERT_TRUE (connection->snapshot().signedIn);

    // Signed in: a second sign-in does nothing.
    connection->signIn();
    cloudtest::pumpFor (100);
    EXPECT_EQ (browser->urls.size(), 1);
    EXPECT_EQ (service.requestsTo ("/v1/auth/challenge").size(), 1u);
    EXPECT_FALSE (connection->snapshot().busy);
    EXPECT_EQ (connection->snapshot().accountMessage, juce::String ("Signed in."));
}

TEST_F (CloudSignIn, CancelDuringTheCodeExchangeAbortsTheRequest)
{
    Scenario hang;
    hang.kind = Scenario::Kind::hang;
    // Only the exchange hangs; the challenge and the callback work as usual, so the cancel falls
    // in the step after the browser's part is done.
    service.setScenario ("/v1/auth/google", hang);

    auto connection = connect();
    connection->signIn();
    auto page = waitForBrowser();
    ASSERT_NE (page, nullptr);
    ASSERT_EQ (cloudtest::deliver (page->callbackPort(),
                                   cloudtest::wholeRequest (validCallback (*page, authorize (*page)))),
               cloudtest::acceptedReply);
    // Waits until the service has logged the exchange, so that the cancel meets a request in
    // flight and not one still to be sent.
    ASSERT_TRUE (
        cloudtest::pumpUntil ([&] { return !service.requestsTo ("/v1/auth/google").empty(); }, 5000));
    juce::Thread::sleep (200);

    // Without cancelling the stream the exchange would wait out its 8 s time-out.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    connection->cancelSignIn();
    ASSERT_TRUE (waitUntilIdle (*connection));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 4000.0);

    // The cancelled exchange leaves no session (its answer fails the token check).
    const auto s = connection->snapshot();
    EXPECT_FALSE (s.signedIn || s.signInPending);
    EXPECT_EQ (s.accountMessage, juce::String ("Strumvale could not verify your Google sign-in. Try again."));
    // Without a token there is nothing to load an account with, so the chain must end at the
    // exchange.
    EXPECT_TRUE (service.requestsTo ("/v1/me").empty());
}

TEST_F (CloudSignIn, TheBrowserLaunchOutlivesTheConnection)
{
    auto connection = connect();
    connection->signIn();

    // Wait without running the message loop, so that the launch is still queued ...
    const auto end = juce::Time::getMillisecondCounterHiRes() + 5000;
    // The loop only sleeps and reads snapshots. Using pumpUntil here would run the message loop
    // and deliver the launch while the connection still exists.
    while (connection->snapshot().accountMessage != waitingMessage
           && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (5);
    // The loop also ends after 5 s, so the message has to be checked again before going on.
    ASSERT_EQ (connection->snapshot().accountMessage, waitingMessage);
    juce::Thread::sleep (50);
    connection.reset();

    // ... and delivered after the connection is gone: it needs nothing but the URL.
    ASSERT_TRUE (cloudtest::pumpUntil ([&] { return browser->urls.size() == 1; }, 2000));
    EXPECT_TRUE (browser->urls[0].startsWith ("https://accounts.google.com/o/oauth2/v2/auth?client_id="));
}
