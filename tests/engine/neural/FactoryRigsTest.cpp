/*
 * Feeds a bank synthetic model files whose networks are plain gains, so the level of the output
 * tells which slots ran. The first two tests check which slots a tone, amp and pedal choice names
 * and when a bank counts that chain as ready or missing. The others prepare a bank, process small
 * stereo blocks in place and compare samples with the product of the expected slot gains. The last
 * swaps one gain for a network with a one-sample delay, to make leftover state audible.
 */
#include "engine/neural/FactoryRigs.h"
#include "tests/engine/neural/ModelBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

using namespace modeltest;
using fpAudio::FactoryRigs;

namespace
{
// Slot s multiplies by gains[s]; slots listed in `absent` have no file.
struct Files
{
    // An empty vector stands for a slot without a file; source() turns it into a null pointer and
    // size 0.
    std::array<std::vector<uint8_t>, FactoryRigs::slotCount> bytes;

    explicit Files (std::set<int> absent = {})
    {
        for (int s = 0; s < FactoryRigs::slotCount; ++s)
            if (absent.count (s) == 0)
                bytes[size_t (s)] = gainModel (gainOf (s));
    }

    // Gains differ for every slot, so a wrong slot changes the result: slot 2 gives 1.5, slot 10
    // gives 3.5. Slot 0 is exactly 1.
    static float gainOf (int slot) { return 1.0f + 0.25f * float (slot); }

    // The returned callback holds `this` and hands out pointers into bytes, so the Files object
    // must outlive every call of it. The tests therefore declare Files before the bank.
    FactoryRigs::FileSource source() const
    {
        return [this] (int s) -> std::pair<const void*, size_t>
        {
            // Bind by reference: a local copy would be destroyed on return and leave the pointer
            // dangling.
            const auto& b = bytes[size_t (s)];
            return { b.empty() ? nullptr : b.data(), b.size() };
        };
    }
};

// The right channel is the left times rightScale, so swapped or mixed channels show up: 0.1 on the
// left goes with -0.05 on the right.
juce::AudioBuffer<float> stereo (std::initializer_list<float> left, float rightScale = -0.5f)
{
    juce::AudioBuffer<float> b (2, int (left.size()));
    int i = 0;
    for (float v : left)
    {
        b.setSample (0, i, v);
        b.setSample (1, i, v * rightScale);
        ++i;
    }
    return b;
}
} // namespace

TEST (FactoryRigs, ChainForMapsTonesAmpsAndPedalTypesToSlots)
{
    struct Row
    {
        int tone, amp, pedal, pedalSlot, ampSlot;
    };
    // A slot of -1 means no capture. Tone matters for pedal 1, which takes slot 1 at tone 6 and
    // slot 0 at tone 0. Amps 3 and 4 map crosswise, to slots 5 and 4. The two halves are
    // independent: amp 0 with pedal 1 still names pedal slot 0.
    const Row rows[] = {
        { 0, 1, 1, 0, 2 },   { 6, 1, 1, 1, 2 },   { 5, 2, 4, 10, 3 }, { 7, 3, 5, 11, 5 }, { 0, 4, 6, 12, 4 },
        { 0, 5, 0, -1, 7 },  { 0, 6, 2, -1, 8 },  { 0, 7, 3, -1, 9 }, { 0, 7, 7, -1, 9 }, { 0, 0, 1, 0, -1 },
        { 0, 8, 0, -1, -1 }, { 0, -1, 1, 0, -1 }, { 6, 9, 1, 1, -1 },
    };
    for (const auto& r : rows)
    {
        const auto c = FactoryRigs::chainFor (r.tone, r.amp, r.pedal);
        EXPECT_EQ (c.pedalSlot, r.pedalSlot) << r.tone << "/" << r.amp << "/" << r.pedal;
        EXPECT_EQ (c.ampSlot, r.ampSlot) << r.tone << "/" << r.amp << "/" << r.pedal;
    }
}

