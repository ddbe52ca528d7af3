#pragma once

#include "cloud/CloudConnection.h"

#include <juce_graphics/juce_graphics.h>

// What the account card shows for one snapshot of the cloud connection.
namespace accountCard
{

struct View
{
    juce::String heading;
    juce::Colour headingColour;
    juce::String status;
    bool signInVisible = false, signInEnabled = false;
    bool signOutVisible = false, signOutEnabled = false;
    bool cancelVisible = false;
};

View viewFor (const strumvaleCloud::Connection::State& state);

} // namespace accountCard
