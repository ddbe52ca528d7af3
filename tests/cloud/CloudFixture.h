#pragma once

#include "cloud/CloudConnection.h"
#include "tests/cloud/FakeBrowser.h"
#include "tests/cloud/StandInService.h"

#include <gtest/gtest.h>

#include <memory>

namespace cloudtest
{
// A stand-in service, a capturing browser and a connection configured for both.
struct CloudFixture : ::testing::Test
{
    StandInService service{ testClientId };
    std::shared_ptr<BrowserCapture> browser = std::make_shared<BrowserCapture>();

    strumvaleCloud::ConnectionConfig config() const
    {
        strumvaleCloud::ConnectionConfig c;
        c.serviceAddress = service.baseAddress();
        c.clientId = testClientId;
        return c;
    }

    std::unique_ptr<strumvaleCloud::Connection>
    connect (strumvaleCloud::Connection::RequestFunction health = {})
    {
        return std::make_unique<strumvaleCloud::Connection> (std::move (health), config(),
                                                             capturingLauncher (browser));
    }

    static bool waitUntilIdle (const strumvaleCloud::Connection& c, int timeoutMs = 15000)
    {
        return pumpUntil ([&] { return !c.snapshot().busy; }, timeoutMs);
    }

    // Waits for the browser launch of the current sign-in and reads its authorization URL.
    std::unique_ptr<AuthorizationRequest> waitForBrowser (int timeoutMs = 5000)
    {
        const int before = browser->urls.size();
        if (!pumpUntil ([&] { return browser->urls.size() > before; }, timeoutMs))
            return nullptr;
        return std::make_unique<AuthorizationRequest> (browser->urls[browser->urls.size() - 1]);
    }

    // What the identity provider would do: issue a code for the challenge in the page's URL.
    juce::String authorize (const AuthorizationRequest& page)
    {
        return service.authorize (page.get ("code_challenge"), page.get ("code_challenge_method"),
                                  page.get ("redirect_uri"));
    }

    // A valid callback for `page` carrying `code`.
    static juce::String validCallback (const AuthorizationRequest& page, const juce::String& code)
    {
        return callbackRequest ("/?state=" + juce::URL::addEscapeChars (page.get ("state"), true) + "&code="
                                    + juce::URL::addEscapeChars (code, true) + "&scope=email%20openid",
                                page.callbackPort());
    }

    // A complete sign-in through the browser; returns false when any step did not happen.
    bool signInFully (strumvaleCloud::Connection& c)
    {
        c.signIn();
        auto page = waitForBrowser();
        if (page == nullptr)
            return false;
        if (deliver (page->callbackPort(), wholeRequest (validCallback (*page, authorize (*page))))
            != acceptedReply)
            return false;
        return waitUntilIdle (c) && c.snapshot().signedIn;
    }
};
} // namespace cloudtest
