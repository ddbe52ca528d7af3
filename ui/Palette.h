#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's colour palette, shared by all of its drawing.
namespace palette
{
inline const juce::Colour background{ 0xff171e19 }; // window and workspace background
inline const juce::Colour panel{ 0xff1c231e };      // card and panel fills
inline const juce::Colour raised{ 0xff222d25 };     // button fills
inline const juce::Colour line{ 0xff38443a };       // outlines, slider tracks, unlit arcs
inline const juce::Colour muted{ 0xffa6b3a2 };      // secondary text, disabled and off states
inline const juce::Colour accent{ 0xffb6e8cf };     // active states, focus, headings
inline const juce::Colour text{ 0xffeef0e7 };       // primary text and pointers
inline const juce::Colour violet{ 0xffb3a0ef };     // second data colour
inline const juce::Colour amber{ 0xffe9b768 };      // warnings, intermediate states
inline const juce::Colour red{ 0xffed7878 };        // errors, recording
} // namespace palette
