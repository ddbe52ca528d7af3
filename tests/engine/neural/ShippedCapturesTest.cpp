/*
 * Takes each embedded capture through the real loader and checks its shape, its behaviour on
 * silence and on loud input, and its agreement with stored output from training. Slots without an
 * embedded file are skipped and listed, so an incomplete set does not fail by itself. An embedded
 * capture does need its probe file, and prepare() runs again before the probe because the loud
 * signal has moved the model's history.
 */
#include "engine/neural/FactoryRigs.h"
#include "engine/neural/Model.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <vector>

using fpAudio::FactoryRigs;

namespace
{
// The probe input the trainer also generates: a 32-bit LCG mapped to [-1, 1) times a 0..4 ramp.
std::vector<float> probeSignal (int n)
{
    std::vector<float> v (static_cast<size_t> (n));
    uint32_t state = 12345u;
    for (int i = 0; i < n; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 lie in [0, 1), and the scaled result is exact in a
        // float. Constants and steps must equal those behind the stored probes, or the comparison
        // fails.
        const float u = float (double (state >> 8) * (1.0 / 16777216.0) * 2.0 - 1.0);
        // The ramp depends on n, so the same sample index has another value in a probe of another
        // length: for n = 4 it runs 0, 1, 2, 3.
        const float ramp = (float (i) / float (n)) * 4.0f;
        v[size_t (i)] = u * ramp;
    }
    return v;
}

juce::File probeFile (const char* fileName)
{
    return juce::File (SV_SOURCE_DIR)
        .getChildFile ("tests/engine/neural/probes")
        .getChildFile (juce::String (fileName).upToLastOccurrenceOf (".", false, false) + ".probe.f32");
}
} // namespace

// Every capture that is embedded loads, is silent on silence after its warm-up, stays finite at the
// +-8 clamp, and matches the trainer's own forward pass on the probe input. Captures that are not
// embedded yet are listed, not pretended.
TEST (ShippedCaptures, EmbeddedFilesLoadAreSilentOnSilenceAndFiniteAtTheClamp)
{
    int present = 0;
    juce::StringArray missing;
    for (int slot = 0; slot < FactoryRigs::slotCount; ++slot)
    {
        const auto file = FactoryRigs::embeddedFile (slot);
        const char* name = FactoryRigs::fileNames[size_t (slot)];
        if (file.first == nullptr)
        {
            missing.add (name);
            continue;
        }
        ++present;
        EXPECT_EQ (file.second, 48832u) << name;
        svmodel::Model m;
        std::string error;
        ASSERT_TRUE (m.load (file.first, file.second, &error)) << name << ": " << error;
        EXPECT_EQ (m.network()->layers.size(), 23u) << name;
        // Made up of 138 weights for input, head, head bias and gain, 23 * 88 for the layers'
        // biases and mixes, and 64 * 156 for kernels whose sizes sum to 156. With 64 + 23 * 8
        // bytes ahead of them, 12146 floats make the 48832 bytes checked above.
        EXPECT_EQ (m.network()->weightCount, 12146u) << name;
        EXPECT_EQ (m.network()->receptiveField, 6347) << name;
        EXPECT_EQ (m.storedSampleRate(), 48000.0) << name;

        m.prepare (48000.0, 128, false);
        std::vector<float> silence (4800, 0.0f);
        m.process (silence.data(), silence.data(), int (silence.size()));
        float peak = 0.0f;
        for (float v : silence)
            peak = std::max (peak, std::abs (v));
        EXPECT_LT (peak, 1e-4f) << name << " on silence";

        std::vector<float> loud (9600);
        for (size_t i = 0; i < loud.size(); ++i)
            loud[i] = (i / 100) % 2 == 0 ? 8.0f : -8.0f;
        m.process (loud.data(), loud.data(), int (loud.size()));
        for (float v : loud)
            ASSERT_TRUE (std::isfinite (v)) << name << " at +-8";

        // The trainer's output on the probe, written when the capture was trained.
        const auto probe = probeFile (name);
        ASSERT_TRUE (probe.existsAsFile()) << probe.getFullPathName();
        juce::MemoryBlock expectedBytes;
        probe.loadFileAsData (expectedBytes);
        const auto* expected = static_cast<const float*> (expectedBytes.getData());
        // The probe is raw floats, and its length decides how much input is generated.
        const int n = int (expectedBytes.getSize() / sizeof (float));
        auto in = probeSignal (n);
        m.prepare (48000.0, 128, false);
        std::vector<float> out (static_cast<size_t> (n));
        m.process (in.data(), out.data(), n);
        double e = 0.0, r = 0.0;
        for (int i = 0; i < n; ++i)
        {
            e += (double (out[size_t (i)]) - expected[i]) * (double (out[size_t (i)]) - expected[i]);
            r += double (expected[i]) * expected[i];
        }
        EXPECT_LT (std::sqrt (e / r), 1e-4) << name << " against the trainer's forward pass";
    }

    FactoryRigs bank (false);
    const auto reported = bank.missingSlots();
    // The bank's own count of gaps must agree with what the loop found.
    EXPECT_EQ (int (reported.size()), missing.size());
    if (!missing.isEmpty())
        std::cout << "captures not embedded yet (" << present
                  << " of 13 present): " << missing.joinIntoString (", ") << std::endl;
}
