#pragma once

#include "ui/library/SongList.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The "Song part" choice: the tones of the current tone's song, each as item id tone + 1.
namespace songParts
{

// Refills `box` with the parts of `tone`'s song and selects the tone (no notifications) when
// `tone` differs from `shownTone`, which then takes it. Otherwise the box is left as it is: it
// may show a pick whose notification is still on its way. Returns whether the box was refilled.
bool fill (juce::ComboBox& box, const toneLibrary::SongList& songs, int tone, int& shownTone);

// Selects the playing `tone` again (no notifications) when the box shows another part: after a
// pick that was refused or did not load.
void showPlaying (juce::ComboBox& box, int tone);

// The tone a choice of item `id` stands for, or -1 when the id is no tone.
int toneForItem (int id);

} // namespace songParts
