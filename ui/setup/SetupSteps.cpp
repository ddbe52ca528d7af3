/*
 * Works out the texts and button states of the setup guide from one set of inputs. It keeps no
 * state: the levelSeen flag in the returned view has to be handed back in the next inputs, or the
 * level check on step 1 starts over.
 */
#include "ui/setup/SetupSteps.h"

#include <algorithm>
#include <cmath>

namespace setupGuide
{

juce::String stepTitle (int step)
{
    static const char* titles[] = { "1. Connect your guitar", "2. Check your input", "3. Learn your guitar" };
    // An out-of-range step takes the nearest title, so 5 gives the third.
    return titles[std::clamp (step, 0, 2)];
}

View viewFor (const Inputs& in)
{
    View v;
    const int step = std::clamp (in.step, 0, 2);
    v.heading = stepTitle (step);
    if (step == 0)
        v.body = in.hostless
                     ? "Choose your guitar input and headphones in your DAW's audio settings. Your host "
                       "controls the audio interface."
                     : "Connect your interface and headphones. Choose its input and output in Audio "
                       "Settings, then return here.";
    else if (step == 1)
        v.body = "Use headphones before enabling live input. Play your loudest notes and adjust the "
                 "interface gain "
                 "so the signal stays below clipping.";
    else
        v.body =
            "Select a song tone, then use Learn my guitar. Play low, middle and high notes; press Finish & "
            "match when ready. Your calibration is reused across song tones this session.";

    v.showChooseInterface = step == 0 && !in.hostless;
    v.showEnableInput = step == 1 && in.muted;
    v.enableInputEnabled = in.canUnmute;

    // Once true, the flag stays true for as long as the caller passes it back, so the player may
    // stop playing before pressing Next. Only step 1 with live input can set it, from a peak of
    // 0.001 (-60 dB) up to just below 0.99.
    v.levelSeen = in.levelSeen || (step == 1 && !in.muted && in.level >= 0.001f && in.level < 0.99f);

    // The text is worked out on every step but shown only on this one. Mute is tested first, so a
    // muted input never reports clipping or silence; a live peak of 0.5 reads "Input detected:
    // -6.0 dB".
    v.showLevel = step == 1;
    if (in.muted)
        v.levelText = "Live input is muted. Enable it after connecting headphones.";
    else if (in.level >= 0.99f)
        v.levelText = "Input is clipping - lower your interface gain.";
    else if (in.level < 0.001f)
        v.levelText = v.levelSeen ? "Input checked. Continue when ready."
                                  : "No guitar signal yet. Check your cable and selected input.";
    else
        v.levelText = "Input detected: "
                      + juce::String (std::max (20.0 * std::log10 (static_cast<double> (in.level)), -60.0), 1)
                      + " dB";

    v.nextText = step == 2 ? "Start Learn" : "Next";
    // A running learn blocks every step. On step 1 a peak of 0 passes once a level has been seen,
    // while 1.0 blocks even then.
    v.nextEnabled = !in.learning && (step != 1 || (!in.muted && in.level < 0.99f && v.levelSeen));
    v.backEnabled = step > 0;
    return v;
}

} // namespace setupGuide
