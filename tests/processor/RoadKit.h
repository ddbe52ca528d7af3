#pragma once

#include "processor/Processor.h"
#include "tools/digen/Take.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

// A prepared processor played the way an audio device plays it: host blocks through
// processBlock, the output collected.
namespace roadKit
{
constexpr double rate = 48000.0;

inline void setParameter (FretprintProcessor& p, const char* id, float raw)
{
    auto* parameter = p.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
}

// `inputs` 1 gives a mono-input device, `outputs` 1 a mono-output one.
inline std::unique_ptr<FretprintProcessor> prepared (int block = 128, int inputs = 2, int outputs = 2)
{
    auto p = std::make_unique<FretprintProcessor>();
    if (inputs != 2 || outputs != 2)
    {
        auto set = [] (int channels)
        { return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set (inputs));
        layout.outputBuses.add (set (outputs));
        EXPECT_TRUE (p->setBusesLayout (layout));
    }
    p->prepareToPlay (rate, block);
    return p;
}

// Waits up to 30 s for the condition; false when it never held.
template <typename Condition>
bool waitFor (Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return true;
}

// Whether no learn capture, analysis or re-apply is under way.
inline bool idle (const FretprintProcessor& p)
{
    return p.learnState.load() == FretprintProcessor::learnIdle;
}

// Runs `input` (two channels) through processBlock in host blocks and returns the output.
inline juce::AudioBuffer<float> play (FretprintProcessor& p, const juce::AudioBuffer<float>& input,
                                      int hostBlock = 128)
{
    juce::AudioBuffer<float> out (2, input.getNumSamples());
    juce::MidiBuffer midi;
    for (int start = 0; start < input.getNumSamples(); start += hostBlock)
    {
        const int n = std::min (hostBlock, input.getNumSamples() - start);
        juce::AudioBuffer<float> block (2, n);
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, std::min (ch, input.getNumChannels() - 1), start, n);
        p.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, n);
    }
    return out;
}

// A synthetic DI guitar take on both input channels.
inline juce::AudioBuffer<float> diTake (double seconds, std::uint64_t seed = 1)
{
    digen::TakeSpec spec;
    spec.kind = digen::TakeKind::mixed;
    spec.level = digen::Dynamic::mf;
    spec.seconds = seconds;
    spec.seed = seed;
    const auto take = digen::renderTake (spec);
    juce::AudioBuffer<float> b (2, (int) take.size());
    for (int ch = 0; ch < 2; ++ch)
        b.copyFrom (ch, 0, take.data(), (int) take.size());
    return b;
}

inline juce::AudioBuffer<float> silence (int samples)
{
    juce::AudioBuffer<float> b (2, samples);
    b.clear();
    return b;
}

inline float peak (const juce::AudioBuffer<float>& b, int start = 0, int n = -1)
{
    if (n < 0)
        n = b.getNumSamples() - start;
    return std::max (b.getMagnitude (0, start, n), b.getMagnitude (1, start, n));
}

inline bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}
} // namespace roadKit
