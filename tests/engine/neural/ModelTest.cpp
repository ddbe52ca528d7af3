/*
 * Checks that network files are either refused with the right message or loaded into a model whose
 * output matches independent calculations. Load tests build a valid file in memory, damage a
 * chosen spot and compare the error text. Inference tests push a signal through run() and compare
 * it with a formula, hand-worked numbers or the per-sample ReferenceModel. A model is loaded, then
 * prepared or reset, then processed; processing moves its history on, so two runs can only be
 * compared when both start from the same state.
 */
#include "engine/neural/Model.h"
#include "engine/neural/Crc32.h"
#include "tests/engine/neural/ModelBytes.h"
#include "tests/engine/neural/ReferenceModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace modeltest;

namespace
{
// Feeds the signal in consecutive blocks and lets the last one be shorter: 10 samples with block 3
// go in as 3, 3, 3 and 1. The model keeps its history afterwards, so a second run() continues
// where the first stopped. block must be positive, or the loop would not advance.
std::vector<float> run (svmodel::Model& m, const std::vector<float>& in, int block)
{
    std::vector<float> out (in.size(), 0.0f);
    for (size_t s = 0; s < in.size(); s += size_t (block))
    {
        const int n = int (std::min (in.size() - s, size_t (block)));
        m.process (in.data() + s, out.data() + s, n);
    }
    return out;
}

// Root of the error energy over the reference energy, so the result does not depend on signal
// level. ref must be at least as long as a and not all zero; a zero reference gives infinity or
// NaN, which EXPECT_LT reports as a failure.
double relativeRms (const std::vector<float>& a, const std::vector<float>& ref)
{
    double e = 0.0, r = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        e += (double (a[i]) - ref[i]) * (double (a[i]) - ref[i]);
        r += double (ref[i]) * ref[i];
    }
    return std::sqrt (e / r);
}

// Turns a load into one comparable string. The preset "(none)" shows up when a load fails without
// writing a message, and the check inside ties the return value to isReady() for each case.
std::string loadError (const std::vector<uint8_t>& bytes, size_t size)
{
    svmodel::Model m;
    std::string error = "(none)";
    const bool ok = m.load (bytes.empty() ? nullptr : bytes.data(), size, &error);
    EXPECT_EQ (ok, m.isReady());
    return ok ? "ok" : error;
}
} // namespace

TEST (ModelCrc, MatchesTheStandardCheckValueAndABitwiseCrc)
{
    const std::string check = "123456789";
    EXPECT_EQ (svmodel::crc32 (reinterpret_cast<const uint8_t*> (check.data()), check.size()), 0xCBF43926u);
    const auto file = buildFile (shippedShapes(), randomWeights (shippedShapes(), 3));
    EXPECT_EQ (svmodel::crc32 (file.data(), file.size()), bitwiseCrc32 (file.data(), file.size()));
}