TEST (FactoryRigs, ReadinessFollowsTheSlotsTheChainNames)
{
    const Files all;
    FactoryRigs full (false, all.source());
    EXPECT_FALSE (full.readyFor (0, 0, 0)); // the clean amp is never captured
    EXPECT_FALSE (full.readyFor (0, 0, 1));
    EXPECT_TRUE (full.readyFor (0, 1, 1));
    EXPECT_TRUE (full.readyFor (0, 8, 0)); // no slot named, amp > 0
    EXPECT_TRUE (full.missingSlots().empty());

    FactoryRigs pedals (true, all.source());
    for (int amp = 1; amp <= 7; ++amp)
        EXPECT_FALSE (pedals.readyFor (0, amp, 0)) << amp;
    // The source offers files for these slots too, so it is the pedals-only flag that keeps them
    // out.
    for (int slot : { 2, 3, 4, 5, 6, 7, 8, 9, 12 })
        EXPECT_FALSE (pedals.slotReady (slot)) << slot;
    EXPECT_TRUE (pedals.readyFor (6, 8, 1));
    EXPECT_FALSE (pedals.readyFor (0, 8, 6)); // the compressor capture is not in a pedals-only bank
    EXPECT_FALSE (pedals.capturedRigMissing (0, 1, 0)) << "amp slots are not part of a pedals-only bank";

    // A capture that failed to load: its chains are not ready, and the bank says so.
    Files holes ({ 7, 11 });
    // The weights start at byte 64 + 8 = 72, so byte 100 lies in weight 7. The checksum covers
    // everything from byte 64 and is deliberately not refreshed after the flip.
    holes.bytes[3][100] ^= 0x10; // slot 3 fails its checksum
    FactoryRigs broken (false, holes.source());
    EXPECT_FALSE (broken.readyFor (0, 5, 0));
    EXPECT_TRUE (broken.capturedRigMissing (0, 5, 0));
    EXPECT_FALSE (broken.readyFor (0, 2, 0));
    // Amp 1's own slot 2 is intact; the absent pedal slot 11 is enough to make the whole chain
    // unready.
    EXPECT_FALSE (broken.readyFor (0, 1, 5));
    EXPECT_TRUE (broken.capturedRigMissing (0, 1, 5));
    EXPECT_TRUE (broken.readyFor (0, 6, 4));
    EXPECT_FALSE (broken.capturedRigMissing (0, 6, 4));
    // Not ready is not the same as missing: amp 0 without a pedal names no slot, so nothing can be
    // missing.
    EXPECT_FALSE (broken.capturedRigMissing (0, 0, 0));
    const auto reported = broken.missingSlots();
    const std::vector<std::string> missing (reported.begin(), reported.end());
    // Comparing whole vectors fixes the order of the names as well as their presence.
    EXPECT_EQ (missing, (std::vector<std::string>{ "MetalFullRig.svmodel", "MesaMarkIV.svmodel",
                                                   "SD1LeadBoost.svmodel" }));
}

TEST (FactoryRigs, ProcessRunsPedalThenAmpOnEachChannelWithTheClampedInput)
{
    const Files all;
    FactoryRigs rigs (false, all.source());
    rigs.prepare (48000.0, 64, false);
    const float g0 = Files::gainOf (0), g2 = Files::gainOf (2), g10 = Files::gainOf (10);

    struct Case
    {
        const char* name;
        int tone, amp, pedal;
        bool includePedal;
        float expectedGain; // per unit of clamped input
    };
    // Tone 6 proves that the pedal runs before the amp's gain is applied to the output: 1.25 x 1.5
    // = 1.875 against 1.5 for the amp alone. With no network the expected gain is 1, yet the input
    // gain and clamp still apply.
    const Case cases[] = {
        { "pedal 1 then amp 1", 0, 1, 1, true, g0 * g2 },
        { "amp 1 alone", 0, 1, 1, false, g2 },
        { "tone 6 pedal then amp 1", 6, 1, 1, true, Files::gainOf (1) * g2 },
        { "amp 3 (slot 5)", 0, 3, 0, true, Files::gainOf (5) },
        { "amp 8 runs its pedal alone", 0, 8, 4, true, g10 },
        { "amp 8 without pedal flag still runs the pedal", 0, 8, 4, false, g10 },
        { "amp 9, no pedal: no network", 0, 9, 0, true, 1.0f },
    };
    const float inputGain = 2.0f;
    for (const auto& c : cases)
    {
        auto b = stereo ({ 0.1f, -0.3f, 5.0f, -4.5f, 0.0f, 0.25f });
        // process() works in place, so the input is kept for computing the expected values.
        const auto in = b;
        rigs.process (c.tone, c.amp, c.pedal, b, c.includePedal, inputGain);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
            {
                // The clamp comes after the input gain: 5.0 x 2 = 10 becomes 8, while its
                // right-channel partner, -2.5 x 2 = -5, passes.
                const float clamped = juce::jlimit (-8.0f, 8.0f, in.getSample (ch, i) * inputGain);
                EXPECT_NEAR (b.getSample (ch, i), clamped * c.expectedGain,
                             1e-5f * std::abs (clamped * c.expectedGain) + 1e-7f)
                    << c.name << " ch " << ch << " i " << i;
            }
    }

    // Amp 0 is not ready: the block is left alone.
    auto b = stereo ({ 0.5f, 0.5f });
    rigs.process (0, 0, 1, b, true, 1.0f);
    EXPECT_EQ (b.getSample (0, 0), 0.5f);
}

