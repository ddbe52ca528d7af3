#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded picture with the resource id (e.g. "spacedelayv1_png"), decoded once through the
// image cache; an invalid image when the program carries no such resource or it does not decode.
juce::Image resourceImage (const char* resourceId);
