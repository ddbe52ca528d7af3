/*
 * Checks how a sign-in callback on the loopback port is recognised, first as plain text and then
 * over real sockets. One table of malformed requests serves both halves: a text test joins each
 * delivery and hands it to Connection::callbackCode, and a live test sends the same rows to a
 * waiting connection. The sign-in tests share an order: signIn starts the wait, waitForBrowser
 * captures the authorization page, and the port and state for a callback come from that page. They
 * then cover acceptance, a declined sign-in, too many connections, cancelling and destruction.
 */
#include "tests/cloud/CloudFixture.h"

using cloudtest::Delivery;
using strumvaleCloud::Connection;

namespace
{
// Two rows depend on the shape of this value: "state of another case" needs upper-case letters to
// lose, and "escaped state" needs a "-" to turn into "%2D".
const juce::String stateValue ("Qx3lT0m7vWcA9bY2nE5rJ8kH1sD4fG6uI_oP-aZ0yXw");
const juce::String codeValue ("4/0AeaYSHxyz-code");

// hostLines must bring its own line ends. An empty string leaves the Host header out, and two
// lines give a duplicate, so the rows can vary that header alone.
juce::String request (const juce::String& target, const juce::String& hostLines)
{
    return "GET " + target + " HTTP/1.1\r\n" + hostLines + "Accept: text/html\r\n\r\n";
}

juce::String host (int port)
{
    return "Host: 127.0.0.1:" + juce::String (port) + "\r\n";
}

// Nothing is escaped here: the "/" in codeValue goes out raw, and a row that wants "%2F" in the
// target passes it already escaped.
juce::String query (const juce::String& state, const juce::String& code)
{
    return "/?state=" + state + "&code=" + code;
}

// A crafted request for the loopback port that must be answered 400 without ending the wait.
struct Crafted
{
    const char* what;
    // Port and state are arguments because a live sign-in fixes them only at run time, while the
    // text test passes constants.
    std::function<Delivery (int port, const juce::String& state)> make;
    bool textMeaningful = true; // false where only the delivery (timing, closing) is the fault
};

Delivery text (const juce::String& t)
{
    return cloudtest::wholeRequest (t);
}

const std::vector<Crafted>& craftedRejections()
{
    // Built on the first call and then shared by reference. The lambdas capture nothing, so one
    // table fits any port and state.
    static const std::vector<Crafted> rows = {
        { "host name instead of the address",
          [] (int port, const juce::String& s) {
              return text (request (query (s, codeValue), "Host: localhost:" + juce::String (port) + "\r\n"));
          } },
        { "another port", [] (int port, const juce::String& s)
          { return text (request (query (s, codeValue), host (port + 1))); } },
        { "address without port", [] (int, const juce::String& s)
          { return text (request (query (s, codeValue), "Host: 127.0.0.1\r\n")); } },
        { "two Host lines", [] (int port, const juce::String& s)
          { return text (request (query (s, codeValue), host (port) + host (port))); } },
        { "second Host line in another case",
          [] (int port, const juce::String& s)
          {
              // The two lines differ only in the case of the header name, so this row catches a
              // duplicate check that compares names case-sensitively.
              return text (request (query (s, codeValue),
                                    host (port) + "hOsT: 127.0.0.1:" + juce::String (port) + "\r\n"));
          } },
        { "no Host line",
          [] (int, const juce::String& s) { return text (request (query (s, codeValue), {})); } },
        { "POST",
          [] (int port, const juce::String& s)
          {
              // Written out by hand because request() fixes the method to GET. The empty body is
              // declared, which leaves the method as the fault.
              return text ("POST " + query (s, codeValue) + " HTTP/1.1\r\n" + host (port)
                           + "Content-Length: 0\r\n\r\n");
          } },
        { "HTTP/1.0", [] (int port, const juce::String& s)
          { return text ("GET " + query (s, codeValue) + " HTTP/1.0\r\n" + host (port) + "\r\n"); } },
        { "path other than /", [] (int port, const juce::String& s)
          { return text (request ("/callback?state=" + s + "&code=" + codeValue, host (port))); } },
        { "no query", [] (int port, const juce::String&) { return text (request ("/", host (port))); } },
        { "two blanks in the request line", [] (int port, const juce::String& s)
          { return text ("GET  " + query (s, codeValue) + " HTTP/1.1\r\n" + host (port) + "\r\n"); } },
        { "two codes", [] (int port, const juce::String& s)
          { return text (request (query (s, codeValue) + "&code=other", host (port))); } },
        { "two codes, one without a value", [] (int port, const juce::String& s)
          { return text (request ("/?state=" + s + "&code&code=" + codeValue, host (port))); } },
        { "empty code",
          [] (int port, const juce::String& s) { return text (request (query (s, {}), host (port))); } },
        { "code of 2048 characters", [] (int port, const juce::String& s)
          { return text (request (query (s, juce::String::repeatedString ("c", 2048)), host (port))); } },
        { "wrong state",
          [] (int port, const juce::String& s)
          {
              // The new first character must differ from the old one, and the live state is not
              // known in advance: a state starting with "Z" gets "Y", any other gets "Z".
              return text (request (
                  query (s.replaceSection (0, 1, s.startsWith ("Z") ? "Y" : "Z"), codeValue), host (port)));
          } },
        { "state of another case", [] (int port, const juce::String& s)
          { return text (request (query (s.toLowerCase(), codeValue), host (port))); } },
        { "two states", [] (int port, const juce::String& s)
          { return text (request (query (s, codeValue) + "&state=" + s, host (port))); } },
        { "no state", [] (int port, const juce::String&)
          { return text (request ("/?code=" + codeValue, host (port))); } },
        { "error with a wrong state",
          [] (int port, const juce::String&)
          {
              // In the text test this differs from the expected state in one character, the "l" at
              // index 3. An error parameter must therefore not count before the state has matched.
              return text (request (
                  "/?state=" + stateValue.replaceSection (3, 1, "_") + "&error=access_denied", host (port)));
          } },
        { "neither code nor error", [] (int port, const juce::String& s)
          { return text (request ("/?state=" + s + "&scope=email", host (port))); } },
        { "over 8192 bytes",
          [] (int port, const juce::String& s)
          {
              // The padding alone passes 8192 bytes. The request is otherwise complete and valid,
              // so its size is the one reason to refuse it.
              return text ("GET " + query (s, codeValue) + " HTTP/1.1\r\n" + host (port)
                           + "X-Padding: " + juce::String::repeatedString ("p", 9000) + "\r\n\r\n");
          } },
        { "junk", [] (int, const juce::String&) { return text ("\x16\x03\x01 hello there\r\n\r\n"); } },
        { "no blank line before the peer stops sending",
          [] (int port, const juce::String& s)
          {
              // host() ends its own line, but no empty line follows, so the header block stays
              // open.
              auto d = text ("GET " + query (s, codeValue) + " HTTP/1.1\r\n" + host (port));
              // Closing the sending side tells the receiver that the rest will not come. The
              // joined text is incomplete as well, so this row also works in the text test.
              d.halfCloseAfterSending = true;
              return d;
          } },
        { "invalid UTF-8 in the target",
          [] (int port, const juce::String& s)
          {
              auto d = text ("GET " + query (s, codeValue));
              // The two bytes go straight into the block because they are not valid UTF-8 and a
              // juce::String is meant to hold text. The remainder of the request is then appended
              // behind them.
              d.pieces.front().append ("\xff\xfe", 2);
              const auto rest = " HTTP/1.1\r\n" + host (port) + "\r\n";
              d.pieces.front().append (rest.toRawUTF8(), rest.getNumBytesAsUTF8());
              return d;
          },
          false },
        { "silence", [] (int, const juce::String&) { return Delivery(); }, false },
    };
    return rows;
}

// Gaps between pieces and the closing of the sending side are lost here, and the bytes are read as
// UTF-8. Rows whose fault lies in those things clear textMeaningful and are skipped by the text
// test.
juce::String joined (const Delivery& d)
{
    juce::MemoryBlock all;
    for (const auto& p : d.pieces)
        all.append (p.getData(), p.getSize());
    return juce::String::fromUTF8 (static_cast<const char*> (all.getData()), (int) all.getSize());
}
} // namespace

