#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The current value in real units of a tree's parameter, 0 for an unknown id. Read from the
// parameter itself: the tree's raw-value copy is updated by a listener that may run after a
// component's own attachment callbacks.
inline float currentValue (const juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    const auto* parameter = tree.getParameter (parameterId);
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}
