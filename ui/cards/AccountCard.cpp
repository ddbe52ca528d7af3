/*
 * Shows the state of an account connection and passes button clicks on to it. After initialise has
 * stored the connection, refresh takes a snapshot, showState turns it into a view through
 * accountCard::viewFor, and that view sets texts, colours and buttons. The card decides nothing
 * about the state itself.
 */
#include "ui/cards/AccountCard.h"

#include "cloud/CloudConnection.h"
#include "ui/cards/AccountView.h"

FretprintEditor::AccountCard::AccountCard()
{
    heading.setText ("Welcome to Strumvale", juce::dontSendNotification);
}

FretprintEditor::AccountCard::~AccountCard() = default;

void FretprintEditor::AccountCard::initialise (strumvaleCloud::Connection& c)
{
    // Held as a plain pointer and not owned, so the connection must outlive its use by the buttons
    // and refresh.
    connection = &c;
    title = "ACCOUNT";

    heading.setFont (juce::Font (28.0f, juce::Font::bold));
    heading.setJustificationType (juce::Justification::topLeft);
    statusLine.setFont (juce::Font (16.0f));
    statusLine.setColour (juce::Label::textColourId, juce::Colour (0xffedf1f3));
    statusLine.setJustificationType (juce::Justification::topLeft);
    for (auto* child : std::initializer_list<juce::Component*>{ &heading, &statusLine, &signInButton,
                                                                &signOutButton, &cancelButton })
        addAndMakeVisible (child);

    signInButton.onClick = [this]
    {
        if (connection != nullptr)
            connection->signIn();
        // Shows at once whatever the request has already changed in the snapshot.
        refresh();
    };
    signOutButton.onClick = [this]
    {
        if (connection != nullptr)
            connection->signOut();
        refresh();
    };
    // Does not refresh here, so the result appears with the next refresh call.
    cancelButton.onClick = [this]
    {
        if (connection != nullptr)
            connection->cancelSignIn();
    };
    refresh();
}

void FretprintEditor::AccountCard::refresh()
{
    if (connection != nullptr)
        showState (connection->snapshot());
}

void FretprintEditor::AccountCard::showState (const strumvaleCloud::Connection::State& state)
{
    const auto view = accountCard::viewFor (state);
    heading.setText (view.heading, juce::dontSendNotification);
    heading.setColour (juce::Label::textColourId, view.headingColour);
    statusLine.setText (view.status, juce::dontSendNotification);
    signInButton.setVisible (view.signInVisible);
    signInButton.setEnabled (view.signInEnabled);
    signOutButton.setVisible (view.signOutVisible);
    signOutButton.setEnabled (view.signOutEnabled);
    cancelButton.setVisible (view.cancelVisible);
}

void FretprintEditor::AccountCard::paint (juce::Graphics& g)
{
    paintFrame (g);
}

void FretprintEditor::AccountCard::resized()
{
    heading.setBounds (40, 62, 480, 46);
    statusLine.setBounds (40, 116, 480, 44);
    signInButton.setBounds (40, 168, 220, 42);
    // Shares its corner with the sign-in button. That works because viewFor shows one only when
    // signed out and the other only when signed in.
    signOutButton.setBounds (40, 168, 160, 42);
    cancelButton.setBounds (280, 168, 180, 42);
}