TEST (FactoryRigs, PedalOnlyUsesTheTypesSlotAndTheOutputGain)
{
    const Files all;
    FactoryRigs pedals (true, all.source());
    pedals.prepare (48000.0, 32, false);

    struct Case
    {
        int pedal, tone;
        float gain; // 0: unchanged
    };
    // Pedal 6 has a slot, but a pedals-only bank does not hold it; pedals 2 and 0 name none. All
    // three must leave the block alone.
    const Case cases[] = { { 1, 0, Files::gainOf (0) },
                           { 1, 6, Files::gainOf (1) },
                           { 4, 0, Files::gainOf (10) },
                           { 5, 3, Files::gainOf (11) },
                           { 6, 0, 0.0f },
                           { 2, 0, 0.0f },
                           { 0, 0, 0.0f } };
    for (const auto& c : cases)
    {
        auto b = stereo ({ 10.0f, -0.5f, 0.2f });
        pedals.processPedalOnly (c.pedal, b, c.tone, 1.0f, 0.5f);
        if (c.gain == 0.0f)
        {
            // An exact 10 shows that neither the clamp nor the output gain of 0.5 touched the
            // block.
            EXPECT_EQ (b.getSample (0, 0), 10.0f) << c.pedal;
            continue;
        }
        // An input of 10 reaches the network as 8.
        EXPECT_NEAR (b.getSample (0, 0), 8.0f * c.gain * 0.5f, 1e-4f) << c.pedal;
        EXPECT_NEAR (b.getSample (1, 0), -5.0f * c.gain * 0.5f, 1e-4f) << c.pedal;
        EXPECT_NEAR (b.getSample (0, 2), 0.2f * c.gain * 0.5f, 1e-6f) << c.pedal;
    }
}

TEST (FactoryRigs, BlocksLongerThanThePreparedSizeAreLeftUnchanged)
{
    const Files all;
    FactoryRigs rigs (false, all.source());
    juce::AudioBuffer<float> before (2, 16);
    before.clear();
    before.setSample (0, 0, 1.0f);
    rigs.process (0, 1, 0, before, true, 1.0f); // not prepared yet
    EXPECT_EQ (before.getSample (0, 0), 1.0f);

    rigs.prepare (48000.0, 16, false);
    // A request for 16 yields 32, so the limit to probe lies between 32 and 33 samples.
    EXPECT_EQ (rigs.preparedBlockSize(), 32);
    for (int n : { 32, 33 })
    {
        juce::AudioBuffer<float> b (2, n);
        b.clear();
        b.setSample (0, 0, 1.0f);
        rigs.process (0, 1, 0, b, true, 1.0f);
        EXPECT_NEAR (b.getSample (0, 0), n == 32 ? Files::gainOf (2) : 1.0f, 1e-5f) << n;
        // Restore the impulse, which the amp has scaled to 1.5 in the 32-sample case, so that the
        // pedal is measured alone.
        b.setSample (0, 0, 1.0f);
        rigs.processPedalOnly (4, b, 0, 1.0f, 1.0f);
        EXPECT_NEAR (b.getSample (0, 0), n == 32 ? Files::gainOf (10) : 1.0f, 1e-5f) << n;
    }
}

TEST (FactoryRigs, ResetPedalsClearsTheModelsMemory)
{
    // Pedal slot 10 gets a network with memory (kernel 2 taps one sample back); the others are gains.
    Files files;
    const Shapes shapes{ { 1, 2 } };
    const Layout at (shapes);
    // buildFile needs exactly at.total weights; everything not set below stays zero, so a silent
    // input with empty memory gives exactly 0.
    std::vector<float> w (at.total, 0.0f);
    w[0] = 1.0f;
    w[at.conv (0, 0, 0, 0, 2)] = 1.0f; // previous sample
    // Head tap 15 reads the newest sample, so the convolution supplies the only delay.
    w[at.headAt (0, 15)] = 1.0f;
    w[at.outputGain] = 1.0f;
    files.bytes[10] = buildFile (shapes, w);
    FactoryRigs rigs (true, files.source());
    rigs.prepare (48000.0, 32, false);

    auto first = stereo ({ 0.75f, 0.0f });
    rigs.processPedalOnly (4, first, 0, 1.0f, 1.0f);
    EXPECT_NEAR (first.getSample (0, 1), 0.75f, 1e-6f); // y[t] = d[t-1]
    // The last input of the previous block was 0, so the delay has nothing left to emit.
    auto carried = stereo ({ 0.0f });
    rigs.processPedalOnly (4, carried, 0, 1.0f, 1.0f);
    EXPECT_EQ (carried.getSample (0, 0), 0.0f);

    auto primed = stereo ({ 0.5f });
    rigs.processPedalOnly (4, primed, 0, 1.0f, 1.0f);
    // The delay now holds 0.5, which would come out as the first sample of the next block without
    // this reset.
    rigs.resetPedals();
    auto afterReset = stereo ({ 0.0f });
    rigs.processPedalOnly (4, afterReset, 0, 1.0f, 1.0f);
    EXPECT_EQ (afterReset.getSample (0, 0), 0.0f);
    // Within one block the 0.5 still returns a sample later, so the reset cleared the memory and
    // left the network working.
    auto noReset = stereo ({ 0.5f, 0.0f });
    rigs.processPedalOnly (4, noReset, 0, 1.0f, 1.0f);
    EXPECT_NEAR (noReset.getSample (0, 1), 0.5f, 1e-6f);
}
