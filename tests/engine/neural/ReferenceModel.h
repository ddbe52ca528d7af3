/*
 * Computes the network's output one sample at a time, as the yardstick for the fast code. The
 * constructor unpacks the weights from a file image; processSample() then sends an input through
 * the layers in order, adds their activations into a skip vector and lets the head weigh the last
 * 16 of these. Each call moves the rings on, so samples must come in signal order, and warmUp()
 * must run first when the result is compared with a prepared model.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// A straightforward per-sample implementation of the capture network, written from the file
// layout alone: weights read in file order and used in their file indexing, histories as rings of
// exactly dilation x (kernel - 1) + 1 vectors, single precision. The fast inference is checked
// against it.
namespace modeltest
{
class ReferenceModel
{
public:
    // Expects a well-formed file: the layer count and shapes are used as read. p runs through the
    // weights in storage order, so the order of these loops is the file format and must not
    // change.
    explicit ReferenceModel (const std::vector<uint8_t>& file)
    {
        auto u32 = [&] (size_t at)
        {
            uint32_t v;
            std::memcpy (&v, file.data() + at, 4);
            return v;
        };
        const uint32_t n = u32 (16);
        const float* w = reinterpret_cast<const float*> (file.data() + 64 + 8 * n);
        size_t p = 0;
        for (int c = 0; c < 8; ++c)
            inW[c] = w[p++];
        for (uint32_t l = 0; l < n; ++l)
        {
            Layer L;
            L.dilation = int (u32 (64 + 8 * l));
            L.kernel = int (u32 (68 + 8 * l));
            L.ring = L.dilation * (L.kernel - 1) + 1;
            L.conv.assign (w + p, w + p + 64 * L.kernel);
            p += 64 * size_t (L.kernel);
            for (int c = 0; c < 8; ++c)
                L.bias[c] = w[p++];
            for (int c = 0; c < 8; ++c)
                L.inputMix[c] = w[p++];
            for (int c = 0; c < 64; ++c)
                L.mix[c] = w[p++];
            for (int c = 0; c < 8; ++c)
                L.mixBias[c] = w[p++];
            L.hist.assign (size_t (L.ring) * 8, 0.0f);
            layers.push_back (L);
        }
        for (int c = 0; c < 128; ++c)
            head[c] = w[p++];
        headBias = w[p++];
        outputGain = w[p++];
    }

    int receptiveField() const
    {
        int r = 16;
        for (const auto& L : layers)
            r += L.dilation * (L.kernel - 1);
        return r;
    }

    float processSample (float d)
    {
        float x[8], skip[8] = {};
        for (int c = 0; c < 8; ++c)
            x[c] = d * inW[c];
        for (auto& L : layers)
        {
            // Stored before the taps are read, because the newest tap, j = kernel - 1, reads this
            // very slot.
            std::memcpy (&L.hist[size_t (L.write) * 8], x, sizeof x);
            float acc[8];
            for (int o = 0; o < 8; ++o)
            {
                float s = L.bias[o] + L.inputMix[o] * d;
                for (int j = 0; j < L.kernel; ++j)
                {
                    // With dilation 2, kernel 3, ring 5 and write 1, tap 0 gives 1 - 4 = -3; %
                    // keeps the sign in C++, so adding 5 yields slot 2.
                    int idx = (L.write - (L.kernel - 1 - j) * L.dilation) % L.ring;
                    if (idx < 0)
                        idx += L.ring;
                    for (int c = 0; c < 8; ++c)
                        s += L.conv[size_t ((o * 8 + c) * L.kernel + j)]
                             * L.hist[size_t (idx) * 8 + size_t (c)];
                }
                acc[o] = s;
            }
            L.write = (L.write + 1) % L.ring;
            float a[8];
            for (int o = 0; o < 8; ++o)
            {
                a[o] = acc[o] >= 0.0f ? acc[o] : 0.01f * acc[o];
                // The skip sum takes the activation before the mix; the mixed result is added to x
                // as input for the next layer.
                skip[o] += a[o];
            }
            for (int o = 0; o < 8; ++o)
            {
                float s = L.mixBias[o];
                for (int c = 0; c < 8; ++c)
                    s += L.mix[size_t (o * 8 + c)] * a[c];
                x[o] += s;
            }
        }
        std::memcpy (&ring[size_t (headIndex) * 8], skip, sizeof skip);
        float y = headBias;
        for (int t = 0; t < 16; ++t)
        {
            // Slot headIndex holds the newest vector and gets t = 15; the slot after it holds the
            // oldest and gets t = 0. For headIndex 3, t = 0 reads slot 4.
            const int idx = (headIndex - 15 + t + 16) % 16;
            for (int c = 0; c < 8; ++c)
                y += head[c * 16 + t] * ring[size_t (idx) * 8 + size_t (c)];
        }
        headIndex = (headIndex + 1) % 16;
        return y * outputGain;
    }

    // Clears the state and runs 2 x receptive field samples of silence.
    void warmUp()
    {
        for (auto& L : layers)
        {
            std::fill (L.hist.begin(), L.hist.end(), 0.0f);
            L.write = 0;
        }
        std::fill (std::begin (ring), std::end (ring), 0.0f);
        headIndex = 0;
        for (int i = 0; i < 2 * receptiveField(); ++i)
            processSample (0.0f);
    }

private:
    struct Layer
    {
        int dilation = 1, kernel = 1, ring = 1, write = 0;
        std::vector<float> conv, hist;
        float bias[8], inputMix[8], mix[64], mixBias[8];
    };
    float inW[8]{};
    std::vector<Layer> layers;
    // Grouped by channel with 16 taps each, whereas ring is grouped by time with 8 channels each.
    float head[128]{};
    float headBias = 0.0f, outputGain = 1.0f;
    float ring[128]{};
    int headIndex = 0;
};
} // namespace modeltest
