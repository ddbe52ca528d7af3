/*
 * Checks how a health answer becomes the state shown to the user. The first test hands built
 * responses straight to Connection::interpret; the others run a Connection against the fixture's
 * local HTTP service, or against a function passed to connect() that answers in place of the
 * request. The live tests follow one order: set the scenario, call refresh(), wait until idle,
 * then read a snapshot, because a snapshot taken earlier would still show the running check. The
 * expected sentences are constants shared by both kinds of test, so interpreted and live results
 * are held to the same wording.
 */
#include "tests/cloud/CloudFixture.h"

#include <atomic>

using cloudtest::Scenario;
using strumvaleCloud::Connection;

namespace
{
// A ready answer with one field replaced (or removed, for a void value).
juce::String readyWith (const char* key, const juce::var& value)
{
    // Starting from a complete ready answer keeps the other fields valid, so a table row fails or
    // passes because of the one field it changes.
    auto parsed = juce::JSON::parse (cloudtest::StandInService::readyHealthBody());
    // A default-constructed var is void, so a row that passes {} tests a missing field, while ""
    // is a string and tests a field that is present but empty.
    if (value.isVoid())
        parsed.getDynamicObject()->removeProperty (key);
    else
        parsed.getDynamicObject()->setProperty (key, value);
    return juce::JSON::toString (parsed, true);
}

// A ready answer padded with an extra field to exactly `bytes` bytes.
juce::String readyOfSize (int bytes)
{
    // The base already holds the empty padding field, so each added x makes the text exactly one
    // byte longer. With a base of 200 bytes, a request for 8192 adds 7992 characters. The target
    // must not be smaller than the base, and both calls must format the JSON alike for the sum to
    // hold.
    const auto base = readyWith ("padding", "");
    return readyWith ("padding", juce::String::repeatedString ("x", bytes - (int) base.getNumBytesAsUTF8()));
}

// Expected only when auth_enabled is the boolean true. The value false and the text "true" both
// still connect, but lead to the sentence about verified sign-in.
const juce::String signInAvailable (
    "Cloud connected. Google sign-in is available; purchases and sharing are not enabled yet.");
// Shared by the 200 answers whose body fails a check: a wrong or missing field, a field of the
// wrong type, or text that is not a JSON object. The status stays 200 although the connection
// counts as rejected.
const juce::String unexpected ("Unexpected server response. Connection rejected.");
const juce::String tooLarge ("Server response was too large. Connection rejected.");
// Selected by status 503 alone; the table pairs it with a complete ready body to show that the
// body does not matter there.
const juce::String notReady ("Strumvale cloud is not ready. Your local tones are unaffected.");
const juce::String unreachable ("Could not reach Strumvale cloud. Check your connection and try again.");
} // namespace

