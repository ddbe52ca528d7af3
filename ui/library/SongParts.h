#pragma once

#include "ui/library/SongList.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The "Song part" choice: the tones of the current tone's song, each as item id tone + 1.
namespace songParts
{

// Refills `box` with the parts of `tone`'s song and selects the tone (no notifications) when
// `tone` differs from `shownTone`, which then takes it; otherwise selects `tone` again when the
// box shows another part. Returns whether the box was refilled.
bool fill (juce::ComboBox& box, const toneLibrary::SongList& songs, int tone, int& shownTone);

// The tone a choice of item `id` stands for, or -1 when the id is no tone.
int toneForItem (int id);

} // namespace songParts
