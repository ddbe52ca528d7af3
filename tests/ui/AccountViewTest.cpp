/*
 * Feeds hand-made connection states to the function that works out the account card's view and
 * compares the result field by field. No connection, service or component takes part, so the rules
 * for texts, colours and buttons are checked on plain values.
 */
#include "ui/cards/AccountView.h"

#include <gtest/gtest.h>

// The card's view of each kind of snapshot.
TEST (AccountView, ViewsOfTheConnectionStates)
{
    using State = strumvaleCloud::Connection::State;
    // The email is filled in for every state made here, so a view that showed it without a sign-in
    // would fail.
    const auto make = [] (bool busy, bool connected, bool signedIn, bool pending, const char* message)
    {
        State s;
        s.busy = busy;
        s.cloudConnected = connected;
        s.signedIn = signedIn;
        s.signInPending = pending;
        s.accountEmail = "player@example.com";
        s.accountMessage = message;
        return s;
    };
    // The status rows show which field wins: a pending sign-in and a finished one each replace the
    // message, with a fixed sentence and the email. The colour follows cloudConnected, so signing
    // out has the same one as the default state. Both busy rows expect the two buttons disabled,
    // whether visible or not.
    const struct
    {
        const char* what;
        State state;
        const char* heading;
        juce::uint32 colour;
        const char* status;
        bool signIn, signInEnabled, signOut, signOutEnabled, cancel;
    } cases[] = {
        { "before any sign-in", State{}, "Welcome to Strumvale", 0xffedf1f3,
          "Sign in with Google to connect your Strumvale account.", true, true, false, true, false },
        { "signing in", make (true, true, false, true, "Opening Google in your browser..."),
          "Welcome to Strumvale", 0xff68d7c8, "Finish signing in in your browser.", false, false, false,
          false, true },
        { "signed in", make (false, true, true, false, "Signed in."), "Your account", 0xff68d7c8,
          "player@example.com", false, true, true, true, false },
        { "declined", make (false, true, false, false, "Google sign-in was declined."),
          "Welcome to Strumvale", 0xff68d7c8, "Google sign-in was declined.", true, true, false, true,
          false },
        { "signing out", make (true, false, false, false, "Signing out..."), "Welcome to Strumvale",
          0xffedf1f3, "Signing out...", true, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        // Puts the row's name into a failure, since all rows share the checks below.
        SCOPED_TRACE (c.what);
        const auto v = accountCard::viewFor (c.state);
        EXPECT_EQ (v.heading, juce::String (c.heading));
        EXPECT_EQ (v.headingColour.getARGB(), c.colour);
        EXPECT_EQ (v.status, juce::String (c.status));
        EXPECT_EQ (v.signInVisible, c.signIn);
        EXPECT_EQ (v.signInEnabled, c.signInEnabled);
        EXPECT_EQ (v.signOutVisible, c.signOut);
        EXPECT_EQ (v.signOutEnabled, c.signOutEnabled);
        EXPECT_EQ (v.cancelVisible, c.cancel);
    }
}