TEST (CloudHealth, InterpretGivesTheSentenceForEachAnswer)
{
    // The two halves differ so that the cut is visible: the first 80 characters are 50 v and 30 w,
    // whereas keeping the last 80 would give 30 v and 50 w.
    const auto version100 = juce::String::repeatedString ("v", 50) + juce::String::repeatedString ("w", 50);

    const struct
    {
        const char* what;
        // The values are status, body and the too-large flag. Size is tested both ways: 8193 bytes
        // with the flag unset must be rejected by length, and an empty body with the flag set must
        // be rejected by the flag, while 8192 bytes still pass.
        Connection::Response response;
        juce::String message;
        // These are separate results: a server with customer features off is still connected.
        // Rejected answers must leave both false and the version empty, even where the body
        // carried a good version.
        bool connected, customerFeatures;
        juce::String version;
    } cases[] = {
        { "ready",
          { 200, cloudtest::StandInService::readyHealthBody(), false },
          signInAvailable,
          true,
          true,
          "2.7.1" },
        { "auth off, customer features on",
          { 200, readyWith ("auth_enabled", false), false },
          "Cloud connected. Account integration still requires verified sign-in.",
          true,
          true,
          "2.7.1" },
        { "no auth flag, customer features off",
          { 200,
            cloudtest::jsonObject ({ { "service", "strumvale-api" },
                                     { "database", true },
                                     { "status", "foundation_ready" },
                                     { "version", "2.7.1" },
                                     { "customer_features_enabled", false } }),
            false },
          "Cloud connected. Customer sign-in, billing and sharing are not enabled on the server yet.",
          true,
          false,
          "2.7.1" },
        { "auth flag as text is not true",
          { 200, readyWith ("auth_enabled", "true"), false },
          "Cloud connected. Account integration still requires verified sign-in.",
          true,
          true,
          "2.7.1" },
        { "version of 100 characters",
          { 200, readyWith ("version", version100), false },
          signInAvailable,
          true,
          true,
          version100.substring (0, 80) },
        { "database as text", { 200, readyWith ("database", "true"), false }, unexpected, false, false, {} },
        { "database false", { 200, readyWith ("database", false), false }, unexpected, false, false, {} },
        { "database missing", { 200, readyWith ("database", {}), false }, unexpected, false, false, {} },
        { "other service",
          { 200, readyWith ("service", "strumvale-web"), false },
          unexpected,
          false,
          false,
          {} },
        { "other status",
          { 200, readyWith ("status", "foundation_starting"), false },
          unexpected,
          false,
          false,
          {} },
        { "empty version", { 200, readyWith ("version", ""), false }, unexpected, false, false, {} },
        { "numeric version", { 200, readyWith ("version", 3), false }, unexpected, false, false, {} },
        { "customer flag as text",
          { 200, readyWith ("customer_features_enabled", "true"), false },
          unexpected,
          false,
          false,
          {} },
        { "customer flag missing",
          { 200, readyWith ("customer_features_enabled", {}), false },
          unexpected,
          false,
          false,
          {} },
        { "not JSON", { 200, "{\"service\": \"strumvale-api\",", false }, unexpected, false, false, {} },
        { "an array",
          { 200, "[" + cloudtest::StandInService::readyHealthBody() + "]", false },
          unexpected,
          false,
          false,
          {} },
        { "empty body", { 200, {}, false }, unexpected, false, false, {} },
        { "exactly the limit", { 200, readyOfSize (8192), false }, signInAvailable, true, true, "2.7.1" },
        { "one byte over the limit", { 200, readyOfSize (8193), false }, tooLarge, false, false, {} },
        { "marked too large", { 200, {}, true }, tooLarge, false, false, {} },
        { "not ready",
          { 503, cloudtest::StandInService::readyHealthBody(), false },
          notReady,
          false,
          false,
          {} },
        { "no answer", { 0, {}, false }, unreachable, false, false, {} },
        { "server error",
          { 500, {}, false },
          "Strumvale cloud returned HTTP 500. Try again later.",
          false,
          false,
          {} },
        { "redirect",
          { 302, {}, false },
          "Strumvale cloud returned HTTP 302. Try again later.",
          false,
          false,
          {} },
    };

    for (const auto& c : cases)
    {
        const auto s = Connection::interpret (c.response);
        EXPECT_EQ (s.cloudMessage, c.message) << c.what;
        EXPECT_EQ (s.cloudConnected, c.connected) << c.what;
        EXPECT_EQ (s.customerFeaturesEnabled, c.customerFeatures) << c.what;
        EXPECT_EQ (s.serverVersion, c.version) << c.what;
        // The status is passed through for failures too, including 0 when there was no answer.
        EXPECT_EQ (s.httpStatus, c.response.status) << c.what;
        // The account part of the result is never filled in.
        EXPECT_FALSE (s.busy || s.signedIn || s.signInPending) << c.what;
        // Comparing with a fresh State ties this to the default wording without repeating it here.
        EXPECT_EQ (s.accountMessage, Connection::State().accountMessage) << c.what;
    }
}

using CloudHealthLive = cloudtest::CloudFixture;

TEST_F (CloudHealthLive, NothingIsContactedUntilAskedAndTheStartStateIsSignedOut)
{
    auto connection = connect();
    // Gives a request sent by mistake at construction time to reach the service, so that the empty
    // log below means something.
    cloudtest::pumpFor (200);

    const auto s = connection->snapshot();
    EXPECT_TRUE (service.log().empty());
    EXPECT_TRUE (connection->isThreadRunning());
    EXPECT_EQ (connection->getThreadName(), juce::String ("Strumvale cloud connection"));
    EXPECT_FALSE (s.busy || s.cloudConnected || s.signedIn || s.signInPending);
    EXPECT_EQ (s.httpStatus, 0);
    EXPECT_EQ (s.cloudMessage, juce::String ("Not connected. Open Account to check the server."));
    EXPECT_EQ (s.accountMessage, juce::String ("Sign in with Google to connect your Strumvale account."));
}

