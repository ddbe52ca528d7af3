#pragma once

#include "ui/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The library's colours: the sidebar's, and the scroll bars of both library lists (the sidebar's
// songs and the song browser's tones).
namespace libraryColours
{
inline const juce::Colour& background = palette::panel;
inline const juce::Colour muted{ 0xff9ba99b }; // rows' second lines
inline const juce::Colour& light = palette::text;
inline const juce::Colour& accent = palette::accent;
inline const juce::Colour rule{ 0xff354238 };     // the rules between rows
inline const juce::Colour selected{ 0xff2e3c31 }; // the selected row's fill
// The key badges' fills, one per song in turn.
inline const std::array<juce::Colour, 3> badges{ juce::Colour (0xff3e493e), juce::Colour (0xff594638),
                                                 juce::Colour (0xff34534c) };
// A list's scroll bar thumb (the framework's look draws no track under it).
inline const juce::Colour& scrollThumb = rule;

// Gives both of a library list's scroll bars the library's thumb colour. A scroll bar looks up
// its own colours only, so they are set on the bars, not on the list.
inline void colourScrollBars (juce::ListBox& list)
{
    for (auto* bar : { &list.getVerticalScrollBar(), &list.getHorizontalScrollBar() })
        bar->setColour (juce::ScrollBar::thumbColourId, scrollThumb);
}
} // namespace libraryColours
