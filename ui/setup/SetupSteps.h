#pragma once

#include <juce_core/juce_core.h>

// What the setup guide shows on each of its three steps, as a pure function of the step and of
// what the audio side reports, so that every combination can be listed.
namespace setupGuide
{

struct Inputs
{
    int step = 0;           // 0 connect, 1 check the input, 2 learn
    bool muted = false;     // the live input is muted
    float level = 0.0f;     // the input peak, linear
    bool hostless = false;  // no audio-settings hook: a plug-in host owns the device
    bool canUnmute = false; // the mute hook is set
    bool levelSeen = false; // a usable level was seen on step 1 before this look
    bool learning = false;  // a learn runs
};

struct View
{
    juce::String heading, body, levelText, nextText;
    bool showChooseInterface = false;
    bool showEnableInput = false, enableInputEnabled = false;
    bool showLevel = false;
    bool nextEnabled = false, backEnabled = false;
    bool levelSeen = false; // the updated flag
};

juce::String stepTitle (int step);
View viewFor (const Inputs& in);

} // namespace setupGuide
