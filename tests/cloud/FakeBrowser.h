#pragma once

#include "cloud/CloudConnection.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

// The browser's side of a sign-in for the tests: it captures the authorization URL that the
// connection asks to open, reads it as the sign-in page would, and talks to the loopback
// callback port with real or crafted requests.
namespace cloudtest
{
// A well-formed client identifier for the tests (never registered anywhere).
inline const juce::String
    testClientId ("123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com");

// Collects the URLs handed to the browser launcher (on the message thread).
struct BrowserCapture
{
    juce::StringArray urls;
};

strumvaleCloud::BrowserLauncher capturingLauncher (std::shared_ptr<BrowserCapture> capture);

// Runs the message loop until `condition` holds or `timeoutMs` pass; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs);

// Runs the message loop for `ms`.
void pumpFor (int ms);

// The authorization URL as the sign-in page reads it.
struct AuthorizationRequest
{
    explicit AuthorizationRequest (const juce::String& url);

    juce::String endpoint;                                    // without the query
    std::vector<std::pair<juce::String, juce::String>> query; // decoded, in order
    juce::String get (const juce::String& name) const;
    int callbackPort() const; // from "redirect_uri"
};

// What to send on one loopback connection.
struct Delivery
{
    std::vector<juce::MemoryBlock> pieces; // written in order, `gapMs` apart
    int gapMs = 0;
    bool halfCloseAfterSending = false; // shut down the write side after the last piece
};

Delivery wholeRequest (const juce::String& text);

// Connects to 127.0.0.1:`port`, delivers, and returns everything the listener writes back
// before it closes the connection (empty when the connection failed or nothing came back).
juce::String deliver (int port, const Delivery& delivery, int replyTimeoutMs = 4000);

// "GET target HTTP/1.1" with a Host line for the callback port and a few ordinary headers.
juce::String callbackRequest (const juce::String& target, int port);

// The listener's two fixed replies, written out in full.
extern const juce::String acceptedReply;
extern const juce::String rejectedReply;
} // namespace cloudtest
