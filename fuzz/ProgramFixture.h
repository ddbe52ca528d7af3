#pragma once

#include "processor/ParameterLayout.h"
#include "processor/Processor.h"
#include "tests/support/TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

// One real processor for a harness's whole run, built once on the fuzzing thread (which is then
// its message thread) in a HOME of its own, so nothing of the user's is read or written.
namespace svfuzz
{
class ProgramFixture
{
public:
    ProgramFixture()
        : processor (std::make_unique<FretprintProcessor> (home.directory().getChildFile ("favorites.json")))
    {
        for (const auto& spec : fpAudio::parameterSpecs())
            raw.push_back (processor->parameters.getRawParameterValue (spec.id));
    }

    juce::File folder() const { return home.directory(); }

    // A sum over every parameter's value that changes when any of them does.
    double parameterPrint() const
    {
        double print = 0.0;
        for (size_t i = 0; i < raw.size(); ++i)
            print += (double) (i + 1) * (double) raw[i]->load();
        return print;
    }

    // Every parameter holds a finite value inside its range.
    bool parametersLegal() const
    {
        const auto& specs = fpAudio::parameterSpecs();
        for (size_t i = 0; i < raw.size(); ++i)
        {
            const float v = raw[i]->load();
            if (!std::isfinite (v) || v < specs[i].minimum || v > specs[i].maximum)
                return false;
        }
        return true;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    testHome::TemporaryHome home;
    std::unique_ptr<FretprintProcessor> processor;
    std::vector<std::atomic<float>*> raw; // each parameter's value, in parameter order
};
} // namespace svfuzz
