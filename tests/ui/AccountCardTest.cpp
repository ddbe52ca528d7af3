#include "ui/cards/AccountCard.h"
#include "tests/cloud/CloudFixture.h"

#include <gtest/gtest.h>

namespace
{
// The card on a connection to the loopback stand-in service, as the editor shows it.
struct AccountCardFixture : cloudtest::CloudFixture
{
    AccountCardFixture()
    {
        card.setSize (560, 260);
        card.initialise (*connection);
    }

    void click (juce::Button& button)
    {
        // A triggered click is posted to the message loop and not run on the spot, so the loop is
        // pumped to let it arrive before the caller goes on.
        button.triggerClick();
        cloudtest::pumpFor (20);
    }

    // Holds copies taken at one moment, so a snapshot made during the sign-out can still be
    // checked while the card changes.
    struct Shown
    {
        juce::String heading, status;
        bool signIn, signInEnabled, signOut, cancel;
    };
    Shown shown()
    {
        return {
            card.heading.getText(),        card.statusLine.getText(),      card.signInButton.isVisible(),
            card.signInButton.isEnabled(), card.signOutButton.isVisible(), card.cancelButton.isVisible()
        };
    }

    // Members are destroyed in reverse order, so the connection has to stay declared before the
    // card that was given a reference to it.
    std::unique_ptr<strumvaleCloud::Connection> connection = connect();
    FretprintEditor::AccountCard card;
};

// The enabled flag is compared even when the sign-in button is hidden: the signed-in view expects
// true and the signing-in view false.
void expectShown (const AccountCardFixture::Shown& s, const char* heading, const juce::String& status,
                  bool signIn, bool signInEnabled, bool signOut, bool cancel)
{
    EXPECT_EQ (s.heading, juce::String (heading));
    EXPECT_EQ (s.status, status);
    EXPECT_EQ (s.signIn, signIn);
    EXPECT_EQ (s.signInEnabled, signInEnabled);
    EXPECT_EQ (s.signOut, signOut);
    EXPECT_EQ (s.cancel, cancel);
}
} // namespace

// Signed out, signing in, signed in and signing out, through the card's own buttons and the
// stand-in's real sign-in.
TEST_F (AccountCardFixture, SignInAndOutThroughTheCard)
{
    EXPECT_EQ (card.title, juce::String ("ACCOUNT"));
    expectShown (shown(), "Welcome to Strumvale", "Sign in with Google to connect your Strumvale account.",
                 true, true, false, false);

    click (card.signInButton);
    expectShown (shown(), "Welcome to Strumvale", "Finish signing in in your browser.", false, false, false,
                 true);

    auto page = waitForBrowser();
    ASSERT_NE (page, nullptr);
    // Plays the browser's part: the page is authorised and the resulting callback goes to the port
    // named in that page.
    ASSERT_EQ (cloudtest::deliver (page->callbackPort(),
                                   cloudtest::wholeRequest (validCallback (*page, authorize (*page)))),
               cloudtest::acceptedReply);
    ASSERT_TRUE (waitUntilIdle (*connection));
    card.refresh();
    expectShown (shown(), "Your account", cloudtest::StandInService::accountEmail, false, true, true, false);
    EXPECT_EQ (card.heading.findColour (juce::Label::textColourId).getARGB(), 0xff68d7c8u);

    // While the sign-out runs the sign-in button shows, disabled.
    click (card.signOutButton);
    const auto during = shown();
    EXPECT_FALSE (during.signOut);
    EXPECT_TRUE (during.signIn);
    EXPECT_FALSE (during.signInEnabled);
    ASSERT_TRUE (waitUntilIdle (*connection));
    card.refresh();
    EXPECT_TRUE (card.signInButton.isVisible() && card.signInButton.isEnabled());
    EXPECT_EQ (card.heading.getText(), juce::String ("Welcome to Strumvale"));
    EXPECT_EQ (service.requestsTo ("/v1/auth/logout").size(), 1u);
}

// A declined sign-in and a cancelled one return to the signed-out view with their sentence.
TEST_F (AccountCardFixture, DeclinedAndCancelledSignIns)
{
    click (card.signInButton);
    auto page = waitForBrowser();
    ASSERT_NE (page, nullptr);
    // The state value comes from the page that was opened, so the refusal belongs to this very
    // sign-in.
    cloudtest::deliver (
        page->callbackPort(),
        cloudtest::wholeRequest (cloudtest::callbackRequest (
            "/?state=" + juce::URL::addEscapeChars (page->get ("state"), true) + "&error=access_denied",
            page->callbackPort())));
    ASSERT_TRUE (waitUntilIdle (*connection));
    card.refresh();
    expectShown (shown(), "Welcome to Strumvale", "Google sign-in was declined.", true, true, false, false);

    click (card.signInButton);
    // Waiting for the browser makes sure the sign-in is under way before it is cancelled. No
    // callback is sent this time.
    ASSERT_NE (waitForBrowser(), nullptr);
    click (card.cancelButton);
    ASSERT_TRUE (waitUntilIdle (*connection));
    card.refresh();
    expectShown (shown(), "Welcome to Strumvale", "Sign-in cancelled.", true, true, false, false);
}
