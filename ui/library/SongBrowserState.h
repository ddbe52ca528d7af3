#pragma once

#include "ui/Editor.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// How the "Browse tones" call-out was left, so that reopening it while the same tone plays
// shows the same view.
struct FretprintEditor::SongBrowserState
{
    bool valid = false; // a view has been saved
    bool favoritesOnly = false;
    juce::String searchText;                   // as typed
    std::vector<int> expandedSongs;            // in the order they were opened
    std::pair<int, int> selectedRow{ -1, -1 }; // (song, tone); tone -1 is a song's header
    int scrollY = 0;
    int tone = 0; // the tone that was current when the view was saved
};
