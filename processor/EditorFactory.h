#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class FretprintProcessor;

// The editor the processor hands to its host. The processor only declares it: the ui layer,
// which sits above the processor, defines it (ui/FretprintWindow.cpp), so the processor never
// includes the editor's headers.
juce::AudioProcessorEditor* createFretprintEditor (FretprintProcessor& processor);
