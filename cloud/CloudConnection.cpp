/*
 * Runs the connection thread and the HTTP requests it makes. The public methods mark the state
 * busy, store a command and wake the thread; run takes the command and its handler writes the
 * outcome back into the state. The lock guards the state and the stream in flight, so snapshot can
 * copy and a cancel can reach the stream from another thread. The session token is read and
 * written on the connection thread alone.
 */
#include "cloud/CloudConnection.h"

#include "cloud/CloudText.h"

namespace strumvaleCloud
{
namespace
{
constexpr int healthByteLimit = 8192;
constexpr int connectionTimeoutMs = 8000;
// Longer than connectionTimeoutMs, so a connection attempt can run into its own 8 s limit before
// the destructor's wait ends.
constexpr int threadStopTimeoutMs = 12000;
} // namespace

// The configuration is cleaned up here once and const afterwards, so the connection thread reads
// it without the lock.
Connection::Connection (RequestFunction healthRequest, ConnectionConfig configToUse, BrowserLauncher launcher)
    : juce::Thread ("Strumvale cloud connection")
    , requestFunction (std::move (healthRequest))
    , config{ normalisedServiceAddress (configToUse.serviceAddress), configToUse.authorizationEndpoint.trim(),
              configToUse.clientId.trim() }
    , browserLauncher (launcher ? std::move (launcher) : makeSystemBrowserLauncher())
{
    if (!requestFunction)
        requestFunction = [this] { return requestHealth(); };

    // Comes last because run uses requestFunction, config and browserLauncher as soon as a command
    // arrives.
    startThread();
}

Connection::~Connection()
{
    // The exit flag must be set before the lock is taken below. request tests the flag under the
    // same lock before it publishes a stream, so either the stream is seen here and cancelled, or
    // request sees the flag and never connects.
    signalThreadShouldExit();
    notify();

    std::shared_ptr<juce::WebInputStream> inFlight;
    {
        const juce::ScopedLock sl (lock);
        inFlight = currentStream;
    }

    // The copied pointer keeps the stream alive, and cancelling outside the lock lets the
    // connection thread take the lock to drop currentStream meanwhile.
    if (inFlight != nullptr)
        inFlight->cancel();

    stopThread (threadStopTimeoutMs);
}

//==============================================================================
void Connection::refresh()
{
    {
        const juce::ScopedLock sl (lock);

        // busy is tested and set under one lock, so at most one command is outstanding and the
        // store into pendingCommand can't overwrite another.
        if (state.busy)
            return;

        state.busy = true;
        state.cloudMessage = "Checking Strumvale cloud...";
    }

    // Stored before notify, so that the woken thread finds the command.
    pendingCommand = refreshCommand;
    notify();
}

void Connection::cancelSignIn()
{
    // The flag is set as well as the stream cancelled, because a sign-in between two requests, or
    // waiting for the browser, has no stream; it notices the flag at its next stopRequested.
    cancelRequested = true;

    std::shared_ptr<juce::WebInputStream> inFlight;
    {
        const juce::ScopedLock sl (lock);
        inFlight = currentStream;
    }

    if (inFlight != nullptr)
        inFlight->cancel();
}

Connection::State Connection::snapshot() const
{
    const juce::ScopedLock sl (lock);
    return state;
}

bool Connection::stopRequested() const
{
    return cancelRequested.load() || threadShouldExit();
}

juce::URL Connection::endpoint (const juce::String& path) const
{
    return juce::URL (config.serviceAddress + path);
}

//==============================================================================
void Connection::run()
{
    while (!threadShouldExit())
    {
        // Taking the command and emptying the slot is one atomic step, so a command runs once.
        const int command = pendingCommand.exchange (none);

        if (command == none)
        {
            // A notify that lands between the exchange and this wait is not lost: the thread's
            // event stays signalled and the wait returns at once.
            wait (-1);
            continue;
        }

        if (command == signInCommand || command == signOutCommand)
        {
            try
            {
                if (command == signInCommand)
                    performSignIn();
                else
                    performSignOut();
            }
            catch (...)
            {
                // Besides showing the message this clears busy; otherwise refresh, signIn and
                // signOut would go on returning early.
                authFailure ("Sign-in could not complete. Try again.");
            }
        }
        else
        {
            runHealthCheck();
        }
    }
}

void Connection::runHealthCheck()
{
    // A cancel left over from an earlier sign-in would otherwise end the body loop in request
    // before its first read.
    cancelRequested = false;
    State result;

    try
    {
        result = interpret (requestFunction());
    }
    catch (...)
    {
        result = State();
        result.cloudMessage = "Could not reach Strumvale cloud. Try again later.";
    }

    // requestFunction may have returned only because the destructor cancelled it, so that result
    // is not published.
    if (threadShouldExit())
        return;

    if (sessionToken.isNotEmpty())
        checkSession();

    // Copied field by field: result carries default account fields, and assigning it whole would
    // wipe signedIn, accountEmail and accountMessage.
    const juce::ScopedLock sl (lock);
    state.busy = result.busy;
    state.cloudConnected = result.cloudConnected;
    state.customerFeaturesEnabled = result.customerFeaturesEnabled;
    state.httpStatus = result.httpStatus;
    state.serverVersion = result.serverVersion;
    state.cloudMessage = result.cloudMessage;
    state.signInPending = false;
}

void Connection::checkSession()
{
    // A token that is not well formed never goes into a header; it cannot be a live session.
    if (!text::isOpaque (sessionToken))
        return;

    Response answer;

    try
    {
        answer = request (endpoint ("/v1/me"), "GET", "Authorization: Bearer " + sessionToken + "\r\n",
                          accountByteLimit);
    }
    catch (...)
    {
        return;
    }

    // Only an explicit refusal by the service ends the session. Being offline, a 500 or an
    // exception says nothing about the token, so the user stays signed in.
    if (answer.status == 401 || answer.status == 403)
    {
        const juce::ScopedLock sl (lock);
        state.busy = false;
        state.signedIn = false;
        state.signInPending = false;
        state.accountEmail.clear();
        state.accountMessage = "Your session expired. Sign in again.";
        sessionToken.clear();
    }
}

void Connection::authFailure (const juce::String& message)
{
    const juce::ScopedLock sl (lock);
    state.busy = false;
    state.signedIn = false;
    state.signInPending = false;
    state.accountEmail.clear();
    state.accountMessage = message;
    sessionToken.clear();
}

//==============================================================================
Connection::State Connection::interpret (const Response& response)
{
    State result;
    result.httpStatus = response.status;

    // The size is tested besides the flag because a health function passed to the constructor may
    // return a long body without setting tooLarge. Exactly 8192 bytes still pass.
    if (response.tooLarge || response.body.getNumBytesAsUTF8() > (std::size_t) healthByteLimit)
    {
        result.cloudMessage = "Server response was too large. Connection rejected.";
    }
    else if (response.status == 200)
    {
        const auto answer = text::parseJsonObject (response.body);
        const auto& database = answer["database"];
        const auto& version = answer["version"];
        const auto& customerFeatures = answer["customer_features_enabled"];
        const auto& authEnabled = answer["auth_enabled"];

        // A missing property reads as a void value, which fails isBool and isString, so leaving
        // out any of these fields rejects the answer. "auth_enabled" is optional and only selects
        // the message.
        const bool accepted = answer.isObject() && answer["service"].toString() == "strumvale-api"
                              && database.isBool() && (bool) database
                              && answer["status"].toString() == "foundation_ready" && version.isString()
                              && version.toString().isNotEmpty() && customerFeatures.isBool();

        if (accepted)
        {
            result.cloudConnected = true;
            result.customerFeaturesEnabled = (bool) customerFeatures;
            result.serverVersion = version.toString().substring (0, 80);

            if (authEnabled.isBool() && (bool) authEnabled)
                result.cloudMessage =
                    "Cloud connected. Google sign-in is available; purchases and sharing are not "
                    "enabled yet.";
            else if (result.customerFeaturesEnabled)
                result.cloudMessage = "Cloud connected. Account integration still requires verified sign-in.";
            else
                result.cloudMessage =
                    "Cloud connected. Customer sign-in, billing and sharing are not enabled on "
                    "the server yet.";
        }
        else
        {
            result.cloudMessage = "Unexpected server response. Connection rejected.";
        }
    }
    else if (response.status == 503)
    {
        result.cloudMessage = "Strumvale cloud is not ready. Your local tones are unaffected.";
    }
    else if (response.status == 0)
    {
        result.cloudMessage = "Could not reach Strumvale cloud. Check your connection and try again.";
    }
    else
    {
        result.cloudMessage =
            "Strumvale cloud returned HTTP " + juce::String (response.status) + ". Try again later.";
    }

    return result;
}

Connection::Response Connection::requestHealth()
{
    return request (endpoint ("/health"), "GET", {}, healthByteLimit);
}

Connection::Response Connection::request (const juce::URL& url, const juce::String& method,
                                          const juce::String& extraHeaders, int byteLimit)
{
    Response response;

    // Only https leaves the machine; plain http is accepted for the literal loopback address.
    if (!isPermittedServiceAddress (url.toString (false)))
        return response;

    // Shared ownership lets another thread cancel the stream while this one is blocked in it. With
    // no redirects followed, a 302 comes back as the status and the headers, bearer token
    // included, go only to the address checked above.
    auto stream = std::make_shared<juce::WebInputStream> (url, method == "POST");
    stream->withCustomRequestCommand (method)
        .withConnectionTimeout (connectionTimeoutMs)
        .withNumRedirectsToFollow (0)
        .withExtraHeaders ("Accept: application/json\r\n" + extraHeaders);

    {
        const juce::ScopedLock sl (lock);

        // Tested under the lock so that no stream is published after the destructor has looked for
        // one.
        if (threadShouldExit())
            return response;

        currentStream = stream;
    }

    // Once the request is over there is nothing left to cancel; letting the stream go closes its
    // connection to the service instead of holding it open until the next request.
    const juce::ScopeGuard forgetStream{ [this]
                                         {
                                             const juce::ScopedLock sl (lock);
                                             currentStream.reset();
                                         } };

    if (!stream->connect (nullptr))
        return response;

    response.status = stream->getStatusCode();

    const auto limit = (std::size_t) juce::jmax (0, byteLimit);
    juce::MemoryBlock block;
    char chunk[1024];

    // Reading goes on at exactly the limit, because only a further read tells a full body from an
    // excessive one. With a limit of 8192 the block stops growing at 9216 bytes at most.
    while (!threadShouldExit() && !cancelRequested.load() && block.getSize() <= limit)
    {
        const int n = stream->read (chunk, (int) sizeof (chunk));
        if (n <= 0)
            break;
        block.append (chunk, (std::size_t) n);
    }

    response.tooLarge = block.getSize() > limit;

    if (!response.tooLarge)
        response.body = text::decodeUtf8 (block);

    return response;
}

juce::String Connection::jsonBody (const std::vector<std::pair<juce::String, juce::var>>& pairs)
{
    // The var takes a reference at once and so owns the object; it must not be deleted by hand.
    auto* object = new juce::DynamicObject();
    juce::var holder (object);

    for (const auto& [key, value] : pairs)
        object->setProperty (juce::Identifier (key), value);

    return juce::JSON::toString (holder, true, 15);
}
} // namespace strumvaleCloud
