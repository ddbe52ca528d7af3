#include "engine/cabinet/CabinetStage.h"
#include "engine/core/Engine.h"
#include "tests/engine/EngineTestKit.h"
#include "tests/engine/cabinet/CabinetFixtures.h"

#include <gtest/gtest.h>

// The engine's cabinet stage is the cabinet stage: prepared at the engine's rate with the shared
// grid, it renders what a stand-alone stage renders, for the plain cabinet and the studio.
TEST (EngineCabinet, ProcessCabinetOnlyIsTheCabinetStageAtTheEngineRate)
{
    fpAudio::Engine engine;
    engine.prepare (44100.0, 256);
    EXPECT_TRUE (engine.cabinetComplete());
    EXPECT_TRUE (engine.cabinetStatus().wasOk());

    fpAudio::CabinetStage reference;
    ASSERT_TRUE (reference.prepare (44100.0, 256, fpAudio::originalMicGrid (44100.0)).wasOk());

    engineTest::Stereo x (8192);
    x.left = cabinetFixtures::noise (8192, 0.4f, 31);
    x.right = cabinetFixtures::noise (8192, 0.4f, 32);
    fpAudio::Settings settings;
    settings.cab = 2;
    int block = 0;
    const auto got = engineTest::runBlocks (x, 256,
                                            [&] (juce::AudioBuffer<float>& b)
                                            {
                                                // The studio comes on for the middle of the run.
                                                settings.mic.studio = block >= 8 && block < 20;
                                                ++block;
                                                engine.processCabinetOnly (b, settings);
                                            });
    block = 0;
    const auto want = engineTest::runBlocks (x, 256,
                                             [&] (juce::AudioBuffer<float>& b)
                                             {
                                                 settings.mic.studio = block >= 8 && block < 20;
                                                 ++block;
                                                 reference.process (b, settings.cab, settings.mic);
                                             });
    EXPECT_EQ (got.left, want.left);
    EXPECT_EQ (got.right, want.right);

    // The plain entry is the plain cabinet: different cabinets give different outputs.
    engine.prepare (44100.0, 256);
    const auto plain2 = engineTest::runBlocks (x, 256, [&] (auto& b) { engine.processCabinetOnly (b, 2); });
    engine.prepare (44100.0, 256);
    const auto plain4 = engineTest::runBlocks (x, 256, [&] (auto& b) { engine.processCabinetOnly (b, 4); });
    EXPECT_NE (plain2.left, plain4.left);
}
