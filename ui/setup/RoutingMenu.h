#pragma once

#include "processor/Processor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The popup behind the editor's routing button: the guitar input channel, the audio interface
// settings, the live-input mute and the setup guide. Built and answered by plain functions so
// that its items can be listed and its answers tested without opening it.
namespace routingMenu
{

enum ItemId : int
{
    inputLeft = 1,
    inputRight = 2,
    inputStereo = 3,
    audioSettings = 10,
    toggleMute = 11,
    setupGuide = 12,
};

// The menu for the input-source choice's selected id (1..3), the learn state and the
// standalone hooks (absent inside a plug-in host).
juce::PopupMenu build (int selectedSource, bool learning, const FretprintProcessor::AudioSetupActions& hooks);

// What a chosen item does: 1..3 select that source, 10 opens the audio settings, 11 flips the
// mute (mutes when the query hook is absent), 12 opens the guide. 0 (dismissed) does nothing.
void handle (int result, const FretprintProcessor::AudioSetupActions& hooks,
             const std::function<void (int sourceId)>& selectSource, const std::function<void()>& showGuide);

} // namespace routingMenu