// Some cases carry two faults to pin which check comes first: signature before size, version
// before size, and checksum before layer shapes. The message for a file with several faults
// depends on that order, so moving a check in the loader breaks these cases.
TEST (ModelLoad, RefusesEachMalformedFileWithItsMessageInCheckOrder)
{
    const Shapes shapes{ { 2, 3 }, { 5, 2 } };
    const auto good = buildFile (shapes, randomWeights (shapes, 7));
    const Layout at (shapes);
    const size_t weights = 64 + 8 * shapes.size();

    struct Case
    {
        const char* name;
        std::function<void (std::vector<uint8_t>&)> edit;
        // Recomputes the checksum after the edit. Without it a change in the layer table or the
        // weights stops at the checksum, and the later checks of shapes, weight count and
        // coefficients are not reached.
        bool fixChecksum;
        const char* expected;
    };
    const std::vector<Case> cases{
        { "intact", [] (auto&) {}, false, "ok" },
        { "empty", [] (auto& b) { b.clear(); }, false, "model is truncated" },
        { "63 bytes", [] (auto& b) { b.resize (63); }, false, "model is truncated" },
        { "64 bytes, wrong magic",
          [] (auto& b)
          {
              b.resize (64);
              b[0] = 'X';
          },
          false, "invalid SVMD signature" },
        { "64 bytes, header only", [] (auto& b) { b.resize (64); }, false,
          "SVMD size does not match its header" },
        { "version 2", [] (auto& b) { putU32 (b, 4, 2); }, false, "unsupported SVMD topology or version" },
        { "4 channels", [] (auto& b) { putU32 (b, 12, 4); }, false, "unsupported SVMD topology or version" },
        { "head 8", [] (auto& b) { putU32 (b, 20, 8); }, false, "unsupported SVMD topology or version" },
        { "0 layers", [] (auto& b) { putU32 (b, 16, 0); }, false, "unsupported SVMD topology or version" },
        { "129 layers", [] (auto& b) { putU32 (b, 16, 129); }, false,
          "unsupported SVMD topology or version" },
        { "version 2 and bad size",
          [] (auto& b)
          {
              putU32 (b, 4, 2);
              b.push_back (0);
          },
          false, "unsupported SVMD topology or version" },
        { "one byte extra", [] (auto& b) { b.push_back (0); }, true, "SVMD size does not match its header" },
        // 4W wraps to the real size in 32-bit arithmetic: must still be refused as a size error.
        { "weight count + 2^30",
          [] (auto& b)
          {
              // The true count is 634, so the header now claims 1073742458. At four bytes each
              // that is 4294969832, which 32 bits cut to 2536, exactly the 4 * 634 bytes present.
              uint32_t w;
              std::memcpy (&w, b.data() + 24, 4);
              putU32 (b, 24, w + 0x40000000u);
          },
          false, "SVMD size does not match its header" },
        { "flipped weight byte", [&] (auto& b) { b[weights + 17] ^= 0x04; }, false, "SVMD checksum failed" },
        { "checksum off by one", [] (auto& b) { b[28] ^= 1; }, false, "SVMD checksum failed" },
        { "reserved bytes changed",
          [] (auto& b)
          {
              // The checksum is not refreshed, so this also shows that bytes 32 to 63 lie outside
              // the checksummed range.
              for (int i = 32; i < 64; ++i)
                  b[size_t (i)] = 0xA5;
          },
          false, "ok" },
        { "sample rate 44100", [] (auto& b) { putU32 (b, 8, 44100); }, false, "ok" },
        { "dilation 0 and bad checksum", [] (auto& b) { putU32 (b, 64, 0); }, false, "SVMD checksum failed" },
        { "dilation 0", [] (auto& b) { putU32 (b, 64, 0); }, true, "invalid SVMD convolution shape" },
        { "dilation 65537", [] (auto& b) { putU32 (b, 72, 65537); }, true, "invalid SVMD convolution shape" },
        { "kernel 0", [] (auto& b) { putU32 (b, 68, 0); }, true, "invalid SVMD convolution shape" },
        { "kernel 257", [] (auto& b) { putU32 (b, 76, 257); }, true, "invalid SVMD convolution shape" },
        // Kernel 3 -> 2 on the first layer removes 64 weights from the topology, not from the file.
        { "weights disagree with shapes", [] (auto& b) { putU32 (b, 68, 2); }, true,
          "SVMD weight count does not match its topology" },
        { "infinite output gain",
          [&] (auto& b)
          {
              const float inf = std::numeric_limits<float>::infinity();
              std::memcpy (b.data() + weights + 4 * at.outputGain, &inf, 4);
          },
          true, "SVMD contains invalid coefficients" },
        { "NaN convolution weight",
          [&] (auto& b)
          {
              const float nan = std::numeric_limits<float>::quiet_NaN();
              // Layer 1, output channel 3, input channel 2, tap 1 of 2: in the order
              // ReferenceModel reads, weight 288 + (3 * 8 + 2) * 2 + 1 = 341. The factor 4 turns
              // that into bytes.
              std::memcpy (b.data() + weights + 4 * at.conv (1, 3, 2, 1, 2), &nan, 4);
          },
          true, "SVMD contains invalid coefficients" },
        { "infinite head bias",
          [&] (auto& b)
          {
              const float inf = -std::numeric_limits<float>::infinity();
              std::memcpy (b.data() + weights + 4 * at.headBias, &inf, 4);
          },
          true, "SVMD contains invalid coefficients" },
    };
    for (const auto& c : cases)
    {
        auto bytes = good;
        c.edit (bytes);
        if (c.fixChecksum)
            refreshChecksum (bytes);
        EXPECT_EQ (loadError (bytes, bytes.size()), c.expected) << c.name;
    }
}

