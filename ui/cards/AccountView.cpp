/*
 * Maps a connection snapshot to the texts, colour and button states of the account card, without
 * side effects.
 */
#include "ui/cards/AccountView.h"

namespace accountCard
{

View viewFor (const strumvaleCloud::Connection::State& s)
{
    View v;
    v.heading = s.signedIn ? "Your account" : "Welcome to Strumvale";
    v.headingColour = s.cloudConnected ? juce::Colour (0xff68d7c8) : juce::Colour (0xffedf1f3);
    v.signInVisible = !s.signedIn && !s.signInPending;
    v.signInEnabled = !s.busy;
    v.signOutVisible = s.signedIn;
    v.signOutEnabled = !s.busy;
    v.cancelVisible = s.signInPending;
    // Being signed in wins over a pending sign-in; accountMessage appears only when neither holds.
    v.status = s.signedIn        ? s.accountEmail
               : s.signInPending ? juce::String ("Finish signing in in your browser.")
                                 : s.accountMessage;
    return v;
}

} // namespace accountCard
