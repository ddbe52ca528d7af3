#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

// Builds ".svmodel" files for tests: the header, layer shapes and weights in file order, with a
// checksum computed bit by bit (independently of the loader's table-driven one).
namespace modeltest
{
using Shapes = std::vector<std::pair<uint32_t, uint32_t>>; // (dilation, kernel) per layer

inline uint32_t bitwiseCrc32 (const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
    {
        c ^= p[i];
        for (int b = 0; b < 8; ++b)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline uint32_t weightCount (const Shapes& shapes)
{
    uint32_t w = 8 + 130;
    for (const auto& s : shapes)
        w += 64 * s.second + 88;
    return w;
}

inline void putU32 (std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t (i)] = uint8_t (v >> (8 * i));
}

inline void refreshChecksum (std::vector<uint8_t>& b)
{
    putU32 (b, 28, bitwiseCrc32 (b.data() + 64, b.size() - 64));
}

// A complete file for these shapes and weights (file order; weights.size() must match).
inline std::vector<uint8_t> buildFile (const Shapes& shapes, const std::vector<float>& weights)
{
    std::vector<uint8_t> b (64 + 8 * shapes.size() + 4 * weights.size(), 0);
    std::memcpy (b.data(), "SVMD", 4);
    putU32 (b, 4, 1);
    putU32 (b, 8, 48000);
    putU32 (b, 12, 8);
    putU32 (b, 16, uint32_t (shapes.size()));
    putU32 (b, 20, 16);
    putU32 (b, 24, uint32_t (weights.size()));
    for (size_t l = 0; l < shapes.size(); ++l)
    {
        putU32 (b, 64 + 8 * l, shapes[l].first);
        putU32 (b, 68 + 8 * l, shapes[l].second);
    }
    std::memcpy (b.data() + 64 + 8 * shapes.size(), weights.data(), 4 * weights.size());
    refreshChecksum (b);
    return b;
}

// Offsets of the weight groups in file order, for tests that set particular weights.
struct Layout
{
    size_t inW = 0;
    struct LayerAt
    {
        size_t conv, bias, inputMix, mix, mixBias;
    };
    std::vector<LayerAt> layers;
    size_t head = 0, headBias = 0, outputGain = 0, total = 0;

    explicit Layout (const Shapes& shapes)
    {
        size_t p = 8;
        for (const auto& s : shapes)
        {
            LayerAt l{};
            l.conv = p;
            p += 64 * s.second;
            l.bias = p;
            l.inputMix = p + 8;
            l.mix = p + 16;
            l.mixBias = p + 80;
            p += 88;
            layers.push_back (l);
        }
        head = p;
        headBias = p + 128;
        outputGain = p + 129;
        total = p + 130;
    }

    // conv weight [output][input][tap] of one layer, for a layer of kernel k.
    size_t conv (size_t layer, int out, int in, int tap, int k) const
    {
        return layers[layer].conv + size_t ((out * 8 + in) * k + tap);
    }
    size_t headAt (int channel, int tap) const { return head + size_t (channel * 16 + tap); }
};

// Weights for a stable random network: small convolutions and mixes, output gain 1.
inline std::vector<float> randomWeights (const Shapes& shapes, uint32_t seed, float convScale = 0.5f)
{
    std::mt19937 rng (seed);
    std::normal_distribution<float> n01 (0.0f, 1.0f);
    const Layout at (shapes);
    std::vector<float> w (at.total, 0.0f);
    for (size_t i = 0; i < 8; ++i)
        w[i] = n01 (rng);
    for (size_t l = 0; l < shapes.size(); ++l)
    {
        const float k = float (shapes[l].second);
        for (size_t i = at.layers[l].conv; i < at.layers[l].bias; ++i)
            w[i] = n01 (rng) * convScale / std::sqrt (8.0f * k);
        for (size_t i = at.layers[l].bias; i < at.layers[l].mix; ++i)
            w[i] = 0.05f * n01 (rng);
        for (size_t i = at.layers[l].mix; i < at.layers[l].mixBias + 8; ++i)
            w[i] = 0.1f * n01 (rng);
    }
    for (size_t i = at.head; i < at.headBias; ++i)
        w[i] = 0.05f * n01 (rng);
    w[at.headBias] = 0.01f;
    w[at.outputGain] = 1.0f;
    return w;
}

// A network that multiplies its input by `gain`: channel 0 carries leaky(d), channel 1 leaky(-d),
// and the head takes (ch0 - ch1) / 1.01, which is d for either sign.
inline std::vector<uint8_t> gainModel (float gain)
{
    const Shapes shapes{ { 1, 1 } };
    const Layout at (shapes);
    std::vector<float> w (at.total, 0.0f);
    w[0] = 1.0f;
    w[1] = -1.0f;
    w[at.conv (0, 0, 0, 0, 1)] = 1.0f;
    w[at.conv (0, 1, 1, 0, 1)] = 1.0f;
    w[at.headAt (0, 15)] = 1.0f / 1.01f;
    w[at.headAt (1, 15)] = -1.0f / 1.01f;
    w[at.outputGain] = gain;
    return buildFile (shapes, w);
}

// The topology of the shipped captures.
inline Shapes shippedShapes()
{
    const Shapes block{ { 1, 6 }, { 3, 6 }, { 7, 6 }, { 17, 6 }, { 41, 6 }, { 101, 6 }, { 239, 6 } };
    Shapes s = block;
    s.insert (s.end(), block.begin(), block.end());
    s.push_back ({ 1, 15 });
    s.push_back ({ 13, 15 });
    s.insert (s.end(), block.begin(), block.end());
    return s;
}

// A DI-like test signal: decaying plucked partials with a little noise, peak about `peak`.
inline std::vector<float> diLikeSignal (int n, float peak, uint32_t seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> u (-1.0f, 1.0f);
    std::vector<float> x (size_t (n), 0.0f);
    const double freqs[] = { 110.0, 146.8, 196.0, 329.6 };
    for (int i = 0; i < n; ++i)
    {
        const double t = (i % 12000) / 48000.0;
        double v = 0.0;
        for (int p = 0; p < 4; ++p)
            v += std::sin (2.0 * 3.141592653589793 * freqs[p] * (p + 1) * t) * std::exp (-t * (3.0 + p * 4.0))
                 / (p + 1);
        x[size_t (i)] = float (peak * (0.7 * v + 0.02 * u (rng)));
    }
    return x;
}
} // namespace modeltest