// A good load comes first so that the failing one has something to take away: the model must lose
// its readiness and not fall back to the earlier network.
TEST (ModelLoad, AFailedLoadLeavesTheModelSilentAndNotReady)
{
    const Shapes shapes{ { 1, 2 } };
    svmodel::Model m;
    auto bytes = buildFile (shapes, randomWeights (shapes, 1));
    ASSERT_TRUE (m.load (bytes.data(), bytes.size(), nullptr));
    // Byte 70 belongs to the kernel size of layer 0. The checksum is left stale, so the load is
    // refused.
    bytes[70] ^= 1;
    EXPECT_FALSE (m.load (bytes.data(), bytes.size(), nullptr));
    // The 7.0 marks samples that process() did not write; zeros would not tell an untouched buffer
    // from a silent output.
    std::vector<float> in (32, 0.5f), out (32, 7.0f);
    m.prepare (48000.0, 32, false);
    m.process (in.data(), out.data(), 32);
    EXPECT_EQ (out, std::vector<float> (32, 7.0f)); // untouched
}

TEST (ModelInference, OneLayerOfKernelOneSeesOnlyTheCurrentSample)
{
    // One layer, dilation 1, kernel 1: a memoryless map. The head looks only at the newest skip
    // vector, so y = headBias + sum_c head[c] * leaky(bias + inputMix * d + sum_i conv[c][i] inW[i] d).
    const Shapes shapes{ { 1, 1 } };
    const Layout at (shapes);
    auto w = randomWeights (shapes, 11, 1.0f);
    // Of the 16 head taps only t = 15, the newest, stays, so earlier skip vectors cannot reach the
    // output.
    for (int c = 0; c < 8; ++c)
        for (int t = 0; t < 15; ++t)
            w[at.headAt (c, t)] = 0.0f;
    w[at.outputGain] = 1.5f;
    const auto file = buildFile (shapes, w);
    svmodel::Model m;
    ASSERT_TRUE (m.load (file.data(), file.size(), nullptr));
    ASSERT_EQ (m.network()->layers[0].ringLength, 1);
    m.prepare (48000.0, 64, false);

    // Samples 6 and 7 are both 0.5 but follow different values, so they give equal outputs only if
    // no history leaks in. Block 3 also puts neighbours such as samples 2 and 3 in different
    // calls.
    const std::vector<float> in{ 0.0f, 1.0f, -1.0f, 0.25f, 3.0f, -8.0f, 0.5f, 0.5f, 0.0f, -0.125f };
    const auto out = run (m, in, 3);
    for (size_t i = 0; i < in.size(); ++i)
    {
        const double d = in[i];
        double y = w[at.headBias];
        for (int c = 0; c < 8; ++c)
        {
            double acc = w[at.layers[0].bias + size_t (c)] + w[at.layers[0].inputMix + size_t (c)] * d;
            for (int k = 0; k < 8; ++k)
                acc += w[at.conv (0, c, k, 0, 1)] * w[size_t (k)] * d;
            y += w[at.headAt (c, 15)] * (acc >= 0 ? acc : 0.01 * acc);
        }
        EXPECT_NEAR (out[i], y * 1.5, 1e-5) << "sample " << i;
    }
}