TEST_F (CloudHealthLive, AnswersOverHttpGiveTheirSentences)
{
    // The redirect below points here. If it were followed, the result would be a connected state
    // with status 200, which cannot be mistaken for the expected 302.
    Scenario mirrorReady;
    mirrorReady.body = cloudtest::StandInService::readyHealthBody();
    service.setScenario ("/health-mirror", mirrorReady);

    const auto answer = [] (int status, juce::String body)
    {
        Scenario s;
        s.status = status;
        s.body = std::move (body);
        return s;
    };
    Scenario redirect;
    redirect.kind = Scenario::Kind::redirect;
    redirect.status = 302;
    redirect.location = "/health-mirror";
    Scenario silentClose;
    silentClose.kind = Scenario::Kind::closeWithoutAnswer;
    Scenario slowReady = answer (200, cloudtest::StandInService::readyHealthBody());
    slowReady.delayMs = 300;

    const struct
    {
        const char* what;
        Scenario scenario;
        juce::String message;
        int status;
        bool connected;
    } cases[] = {
        { "ready", answer (200, cloudtest::StandInService::readyHealthBody()), signInAvailable, 200, true },
        { "ready after a delay", slowReady, signInAvailable, 200, true },
        { "not ready", answer (503, "{\"status\": \"starting\"}"), notReady, 503, false },
        { "other status", answer (500, {}), "Strumvale cloud returned HTTP 500. Try again later.", 500,
          false },
        { "bad JSON", answer (200, "{\"service\": strumvale-api}"), unexpected, 200, false },
        { "oversized body", answer (200, readyOfSize (9000)), tooLarge, 200, false },
        { "redirect", redirect, "Strumvale cloud returned HTTP 302. Try again later.", 302, false },
        { "closed without an answer", silentClose, unreachable, 0, false },
    };

    // One connection runs through all the rows, so each result must fully replace the previous
    // one. A connected flag left from "ready after a delay", for example, would fail the "not
    // ready" row.
    auto connection = connect();

    for (const auto& c : cases)
    {
        service.setScenario ("/health", c.scenario);
        connection->refresh();
        ASSERT_TRUE (waitUntilIdle (*connection)) << c.what;

        const auto s = connection->snapshot();
        EXPECT_EQ (s.cloudMessage, c.message) << c.what;
        EXPECT_EQ (s.httpStatus, c.status) << c.what;
        EXPECT_EQ (s.cloudConnected, c.connected) << c.what;
    }

    // One GET per refresh, asking for JSON; the redirect was never followed.
    const auto health = service.requestsTo ("/health");
    // Eight rows must give exactly eight requests, which also shows that the connection closed
    // without an answer was not retried.
    ASSERT_EQ (health.size(), std::size (cases));
    for (const auto& r : health)
    {
        EXPECT_EQ (r.method, juce::String ("GET"));
        EXPECT_EQ (r.headers["accept"], juce::String ("application/json"));
        EXPECT_TRUE (r.headers["authorization"].isEmpty());
    }
    EXPECT_TRUE (service.requestsTo ("/health-mirror").empty());
}

TEST_F (CloudHealthLive, UnreachableAndRefusedAddressesReachNothing)
{
    // A loopback port with no listener behind it.
    int closedPort = 0;
    {
        // Port 0 lets the system choose a free port. The socket closes at the end of this block,
        // which leaves a port number that was just valid but has no listener.
        juce::StreamingSocket probe;
        ASSERT_TRUE (probe.createListener (0, "127.0.0.1"));
        closedPort = probe.getBoundPort();
    }

    const struct
    {
        juce::String address;
        bool listenerIsTheStandIn;
    } cases[] = {
        { "http://127.0.0.1:" + juce::String (closedPort), false },
        // These would reach the stand-in if they were not refused before any connection.
        { "http://localhost:" + juce::String (service.port()), true },
        { "ftp://127.0.0.1:" + juce::String (service.port()), true },
        { "127.0.0.1:" + juce::String (service.port()), true },
    };

    for (const auto& c : cases)
    {
        // The address is part of the configuration given at construction, so each row needs its
        // own connection.
        auto cfg = config();
        cfg.serviceAddress = c.address;
        Connection connection ({}, cfg, cloudtest::capturingLauncher (browser));
        connection.refresh();
        ASSERT_TRUE (waitUntilIdle (connection)) << c.address;

        const auto s = connection.snapshot();
        EXPECT_EQ (s.cloudMessage, unreachable) << c.address;
        EXPECT_EQ (s.httpStatus, 0) << c.address;
        EXPECT_FALSE (s.cloudConnected) << c.address;
    }

    // The last three addresses carry the service's own port, so an empty log shows they were
    // turned down before any request was made, and not merely answered with an error.
    EXPECT_TRUE (service.log().empty());
}

