#pragma once

#include "ui/Editor.h"
#include "ui/cards/ToolCard.h"

#include "cloud/CloudConnection.h"

// The account card: signs the player in to the account service through the browser, follows
// the sign-in and signs out. It never talks to the network itself: the buttons queue commands
// on the processor's cloud connection and `refresh` shows the connection's latest snapshot (the
// editor refreshes it on opening and on every poll tick while it is visible). Message thread.
class FretprintEditor::AccountCard : public FretprintEditor::ToolCard
{
public:
    AccountCard();
    ~AccountCard() override;

    // Stores the connection, sets the title and the children's looks and shows its state.
    void initialise (strumvaleCloud::Connection& connection);
    // Shows the connection's current snapshot; nothing before initialise.
    void refresh();
    // Shows one snapshot of the connection's state.
    void showState (const strumvaleCloud::Connection::State& state);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label heading, statusLine;
    juce::TextButton signInButton{ "Sign in with Google" };
    juce::TextButton signOutButton{ "Sign out" };
    juce::TextButton cancelButton{ "Cancel sign-in" };

private:
    strumvaleCloud::Connection* connection = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccountCard)
};