TEST (ModelInference, TwoLayerModelGivesTheHandComputedOutput)
{
    // Layer 1 (dilation 2, kernel 2): a = leaky(d[t] + 0.5 d[t-2]) on channel 0, mixed into channel 1.
    // Layer 2 (dilation 1, kernel 2): b = leaky(a[t] - a[t-1]) on channel 1.
    // Head: y[t] = skip0[t] + 2 skip1[t-1] = a[t] + 2 b[t-1]; output gain 0.5.
    const Shapes shapes{ { 2, 2 }, { 1, 2 } };
    const Layout at (shapes);
    // All biases stay zero, so the warm-up in prepare() leaves the histories at zero and the hand
    // calculation may assume that nothing came before.
    std::vector<float> w (at.total, 0.0f);
    w[0] = 1.0f;                            // inW: channel 0 carries the input
    w[at.conv (0, 0, 0, 0, 2)] = 0.5f;      // oldest tap, t - 2
    w[at.conv (0, 0, 0, 1, 2)] = 1.0f;      // newest tap
    w[at.layers[0].mix + 1 * 8 + 0] = 1.0f; // mix[1][0]
    w[at.conv (1, 1, 1, 0, 2)] = -1.0f;
    w[at.conv (1, 1, 1, 1, 2)] = 1.0f;
    w[at.headAt (0, 15)] = 1.0f;
    w[at.headAt (1, 14)] = 2.0f;
    w[at.outputGain] = 0.5f;
    const auto file = buildFile (shapes, w);
    svmodel::Model m;
    ASSERT_TRUE (m.load (file.data(), file.size(), nullptr));
    m.prepare (48000.0, 128, false);

    // For example a[2] = leaky(-2 + 0.5 * 1) = -0.015 and b[3] = 0.5 + 0.015 = 0.515, so y[4] =
    // a[4] + 2 * b[3] = -0.01 + 1.03 = 1.02. The expected table holds y before the output gain,
    // which the check applies.
    const std::vector<float> in{ 1.0f, 0.0f, -2.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    // a = 1, 0, -0.015, 0.5, -0.01, 0.25, 0, 0, 0; b[t] = leaky(a[t] - a[t-1]).
    const std::vector<double> expected{ 1.0, 2.0, -0.035, 0.4997, 1.02, 0.2398, 0.52, -0.005, 0.0 };
    const auto out = run (m, in, 4);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR (out[i], 0.5 * expected[i], 1e-6) << "sample " << i;
}

// Compares the normal path and the portable kernel with one expected signal. All three must be
// warmed on silence first, because the biases drive the layers even at zero input and a cold start
// would differ at the beginning.
TEST (ModelInference, FastPathMatchesThePerSampleReferenceOnTheShippedTopology)
{
    const auto shapes = shippedShapes();
    const auto file = buildFile (shapes, randomWeights (shapes, 42));
    ASSERT_EQ (file.size(), 48832u);
    svmodel::Model m;
    ASSERT_TRUE (m.load (file.data(), file.size(), nullptr));
    EXPECT_EQ (m.network()->receptiveField, 6347);
    m.prepare (48000.0, 128, false);
    ReferenceModel ref (file);
    ref.warmUp();

    const auto in = diLikeSignal (24000, 1.5f, 5);
    std::vector<float> expected (in.size());
    for (size_t i = 0; i < in.size(); ++i)
        expected[i] = ref.processSample (in[i]);
    const auto out = run (m, in, 128);
    EXPECT_LT (relativeRms (out, expected), 1e-5);

    // The portable kernel (used where AVX2 is missing) holds to the same reference.
    svmodel::Model portable;
    ASSERT_TRUE (portable.load (file.data(), file.size(), nullptr));
    // prepare() is not involved here, so the loop below warms this state by hand with twice the
    // receptive field of silence, one sample per call.
    auto state = portable.network()->makeState();
    const std::vector<float> silence (svmodel::chunkSamples, 0.0f);
    std::vector<float> scratch (svmodel::chunkSamples);
    for (int done = 0; done < 2 * 6347; done += 1)
        svmodel::runChunkPortable (*portable.network(), state, silence.data(), scratch.data(), 1);
    std::vector<float> outPortable (in.size());
    // runChunkPortable is called directly, so the caller cuts the signal into pieces of at most
    // chunkSamples.
    for (size_t s = 0; s < in.size(); s += svmodel::chunkSamples)
        svmodel::runChunkPortable (*portable.network(), state, in.data() + s, outPortable.data() + s,
                                   int (std::min (in.size() - s, size_t (svmodel::chunkSamples))));
    EXPECT_LT (relativeRms (outPortable, expected), 1e-5);
}

// The first block size sets the reference and the others must match it exactly, not within a
// tolerance. The sizes include 1, the neighbours 64 and 65, and 13, which leaves a last block of
// 10 from 3000 samples. Each round uses a new model, since a used one would carry history over.
TEST (ModelInference, OutputDoesNotDependOnHowTheSignalIsSplitIntoBlocks)
{
    const auto shapes = shippedShapes();
    const auto file = buildFile (shapes, randomWeights (shapes, 9));
    const auto in = diLikeSignal (3000, 2.0f, 8);
    std::vector<float> first;
    for (int block : { 128, 1, 13, 64, 65, 1000 })
    {
        svmodel::Model m;
        ASSERT_TRUE (m.load (file.data(), file.size(), nullptr));
        m.prepare (48000.0, block, false);
        const auto out = run (m, in, block);
        if (first.empty())
            first = out;
        else
            EXPECT_EQ (out, first) << "block " << block;
    }
}

// Compares three ways to reach the warmed state: computed by prepare(), copied from the shared
// result, and fed by hand. EXPECT_EQ on the vectors allows no rounding difference, so each way has
// to end in a state that yields the very same floats.
TEST (ModelPrepare, SharedWarmedStateIsBitIdenticalToWarmingTheInstanceItself)
{
    const auto shapes = shippedShapes();
    const auto file = buildFile (shapes, randomWeights (shapes, 77));
    const auto in = diLikeSignal (512, 1.0f, 2);

    svmodel::Model first, second, own;
    ASSERT_TRUE (first.load (file.data(), file.size(), nullptr));
    ASSERT_TRUE (second.load (file.data(), file.size(), nullptr));
    ASSERT_TRUE (own.load (file.data(), file.size(), nullptr));
    EXPECT_EQ (first.network(), second.network()); // one network per file contents

    first.prepare (48000.0, 128, false); // computes the warmed state
    second.prepare (48000.0, 32, false); // copies it
    own.reset();                         // warms itself, sample by sample
    // 12694 samples, twice the receptive field: by then the zeros that the cold histories started
    // with no longer influence the output.
    const std::vector<float> zeros (2 * 6347, 0.0f);
    run (own, zeros, 1);

    const auto a = run (first, in, 128);
    EXPECT_EQ (run (second, in, 128), a);
    EXPECT_EQ (run (own, in, 128), a);
}

TEST (ModelPrepare, ReusedWarmedStateGivesIdenticalNextBlocks)
{
    const auto shapes = shippedShapes();
    const auto file = buildFile (shapes, randomWeights (shapes, 78));
    const auto in = diLikeSignal (256, 1.0f, 3);
    svmodel::Model m;
    ASSERT_TRUE (m.load (file.data(), file.size(), nullptr));

    m.prepare (48000.0, 128, true);
    const auto a = run (m, in, 128);
    run (m, diLikeSignal (5000, 3.0f, 4), 128); // move the state far away
    m.prepare (48000.0, 128, true);             // restores the saved state
    EXPECT_EQ (run (m, in, 128), a);

    // Without reuse the state is warmed again and lands on the same values.
    run (m, diLikeSignal (5000, 3.0f, 4), 128);
    m.prepare (48000.0, 64, false);
    EXPECT_EQ (run (m, in, 128), a);

    // reset() clears: the first output is then the cold response, not the warmed one.
    m.reset();
    // Supports the comparisons above as well: if cold and warmed starts gave the same output,
    // their equality would prove little.
    EXPECT_NE (run (m, in, 128), a);
}

TEST (ModelInference, ProcessIgnoresNullPointersAndEmptyBlocks)
{
    const Shapes shapes{ { 1, 2 } };
    const auto file = buildFile (shapes, randomWeights (shapes, 5));
    svmodel::Model m;
    ASSERT_TRUE (m.load (file.data(), file.size(), nullptr));
    m.prepare (48000.0, 0, false);
    std::vector<float> buf (8, 3.0f);
    m.process (nullptr, buf.data(), 8);
    m.process (buf.data(), nullptr, 8);
    m.process (buf.data(), buf.data(), 0);
    EXPECT_EQ (buf, std::vector<float> (8, 3.0f));
    m.process (buf.data(), buf.data(), 8); // in place
    EXPECT_NE (buf, std::vector<float> (8, 3.0f));
}

// Files with a valid checksum whose header or weights ask for more than a model may: each is
// refused with a sentence naming the field, before the network allocates its history, and no
// exception escapes (8 layers of dilation 65536 would need about 130 GB).
TEST (ModelLoad, RefusesHeadersBeyondTheStatedBoundsNamingTheField)
{
    struct Case
    {
        const char* name;
        Shapes shapes;
        std::function<void (std::vector<uint8_t>&, const Layout&, size_t)> edit;
        const char* says; // a phrase of the message, or "ok"
    };
    const auto setWeight = [] (std::vector<uint8_t>& b, size_t weights, size_t index, float value)
    { std::memcpy (b.data() + weights + 4 * index, &value, 4); };
    const Shapes small{ { 2, 3 }, { 5, 2 } };
    const auto none = [] (auto&, const auto&, size_t) {};
    // Captures hz by value because the returned function outlives the call.
    const auto rate = [] (uint32_t hz) { return [hz] (auto& b, const auto&, size_t) { putU32 (b, 8, hz); }; };
    // Limits are tested from both sides. The receptive field is 16 + the sum of dilation * (kernel
    // - 1), so dilation 65520 gives the permitted 65536 and 65521 gives one too many. For 17
    // layers of kernel 256 the count is 17 * (64 * 256 + 88) + 138 = 280162, while their receptive
    // field of 4351 stays within its limit, so the weight check is the one that answers.
    const std::vector<Case> cases{
        { "8 layers of dilation 65536, kernel 256", Shapes (8, { 65536u, 256u }), none,
          "receptive field of" },
        { "1 layer of dilation 65536, kernel 256", Shapes (1, { 65536u, 256u }), none, "receptive field of" },
        { "receptive field just over the limit", Shapes{ { 65521u, 2u } }, none, "receptive field of 65537" },
        { "receptive field at the limit", Shapes{ { 65520u, 2u } }, none, "ok" },
        { "17 layers of kernel 256: 280 thousand weights", Shapes (17, { 1u, 256u }), none,
          "weight count of 280162" },
        { "sample rate 0", small, rate (0), "sample rate of 0 Hz" },
        { "sample rate 1", small, rate (1), "sample rate of 1 Hz" },
        { "sample rate 7999", small, rate (7999), "sample rate of 7999 Hz" },
        { "sample rate 8000", small, rate (8000), "ok" },
        { "sample rate 384000", small, rate (384000), "ok" },
        { "sample rate 384001", small, rate (384001), "sample rate of 384001 Hz" },
        { "sample rate 4294967295", small, rate (4294967295u), "sample rate of 4294967295 Hz" },
        { "weight 3e38", small, [&] (auto& b, const auto&, size_t w) { setWeight (b, w, 9, 3.0e38f); },
          "weight 9 is 3e+38" },
        { "output gain -20000", small,
          [&] (auto& b, const auto& at, size_t w) { setWeight (b, w, at.outputGain, -20000.0f); },
          "magnitude limit of 10000" },
        { "weight exactly 10000", small,
          [&] (auto& b, const auto&, size_t w) { setWeight (b, w, 3, 1.0e4f); }, "ok" },
    };
    for (const auto& c : cases)
    {
        auto bytes = buildFile (c.shapes, randomWeights (c.shapes, 5));
        c.edit (bytes, Layout (c.shapes), 64 + 8 * c.shapes.size());
        // Done for each case, so a refusal comes from the bounds and not from a stale checksum.
        refreshChecksum (bytes);
        svmodel::Model m;
        std::string error;
        bool ok = false;
        EXPECT_NO_THROW (ok = m.load (bytes.data(), bytes.size(), &error)) << c.name;
        EXPECT_EQ (ok, m.isReady()) << c.name;
        const std::string got = ok ? "ok" : error;
        EXPECT_NE (got.find (c.says), std::string::npos) << c.name << ": " << got;
    }
}
