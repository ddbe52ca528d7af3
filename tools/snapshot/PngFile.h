#pragma once

// What the snapshot tools share: painting a component into an image and writing an image as a
// PNG file. Header only, so each tool takes it without a library of its own.
#include <juce_gui_basics/juce_gui_basics.h>

namespace snapshotFiles
{
// `component` painted whole at scale 1.0 into an image of its size, over `background` when that
// is not transparent.
inline juce::Image componentImage (juce::Component& component,
                                   juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    if (!background.isTransparent())
        g.fillAll (background);
    component.paintEntireComponent (g, false);
    return image;
}

// Replaces `file` with `image` as a PNG; false when the file could not be written.
inline bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace snapshotFiles
