/*
 * Runs the rig stage with a bank of synthetic captures and checks what surrounds them: whether the
 * cabinet follows, whether left and right stay apart, and which amps count as captured. Because
 * the captures present all have the same gain, a difference between two amps must come from the
 * stage around them. render() builds a new engine and prepares the bank again on each call, which
 * is what makes exact comparisons between calls possible.
 */
#include "engine/input/NeuralRigStage.h"
#include "engine/neural/FactoryRigs.h"
#include "tests/engine/EngineTestKit.h"
#include "tests/engine/neural/ModelBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
// A bank whose every capture multiplies by 0.5, except the slots listed as absent.
struct HalfGainBank
{
    std::array<std::vector<uint8_t>, fpAudio::FactoryRigs::slotCount> bytes;
    std::unique_ptr<fpAudio::FactoryRigs> rigs;

    // bytes must be filled before the bank is built, because the source hands out pointers into
    // it. The source also holds this, so the object has to stay where it was constructed. bytes is
    // declared before rigs and therefore outlives it.
    explicit HalfGainBank (std::initializer_list<int> absent = {})
    {
        for (auto& b : bytes)
            b = modeltest::gainModel (0.5f);
        for (int s : absent)
            bytes[size_t (s)].clear();
        rigs =
            std::make_unique<fpAudio::FactoryRigs> (false,
                                                    [this] (int s) -> std::pair<const void*, size_t>
                                                    {
                                                        const auto& b = bytes[size_t (s)];
                                                        return { b.empty() ? nullptr : b.data(), b.size() };
                                                    });
    }
};

engineTest::Stereo render (fpAudio::FactoryRigs& rigs, const fpAudio::Settings& s)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    fpAudio::Engine engine;
    engine.prepare (rate, block);
    // Puts the captures back to their warmed state, so an earlier render through the same bank
    // leaves no trace in this one.
    rigs.prepare (rate, block, false);
    engineTest::Stereo in (12000);
    in.left = engineTest::sine (in.size(), 196.0, rate, 0.3f);
    // A second pitch makes swapped or merged channels visible.
    in.right = engineTest::sine (in.size(), 330.0, rate, 0.3f);
    return engineTest::runBlocks (in, block,
                                  [&] (juce::AudioBuffer<float>& b)
                                  { fpAudio::neuralRigStage (engine, rigs, nullptr, b, s, 0); });
}

double relativeDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    double e = 0.0, r = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        e += (a[i] - b[i]) * (a[i] - b[i]);
        r += b[i] * b[i];
    }
    // The floor keeps a silent b from dividing by zero; two silent signals then give 0.
    return std::sqrt (e / std::max (r, 1e-30));
}

fpAudio::Settings rigSettings (int amp, bool cabinet)
{
    auto s = engineTest::effectsOff();
    s.amp = amp;
    s.ampOn = true;
    s.cabOn = cabinet;
    s.pedalOn = false;
    s.gateOn = false;
    return s;
}
} // namespace

TEST (NeuralRigStage, FullRigCapturesSkipTheCabinetAndHeadsGetIt)
{
    HalfGainBank bank;
    // Every capture here is the same gain, so two amps differ only in what follows the capture.
    const auto head = render (*bank.rigs, rigSettings (1, true));
    const auto fullRig = render (*bank.rigs, rigSettings (2, true));
    EXPECT_GT (relativeDifference (head.left, fullRig.left), 0.1) << "the head runs through the cabinet";
    const auto headNoCab = render (*bank.rigs, rigSettings (1, false));
    const auto fullRigNoCab = render (*bank.rigs, rigSettings (2, false));
    EXPECT_EQ (headNoCab.left, fullRigNoCab.left);
    EXPECT_EQ (fullRig.left, fullRigNoCab.left) << "a full rig carries its own cabinet";
    for (int amp : { 5, 6 })
        EXPECT_EQ (render (*bank.rigs, rigSettings (amp, true)).left, fullRigNoCab.left) << amp;
    // The channels keep their own signals.
    EXPECT_GT (relativeDifference (headNoCab.left, headNoCab.right), 0.1);
}

// A capture is reported missing only for an amp that is on and lacks its file. With the amp off
// both answers are false, and amp 0 is not selected although nothing was removed for it.
TEST (NeuralRigStage, SelectionFollowsTheBankAndReportsAMissingCapture)
{
    HalfGainBank bank ({ 8 }); // amp 6's capture did not load
    EXPECT_TRUE (fpAudio::neuralRigSelected (*bank.rigs, rigSettings (5, true), 0));
    EXPECT_FALSE (fpAudio::neuralRigSelected (*bank.rigs, rigSettings (6, true), 0));
    EXPECT_TRUE (fpAudio::capturedRigMissing (*bank.rigs, rigSettings (6, true), 0));
    EXPECT_FALSE (fpAudio::capturedRigMissing (*bank.rigs, rigSettings (5, true), 0));
    auto off = rigSettings (6, true);
    off.ampOn = false;
    EXPECT_FALSE (fpAudio::neuralRigSelected (*bank.rigs, off, 0));
    EXPECT_FALSE (fpAudio::capturedRigMissing (*bank.rigs, off, 0));
    EXPECT_FALSE (fpAudio::neuralRigSelected (*bank.rigs, rigSettings (0, true), 0));
}