TEST_F (CloudHealthLive, ARefreshWhileOneRunsIsIgnored)
{
    // The event resets itself by default: one signal() lets one wait() through, so the request
    // function stays held until the test releases it.
    juce::WaitableEvent release;
    std::atomic<int> calls{ 0 };
    // Written on the connection's thread before the atomic counter goes up. Once the test has seen
    // the count reach 1, the name is complete and can be read without a lock; the next write comes
    // only with the later refresh.
    juce::String threadName;

    // The lambda refers to the locals above. They are declared before the connection and so
    // destroyed after it, which keeps the references valid while its thread may still use them.
    auto connection = connect (
        [&]
        {
            threadName = juce::Thread::getCurrentThread()->getThreadName();
            ++calls;
            release.wait (10000);
            return Connection::Response{ 200, cloudtest::StandInService::readyHealthBody(), false };
        });

    connection->refresh();
    // Seeing the count reach 1 proves that the first refresh is inside the request, so the two
    // that follow really overlap it.
    ASSERT_TRUE (cloudtest::pumpUntil ([&] { return calls.load() == 1; }, 5000));

    connection->refresh();
    connection->refresh();
    cloudtest::pumpFor (100);

    auto s = connection->snapshot();
    EXPECT_TRUE (s.busy);
    EXPECT_EQ (s.cloudMessage, juce::String ("Checking Strumvale cloud..."));
    EXPECT_EQ (calls.load(), 1);

    release.signal();
    ASSERT_TRUE (waitUntilIdle (*connection));
    // A refresh that had been queued instead of ignored would start now, after the release, and
    // raise the count to 2.
    cloudtest::pumpFor (100);

    s = connection->snapshot();
    EXPECT_EQ (calls.load(), 1);
    EXPECT_EQ (s.cloudMessage, signInAvailable);
    EXPECT_EQ (threadName, juce::String ("Strumvale cloud connection"));

    // Once idle, the next refresh runs again.
    release.signal();
    // The signal given just above is remembered until the function waits, so this second call
    // returns at once instead of sitting out its 10 s wait.
    connection->refresh();
    ASSERT_TRUE (waitUntilIdle (*connection));
    EXPECT_EQ (calls.load(), 2);
}

TEST_F (CloudHealthLive, AFailingRequestBecomesASentence)
{
    // The exception is thrown on the connection's thread and must be caught there. It has its own
    // sentence, different from the one for status 0, and must not end the thread, as the last
    // check shows.
    auto connection = connect ([]() -> Connection::Response { throw std::runtime_error ("socket trouble"); });

    connection->refresh();
    ASSERT_TRUE (waitUntilIdle (*connection));

    const auto s = connection->snapshot();
    EXPECT_EQ (s.cloudMessage, juce::String ("Could not reach Strumvale cloud. Try again later."));
    EXPECT_EQ (s.httpStatus, 0);
    EXPECT_FALSE (s.cloudConnected);
    EXPECT_TRUE (connection->isThreadRunning());
}

TEST_F (CloudHealthLive, DestroyingWhileTheServiceHangsCancelsTheRequest)
{
    Scenario hang;
    hang.kind = Scenario::Kind::hang;
    service.setScenario ("/health", hang);

    auto connection = connect();
    connection->refresh();
    // The request has to be in flight before the connection is destroyed; otherwise the test would
    // only cover a refresh that had not started.
    ASSERT_TRUE (cloudtest::pumpUntil ([&] { return !service.requestsTo ("/health").empty(); }, 5000));
    juce::Thread::sleep (200); // the request is now waiting for an answer that never comes

    // Without the cancel the request would wait out its 8 s time-out; the thread must stop
    // well before that (and far inside the 12 s limit).
    const auto start = juce::Time::getMillisecondCounterHiRes();
    connection.reset();
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    // The limit lies between the two outcomes: a cancelled request ends quickly, while one left to
    // time out would still have nearly 8 s to run when the clock starts.
    EXPECT_LT (elapsed, 4000.0);
}
