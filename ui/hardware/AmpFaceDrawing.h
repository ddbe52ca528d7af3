#pragma once

#include <juce_graphics/juce_graphics.h>

// The amp workspace's face: title, backdrop, face picture and the logo lettering.
namespace hardware
{
struct AmpFaceView
{
    bool songMode = false;
    bool heavy = false; // amp mode with amp model 3 and amp voice 4
    int ampModel = 0;   // the "amp" parameter's index
    juce::String title; // the shown amp name ("Heavy Metal" when heavy, else the cleaned model name)
    juce::Image face;   // the face picture of the model (the heavy-metal face when heavy)
};

// The logo's lettering height: 60 when heavy, 64 for the dark-lettered models 0 and 10, else 58.
float logoHeight (int ampModel, bool heavy) noexcept;

// The logo lettering as a path, laid out in its box of the face (panel coordinates, not yet
// moved down with the face).
juce::Path logoPath (int ampModel, bool heavy);

// The two colours of the logo's vertical fill and its outline colour for an amp model.
struct LogoColours
{
    juce::Colour top, bottom, outline;
};
LogoColours logoColours (int ampModel) noexcept;

// Where the face layer (backdrop, shadow, face picture, lettering) lies in panel coordinates.
inline const juce::Rectangle<int> faceLayerBounds{ 24, 334, 1132, 382 };

// Draws the amp face in panel coordinates: the title lines, then the face layer, which is
// rendered once per amp and face picture and reused (message thread). Drawing only.
void drawAmp (juce::Graphics& g, const AmpFaceView& view);

// The face layer itself, drawn afresh (panel coordinates).
void drawFaceLayer (juce::Graphics& g, const AmpFaceView& view);
} // namespace hardware