TEST (CloudCallback, CraftedRequestsAreNotCallbacks)
{
    const int port = 49152;
    for (const auto& row : craftedRejections())
    {
        if (!row.textMeaningful)
            continue;
        // An empty string is the answer for "not a callback", which differs from the "!denied"
        // given for a genuine refusal.
        EXPECT_EQ (Connection::callbackCode (joined (row.make (port, stateValue)), stateValue, port),
                   juce::String())
            << row.what;
    }
}

TEST (CloudCallback, ValidCallbacksGiveTheirCode)
{
    const int port = 50123;
    // One character below the 2048 that the table above expects to be refused, so the two rows pin
    // the limit from both sides.
    const auto longCode = juce::String::repeatedString ("c", 2047);

    // expected is the decoded code, or "!denied" when an error arrives with the right state. An
    // error wins over a code beside it, and its bare name is enough. Decoding turns
    // "4%2F0Ae%2BaY+z" into "4/0Ae+aY z": the escapes give "/" and "+", and the plain "+" becomes
    // a blank.
    const struct
    {
        const char* what;
        juce::String request;
        juce::String expected;
    } cases[] = {
        { "plain", request (query (stateValue, codeValue), host (port)), codeValue },
        { "code first, more parameters",
          request ("/?code=" + codeValue + "&scope=email+openid&state=" + stateValue + "&authuser=0",
                   host (port)),
          codeValue },
        { "escaped code", request (query (stateValue, "4%2F0Ae%2BaY+z"), host (port)), "4/0Ae+aY z" },
        { "escaped state", request ("/?state=" + stateValue.replace ("-", "%2D") + "&code=x", host (port)),
          "x" },
        { "code of 2047 characters", request (query (stateValue, longCode), host (port)), longCode },
        { "lower-case host header",
          request (query (stateValue, codeValue), "host: 127.0.0.1:" + juce::String (port) + "\r\n"),
          codeValue },
        { "blanks around the host value",
          request (query (stateValue, codeValue), "Host: \t127.0.0.1:" + juce::String (port) + "  \r\n"),
          codeValue },
        { "error with the right state", request ("/?error=access_denied&state=" + stateValue, host (port)),
          "!denied" },
        { "error beside a code", request (query (stateValue, codeValue) + "&error=x", host (port)),
          "!denied" },
        { "error without a value", request ("/?state=" + stateValue + "&error", host (port)), "!denied" },
        { "exactly 8192 bytes", {}, codeValue },
    };

    for (const auto& c : cases)
    {
        auto r = c.request;
        // The empty request marks the size case, whose padding depends on the length of what
        // precedes it.
        if (r.isEmpty())
        {
            const auto head =
                "GET " + query (stateValue, codeValue) + " HTTP/1.1\r\n" + host (port) + "X-Pad: ";
            // The 4 stands for the closing "\r\n\r\n". With these constants head is 119 bytes, so
            // 8192 - 119 - 4 = 8069 padding characters bring the request exactly to the limit.
            r = head + juce::String::repeatedString ("p", 8192 - (int) head.getNumBytesAsUTF8() - 4)
                + "\r\n\r\n";
            ASSERT_EQ (r.getNumBytesAsUTF8(), 8192u);
        }
        EXPECT_EQ (Connection::callbackCode (r, stateValue, port), c.expected) << c.what;
    }

    // Without an expected state nothing is a callback, not even an empty "state".
    EXPECT_EQ (Connection::callbackCode (request (query ({}, codeValue), host (port)), {}, port),
               juce::String());
}

