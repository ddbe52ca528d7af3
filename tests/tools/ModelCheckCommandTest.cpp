/*
 * Writes the first embedded capture to a temporary folder and runs svtool's model-check on it,
 * then on inputs that must each be refused for a different reason. Every refusal is matched by its
 * own message, so one kind of failure cannot stand in for another.
 */
#include "engine/neural/FactoryRigs.h"
#include "engine/neural/Network.h"
#include "tests/tools/SvtoolTestSupport.h"

#include <gtest/gtest.h>

// model-check on a capture file: "ok" and the topology; a corrupted copy or a missing file fails
// with one line (the loader's own message for a corrupted file).
TEST (SvtoolModelCheck, ReportsTheTopologyOrTheLoadersMessage)
{
    const auto embedded = fpAudio::FactoryRigs::embeddedFile (0);
    if (embedded.first == nullptr)
        GTEST_SKIP() << "CinderPedal.svmodel is not embedded";
    svtoolTest::TempFolder temp;
    const auto good = temp.dir.getChildFile ("good.svmodel");
    ASSERT_TRUE (good.replaceWithData (embedded.first, embedded.second));

    const auto ok = svtoolTest::svtool ({ "model-check", good.getFullPathName() });
    EXPECT_EQ (ok.exitCode, 0) << ok.err;
    EXPECT_TRUE (ok.out.startsWith ("ok\n")) << ok.out;
    // These figures belong to embedded file 0; a different capture in that position needs new ones
    // here and in the layer line below.
    EXPECT_TRUE (ok.out.contains ("23 layers, head 16, 12146 weights, 48832 bytes, receptive field 6347"))
        << ok.out;
    EXPECT_TRUE (ok.out.contains ("layer 16: dilation 13, kernel 15")) << ok.out;

    juce::MemoryBlock bytes (embedded.first, embedded.second);
    // Flips a single bit and keeps the size, so the copy differs from the good file in content
    // only.
    static_cast<char*> (bytes.getData())[1000] ^= 0x20;
    const auto bad = temp.dir.getChildFile ("bad.svmodel");
    ASSERT_TRUE (bad.replaceWithData (bytes.getData(), bytes.getSize()));
    svtoolTest::expectOneLineFailure (svtoolTest::svtool ({ "model-check", bad.getFullPathName() }),
                                      "SVMD checksum failed", "flipped byte");
    svtoolTest::expectOneLineFailure (
        svtoolTest::svtool ({ "model-check", temp.dir.getChildFile ("none.svmodel").getFullPathName() }),
        "Cannot read", "missing file");
    // A device reports a size of 0 and never ends; a folder has no contents to read.
    svtoolTest::expectOneLineFailure (svtoolTest::svtool ({ "model-check", "/dev/zero" }),
                                      "not a regular file", "device");
    svtoolTest::expectOneLineFailure (svtoolTest::svtool ({ "model-check", temp.dir.getFullPathName() }),
                                      "not a regular file", "folder");
    const auto huge = temp.dir.getChildFile ("huge.svmodel");
    // One byte over the cap, the smallest size that must be refused. The zero-filled block is a
    // temporary that lives until the whole statement ends, so its pointer stays valid during the
    // write. Zeros are no model either, so expecting "larger than" also checks that size is
    // reported ahead of content.
    ASSERT_TRUE (huge.replaceWithData (juce::MemoryBlock (svmodel::maxModelFileBytes + 1, true).getData(),
                                       svmodel::maxModelFileBytes + 1));
    svtoolTest::expectOneLineFailure (svtoolTest::svtool ({ "model-check", huge.getFullPathName() }),
                                      "larger than", "over the cap");
}
