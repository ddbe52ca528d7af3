#include "engine/input/CleanStage.h"
#include "engine/neural/FactoryRigs.h"
#include "tests/engine/EngineTestKit.h"
#include "tests/engine/neural/ModelBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
// The rig stage's output for a sine input with the main pedal on, its capture (if any) taken from
// a pedals-only bank loaded from `files`.
engineTest::Stereo renderPedal (int pedalType, const fpAudio::FactoryRigs::FileSource* files)
{
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    fpAudio::Engine engine;
    engine.prepare (rate, block);
    std::unique_ptr<fpAudio::FactoryRigs> rigs;
    if (files != nullptr)
    {
        rigs = std::make_unique<fpAudio::FactoryRigs> (true, *files);
        rigs->prepare (rate, block, false);
    }
    auto s = engineTest::effectsOff();
    s.pedalOn = true;
    s.pedal = pedalType;
    s.pedalDrive = 0.5f; // input gain 1
    engineTest::Stereo in (9600);
    in.left = engineTest::sine (in.size(), 220.0, rate, 0.2f);
    in.right = in.left;
    return engineTest::runBlocks (in, block,
                                  [&] (juce::AudioBuffer<float>& b)
                                  { fpAudio::cleanStage (engine, rigs.get(), nullptr, b, s, 0); });
}

double rmsDifference (const engineTest::Stereo& a, const engineTest::Stereo& b)
{
    double e = 0.0, r = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        e += (a.left[i] - b.left[i]) * (a.left[i] - b.left[i]);
        r += b.left[i] * b.left[i];
    }
    return std::sqrt (e / r);
}

struct GainFiles
{
    std::array<std::vector<uint8_t>, fpAudio::FactoryRigs::slotCount> bytes;
    fpAudio::FactoryRigs::FileSource source;

    explicit GainFiles (float gain)
    {
        for (auto& b : bytes)
            b = modeltest::gainModel (gain);
        source = [this] (int s) -> std::pair<const void*, size_t> {
            return { bytes[size_t (s)].data(), bytes[size_t (s)].size() };
        };
    }
};
} // namespace

TEST (NeuralPedalStage, CapturedMainPedalRunsForTypes145Only)
{
    const GainFiles unity (1.0f), quiet (0.25f);
    for (int type : { 1, 4, 5 })
    {
        const auto without = renderPedal (type, nullptr);
        // A capture that passes its input on leaves the rig's output as without a capture...
        EXPECT_LT (rmsDifference (renderPedal (type, &unity.source), without), 1e-3) << type;
        // ...and one that drops the level by 12 dB changes it.
        EXPECT_GT (rmsDifference (renderPedal (type, &quiet.source), without), 0.05) << type;
    }
    // The boost pedal has no capture: the bank is not consulted.
    const auto boost = renderPedal (2, nullptr);
    const auto boostWithBank = renderPedal (2, &quiet.source);
    EXPECT_EQ (boost.left, boostWithBank.left);
}