using CloudCallbackLive = cloudtest::CloudFixture;

TEST_F (CloudCallbackLive, CraftedRequestsGetTheRejectionAndTheWaitGoesOn)
{
    auto connection = connect();
    connection->signIn();
    // Call this directly after signIn, with no message pumping in between: it counts only launches
    // that happen after it has been entered.
    auto page = waitForBrowser();
    ASSERT_NE (page, nullptr);

    const int port = page->callbackPort();
    const auto state = page->get ("state");

    // All 26 rows use up connections of a single wait. The flood test below expects a wait to end
    // with its 32nd rejected connection, so a table grown to 32 rows would leave no wait for the
    // valid callback.
    for (const auto& row : craftedRejections())
    {
        EXPECT_EQ (cloudtest::deliver (port, row.make (port, state)), cloudtest::rejectedReply) << row.what;

        const auto s = connection->snapshot();
        // Fatal on purpose, since every later row needs the same wait to be still running.
        ASSERT_TRUE (s.busy && s.signInPending) << row.what;
        EXPECT_EQ (s.accountMessage,
                   juce::String (
                       "Finish signing in in your browser. No Gmail, Drive or Calendar access is requested."))
            << row.what;
    }

    // None of the rejected requests may have led to a code exchange with the service.
    EXPECT_TRUE (service.requestsTo ("/v1/auth/google").empty());

    // The real callback, split over three packets, is assembled and accepted.
    const auto valid = validCallback (*page, authorize (*page));
    // The first cut leaves "GET /?sta", inside a parameter name. The second falls after the "A" of
    // the final Accept header, so the closing empty line arrives only with the last piece.
    const int cut1 = 9, cut2 = valid.length() - 20;
    Delivery split;
    for (const auto& piece :
         { valid.substring (0, cut1), valid.substring (cut1, cut2), valid.substring (cut2) })
        split.pieces.emplace_back (piece.toRawUTF8(), piece.getNumBytesAsUTF8());
    // The pause comes before the second and the third piece, so the reader has to keep a partial
    // request for about 300 ms in total.
    split.gapMs = 150;

    EXPECT_EQ (cloudtest::deliver (port, split), cloudtest::acceptedReply);
    ASSERT_TRUE (waitUntilIdle (*connection));

    const auto s = connection->snapshot();
    EXPECT_TRUE (s.signedIn);
    EXPECT_EQ (s.accountMessage, juce::String ("Signed in."));
    // One verification in total shows that the code was exchanged once and that the rejected rows
    // added nothing.
    EXPECT_EQ (service.pkceVerifications(), 1);
}

