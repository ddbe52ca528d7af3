/*
 * Builds the routing popup and carries out the item chosen from it. The ItemId values link the two
 * halves: build attaches them to the items and handle switches on the id that comes back, with the
 * three input ids doubling as source ids.
 */
#include "ui/setup/RoutingMenu.h"

namespace routingMenu
{

juce::PopupMenu build (int selectedSource, bool learning, const FretprintProcessor::AudioSetupActions& hooks)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Guitar input");
    menu.addItem (inputLeft, "Input 1 / left", !learning, selectedSource == inputLeft);
    menu.addItem (inputRight, "Input 2 / right", !learning, selectedSource == inputRight);
    menu.addItem (inputStereo, "Stereo input", !learning, selectedSource == inputStereo);
    if (hooks.showAudioSettings)
    {
        menu.addSeparator();
        menu.addItem (audioSettings, "Audio interface settings...");
        // A missing query counts as not muted, so the item offers to mute, which is also what
        // handle then does.
        const bool muted = hooks.isInputMuted && hooks.isInputMuted();
        menu.addItem (toggleMute, muted ? "Enable guitar input (use headphones)" : "Mute guitar input");
    }
    menu.addSeparator();
    menu.addItem (setupGuide, "Guitar setup guide...");
    return menu;
}

void handle (int result, const FretprintProcessor::AudioSetupActions& hooks,
             const std::function<void (int)>& selectSource, const std::function<void()>& showGuide)
{
    switch (result)
    {
        case inputLeft:
        case inputRight:
        case inputStereo:
            if (selectSource)
                selectSource (result);
            break;
        case audioSettings:
            if (hooks.showAudioSettings)
                hooks.showAudioSettings();
            break;
        case toggleMute:
            if (hooks.setInputMuted)
                hooks.setInputMuted (hooks.isInputMuted ? !hooks.isInputMuted() : true);
            break;
        case setupGuide:
            if (showGuide)
                showGuide();
            break;
        default:
            break;
    }
}

} // namespace routingMenu
