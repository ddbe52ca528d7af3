#pragma once

#include "processor/ParameterLayout.h"
#include "processor/Processor.h"
#include "tests/support/TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <memory>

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
    }

    juce::File folder() const { return home.directory(); }

    // A sum over every parameter's value that changes when any of them does.
    double parameterPrint() const
    {
        double print = 0.0;
        int i = 1;
        for (const auto& spec : fpAudio::parameterSpecs())
            print += i++ * (double) processor->value (spec.id.toRawUTF8());
        return print;
    }

    // Every parameter holds a finite value inside its range.
    bool parametersLegal() const
    {
        for (const auto& spec : fpAudio::parameterSpecs())
        {
            const float v = processor->value (spec.id.toRawUTF8());
            if (!std::isfinite (v) || v < spec.minimum || v > spec.maximum)
                return false;
        }
        return true;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    testHome::TemporaryHome home;
    std::unique_ptr<FretprintProcessor> processor;
};
} // namespace svfuzz