TEST_F (CloudCallbackLive, RepliesCarryTheirOwnLength)
{
    // The fixed replies' Content-Length is the byte length of the body that follows.
    for (const auto& reply : { cloudtest::acceptedReply, cloudtest::rejectedReply })
    {
        // The live tests compare whole replies with these constants, so a wrong length in a
        // constant would be demanded of the connection too. getIntValue stops at the line end
        // after the number.
        const auto head = reply.upToFirstOccurrenceOf ("\r\n\r\n", false, false);
        const auto body = reply.fromFirstOccurrenceOf ("\r\n\r\n", false, false);
        EXPECT_EQ (head.fromFirstOccurrenceOf ("Content-Length: ", false, false).getIntValue(),
                   (int) body.getNumBytesAsUTF8());
    }
}

TEST_F (CloudCallbackLive, ADeclinedSignInEndsTheWaitAndClosesThePort)
{
    auto connection = connect();
    connection->signIn();
    auto page = waitForBrowser();
    ASSERT_NE (page, nullptr);

    const int port = page->callbackPort();
    // A declined sign-in gets the 200 reply as well: the reply says that the callback was
    // recognised, not that the user is signed in.
    EXPECT_EQ (cloudtest::deliver (port, cloudtest::wholeRequest (cloudtest::callbackRequest (
                                             "/?error=access_denied&state=" + page->get ("state"), port))),
               cloudtest::acceptedReply);
    ASSERT_TRUE (waitUntilIdle (*connection));

    const auto s = connection->snapshot();
    EXPECT_EQ (s.accountMessage, juce::String ("Google sign-in was declined."));
    EXPECT_FALSE (s.signedIn || s.signInPending);
    EXPECT_TRUE (service.requestsTo ("/v1/auth/google").empty());

    // A failed connect shows that the listener is gone and not merely ignoring requests.
    juce::StreamingSocket probe;
    EXPECT_FALSE (probe.connect ("127.0.0.1", port, 500));
}

