/*
 * Plays the browser's part in the sign-in tests. The launcher records the URL it is asked to open,
 * AuthorizationRequest splits that URL into its parameters, and deliver sends a request to the
 * callback port found there and returns the raw reply. pumpUntil and pumpFor run the message loop,
 * on which launches are expected to arrive, so they must be called from the message thread.
 */
#include "tests/cloud/FakeBrowser.h"

#include "tests/cloud/StandInService.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace cloudtest
{
// Tests compare this with the received reply byte for byte, header order included. A change to the
// body needs a matching Content-Length, here 41.
const juce::String acceptedReply ("HTTP/1.1 200 OK\r\n"
                                  "Content-Type: text/plain; charset=utf-8\r\n"
                                  "Cache-Control: no-store\r\n"
                                  "Referrer-Policy: no-referrer\r\n"
                                  "Content-Security-Policy: default-src 'none'; frame-ancestors 'none'\r\n"
                                  "Connection: close\r\n"
                                  "Content-Length: 41\r\n"
                                  "\r\n"
                                  "Return to Strumvale to finish signing in.");

const juce::String rejectedReply ("HTTP/1.1 400 Bad Request\r\n"
                                  "Content-Type: text/plain; charset=utf-8\r\n"
                                  "Cache-Control: no-store\r\n"
                                  "Referrer-Policy: no-referrer\r\n"
                                  "Content-Security-Policy: default-src 'none'; frame-ancestors 'none'\r\n"
                                  "Connection: close\r\n"
                                  "Content-Length: 25\r\n"
                                  "\r\n"
                                  "Invalid sign-in callback.");

strumvaleCloud::BrowserLauncher capturingLauncher (std::shared_ptr<BrowserCapture> capture)
{
    // The lambda holds its own shared_ptr, so the capture stays valid for as long as the launcher
    // exists.
    return [capture] (const juce::String& url)
    {
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
        capture->urls.add (url);
    };
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // time-out of 0.
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    return true;
}

void pumpFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

AuthorizationRequest::AuthorizationRequest (const juce::String& url)
{
    endpoint = url.upToFirstOccurrenceOf ("?", false, false);
    // Splitting comes before unescaping, so an escaped "&" or "=" stays part of its value.
    for (const auto& part :
         juce::StringArray::fromTokens (url.fromFirstOccurrenceOf ("?", false, false), "&", ""))
        query.emplace_back (juce::URL::removeEscapeChars (part.upToFirstOccurrenceOf ("=", false, false)),
                            juce::URL::removeEscapeChars (part.fromFirstOccurrenceOf ("=", false, false)));
}

// The first match wins. An absent name and an empty value both give an empty string.
juce::String AuthorizationRequest::get (const juce::String& name) const
{
    for (const auto& [key, value] : query)
        if (key == name)
            return value;
    return {};
}

int AuthorizationRequest::callbackPort() const
{
    return get ("redirect_uri").fromFirstOccurrenceOf ("http://127.0.0.1:", false, false).getIntValue();
}

Delivery wholeRequest (const juce::String& text)
{
    Delivery d;
    d.pieces.emplace_back (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return d;
}

// Blocks the calling thread and dispatches no messages, so the listener has to answer from another
// thread. A failed connect gives an empty string, which equals neither fixed reply.
juce::String deliver (int port, const Delivery& delivery, int replyTimeoutMs)
{
    juce::StreamingSocket socket;
    if (!socket.connect ("127.0.0.1", port, 2000))
        return {};

    for (size_t i = 0; i < delivery.pieces.size(); ++i)
    {
        if (i > 0 && delivery.gapMs > 0)
            juce::Thread::sleep (delivery.gapMs);
        const auto& piece = delivery.pieces[i];
        // A failed send ends the sending but not the call, because the peer may have replied
        // before taking everything.
        if (!sendAll (socket.getRawSocketHandle(), piece.getData(), piece.getSize()))
            break;
    }

    if (delivery.halfCloseAfterSending)
        ::shutdown (socket.getRawSocketHandle(), SHUT_WR);

    juce::MemoryBlock reply;
    char chunk[1024];
    const auto end = juce::Time::getMillisecondCounterHiRes() + replyTimeoutMs;

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        const int ready = socket.waitUntilReady (true, 20);
        if (ready < 0)
            break;
        if (ready == 0)
            continue;
        const int n = socket.read (chunk, (int) sizeof (chunk), false);
        // Zero means that the peer has closed the connection, which is the normal end of a reply.
        // After a time-out, whatever has arrived so far is returned.
        if (n <= 0)
            break;
        reply.append (chunk, (size_t) n);
    }

    return reply.toString();
}

// The target is inserted as it stands, so its parameters must already be escaped.
juce::String callbackRequest (const juce::String& target, int port)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + juce::String (port)
           + "\r\nUser-Agent: FakeBrowser/1.0\r\nAccept: text/html\r\n\r\n";
}
} // namespace cloudtest
