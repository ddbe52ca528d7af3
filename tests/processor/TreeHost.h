#pragma once

#include "processor/ParameterLayout.h"

// A bare audio processor that only hosts a parameter tree built from the layout, so the layout
// and the snapshot can be checked against the framework's own parameter objects.
class TreeHost : public juce::AudioProcessor
{
public:
    TreeHost()
        : tree (*this, nullptr, "Strumvale", fpAudio::createParameterLayout())
    {
    }

    const juce::String getName() const override { return "TreeHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Sets a parameter through the framework, as a host or an attachment would.
    void set (const juce::String& id, float raw)
    {
        auto* p = tree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (raw));
    }

    juce::AudioProcessorValueTreeState tree;
};