TEST_F (CloudCallbackLive, AFloodOfJunkConnectionsEndsTheWaitAfterThirtyTwo)
{
    auto connection = connect();
    connection->signIn();
    auto page = waitForBrowser();
    ASSERT_NE (page, nullptr);
    const int port = page->callbackPort();

    for (int i = 0; i < 32; ++i)
    {
        // Checked before each delivery, the last one included, so 31 rejections must leave the
        // wait running and the 32nd must end it.
        ASSERT_TRUE (connection->snapshot().signInPending) << "connection " << i;

        // Alternate junk text and connections that close their sending side at once.
        Delivery junk =
            i % 2 == 0 ? cloudtest::wholeRequest ("GET /favicon.ico HTTP/1.1\r\n\r\n") : Delivery();
        // Odd connections send nothing and close at once, so the receiver sees the end of input
        // instead of a silent peer.
        junk.halfCloseAfterSending = i % 2 == 1;
        EXPECT_EQ (cloudtest::deliver (port, junk), cloudtest::rejectedReply) << "connection " << i;
    }

    ASSERT_TRUE (waitUntilIdle (*connection));
    const auto s = connection->snapshot();
    // Reaching the connection limit is reported with the time-out message.
    EXPECT_EQ (s.accountMessage, juce::String ("Sign-in timed out. Please try again."));
    EXPECT_FALSE (s.signedIn || s.signInPending);

    juce::StreamingSocket probe;
    EXPECT_FALSE (probe.connect ("127.0.0.1", port, 500));
}

TEST_F (CloudCallbackLive, CancelEndsTheWaitPromptly)
{
    auto connection = connect();
    connection->signIn();
    auto page = waitForBrowser();
    ASSERT_NE (page, nullptr);
    // A plain sleep dispatches no messages. It lets the wait run for a while before the cancel
    // arrives.
    juce::Thread::sleep (150);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    connection->cancelSignIn();
    // The 5000 ms only keep a failing run from hanging. The real demand is the 300 ms bound
    // checked below.
    ASSERT_TRUE (cloudtest::pumpUntil ([&] { return !connection->snapshot().busy; }, 5000));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    const auto s = connection->snapshot();
    EXPECT_EQ (s.accountMessage, juce::String ("Sign-in cancelled."));
    EXPECT_FALSE (s.signedIn || s.signInPending);
    EXPECT_LT (elapsed, 300.0);

    // The port is closed and the code that arrives too late is never exchanged.
    juce::StreamingSocket probe;
    EXPECT_FALSE (probe.connect ("127.0.0.1", page->callbackPort(), 500));
    EXPECT_TRUE (service.requestsTo ("/v1/auth/google").empty());
}

TEST_F (CloudCallbackLive, DestroyingDuringTheWaitReturnsPromptly)
{
    auto connection = connect();
    connection->signIn();
    ASSERT_NE (waitForBrowser(), nullptr);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // The destructor runs on this thread and no messages are pumped meanwhile, so the measured
    // time is its own, and it must not depend on the message loop to finish.
    connection.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);
}
