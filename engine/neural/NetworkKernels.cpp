#include "engine/neural/Network.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SV_NEURAL_X86 1
#else
#define SV_NEURAL_X86 0
#endif

// The block kernels. A chunk runs layer by layer: each layer's ring first receives the whole
// chunk of its inputs, then every output of the chunk is the sum over taps of an 8 x 8 matrix
// times a run of consecutive ring vectors, so the weights of one tap stay in registers across
// the chunk. Per sample the operations are fixed, whatever the chunk boundaries.
namespace svmodel
{
namespace
{
constexpr float leak = 0.01f;

// Copies the chunk's layer inputs into the ring at the write index, wrapping once at most.
inline void writeRing (Vec8* ring, int capacity, int writeIndex, const Vec8* x, int count) noexcept
{
    const int first = std::min (count, capacity - writeIndex);
    std::memcpy (ring + writeIndex, x, size_t (first) * sizeof (Vec8));
    if (first < count)
        std::memcpy (ring, x + first, size_t (count - first) * sizeof (Vec8));
}

// ---------------------------------------------------------------------------------------------
// Portable version.
void matrixRunGeneric (const Vec8* w, const Vec8* src, Vec8* acc, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < networkChannels; ++c)
        {
            const float s = src[i].v[c];
            for (int o = 0; o < networkChannels; ++o)
                acc[i].v[o] += w[c].v[o] * s;
        }
}

void runChunkGeneric (const Network& net, NetworkState& st, const float* input, float* output, int n) noexcept
{
    Vec8 x[chunkSamples];
    Vec8 acc[chunkSamples];
    float d[chunkSamples];
    std::memcpy (d, input, size_t (n) * sizeof (float));
    Vec8* skip = st.headWindow.data() + (headTaps - 1);

    for (int i = 0; i < n; ++i)
        for (int c = 0; c < networkChannels; ++c)
        {
            x[i].v[c] = d[i] * net.inW.v[c];
            skip[i].v[c] = 0.0f;
        }

    for (size_t l = 0; l < net.layers.size(); ++l)
    {
        const LayerWeights& layer = net.layers[l];
        Vec8* ring = st.history.data() + layer.ringOffset;
        const int cap = layer.ringCapacity;
        int& w = st.writeIndex[l];
        writeRing (ring, cap, w, x, n);

        for (int i = 0; i < n; ++i)
            for (int o = 0; o < networkChannels; ++o)
                acc[i].v[o] = layer.bias.v[o] + layer.inputMix.v[o] * d[i];

        for (int j = 0; j < layer.kernelSize; ++j)
        {
            int start = w - (layer.kernelSize - 1 - j) * layer.dilation;
            if (start < 0)
                start += cap;
            const Vec8* taps = layer.conv.data() + size_t (j) * networkChannels;
            const int first = std::min (n, cap - start);
            matrixRunGeneric (taps, ring + start, acc, first);
            if (first < n)
                matrixRunGeneric (taps, ring, acc + first, n - first);
        }
        w += n;
        if (w >= cap)
            w -= cap;

        for (int i = 0; i < n; ++i)
        {
            float a[networkChannels];
            for (int o = 0; o < networkChannels; ++o)
            {
                const float v = acc[i].v[o];
                a[o] = v >= 0.0f ? v : leak * v;
                skip[i].v[o] += a[o];
            }
            float t[networkChannels];
            for (int o = 0; o < networkChannels; ++o)
                t[o] = layer.mixBias.v[o];
            for (int c = 0; c < networkChannels; ++c)
                for (int o = 0; o < networkChannels; ++o)
                    t[o] += layer.mix[c].v[o] * a[c];
            for (int o = 0; o < networkChannels; ++o)
                x[i].v[o] += t[o];
        }
    }

    const Vec8* window = st.headWindow.data();
    for (int i = 0; i < n; ++i)
    {
        float h[networkChannels] = {};
        for (int t = 0; t < headTaps; ++t)
            for (int c = 0; c < networkChannels; ++c)
                h[c] += net.head[t].v[c] * window[i + t].v[c];
        float y = 0.0f;
        for (float v : h)
            y += v;
        output[i] = (y + net.headBias) * net.outputGain;
    }
    std::memmove (st.headWindow.data(), st.headWindow.data() + n, size_t (headTaps - 1) * sizeof (Vec8));
}

#if SV_NEURAL_X86
// ---------------------------------------------------------------------------------------------
// AVX2 + FMA version: one 256-bit register holds the eight channels of one sample.
__attribute__ ((target ("avx2,fma"))) inline __m256 load8 (const Vec8& v) noexcept
{
    return _mm256_load_ps (v.v);
}

// Sources of one tap for samples [first, first + count) of the chunk: a pointer into the ring,
// or, where the run crosses the ring's end, a copy of it in `spill`.
inline const Vec8* tapSource (const Vec8* ring, int capacity, int start, int first, int count,
                              Vec8* spill) noexcept
{
    int p = start + first;
    if (p >= capacity)
        p -= capacity;
    if (p + count <= capacity)
        return ring + p;
    const int head = capacity - p;
    std::memcpy (spill, ring + p, size_t (head) * sizeof (Vec8));
    std::memcpy (spill + head, ring, size_t (count - head) * sizeof (Vec8));
    return spill;
}

// acc[i] = bias + inputMix d[i] + sum over taps j and input channels c of conv[j][c] x[i - (k-1-j) dil][c],
// for the n samples of the chunk whose inputs were just written at the ring's write index w.
// Eight samples at a time keep eight independent accumulators in registers across every tap;
// each sample's operations (tap by tap, channel by channel) are the same in the one-sample tail.
__attribute__ ((target ("avx2,fma"))) void convolveAvx (const LayerWeights& layer, const Vec8* ring, int w,
                                                        const float* d, Vec8* acc, int n) noexcept
{
    const int k = layer.kernelSize;
    const int cap = layer.ringCapacity;
    int starts[256];
    for (int j = 0; j < k; ++j)
    {
        int start = w - (k - 1 - j) * layer.dilation;
        starts[j] = start < 0 ? start + cap : start;
    }
    const __m256 bias = load8 (layer.bias);
    const __m256 inputMix = load8 (layer.inputMix);
    const Vec8* weights = layer.conv.data();
    Vec8 spill[8];

    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        __m256 a0 = _mm256_fmadd_ps (inputMix, _mm256_set1_ps (d[i + 0]), bias);
        __m256 a1 = _mm256_fmadd_ps (inputMix, _mm256_set1_ps (d[i + 1]), bias);
        __m256 a2 = _mm256_fmadd_ps (inputMix, _mm256_set1_ps (d[i + 2]), bias);
        __m256 a3 = _mm256_fmadd_ps (inputMix, _mm256_set1_ps (d[i + 3]), bias);
        __m256 a4 = _mm256_fmadd_ps (inputMix, _mm256_set1_ps (d[i + 4]), bias);
        __m256 a5 = _mm256_fmadd_ps (inputMix, _mm256_set1_ps (d[i + 5]), bias);
        __m256 a6 = _mm256_fmadd_ps (inputMix, _mm256_set1_ps (d[i + 6]), bias);
        __m256 a7 = _mm256_fmadd_ps (inputMix, _mm256_set1_ps (d[i + 7]), bias);
        for (int j = 0; j < k; ++j)
        {
            const float* s = tapSource (ring, cap, starts[j], i, 8, spill)->v;
            const Vec8* wj = weights + size_t (j) * networkChannels;
            for (int c = 0; c < networkChannels; ++c)
            {
                const __m256 wc = load8 (wj[c]);
                a0 = _mm256_fmadd_ps (wc, _mm256_broadcast_ss (s + 0 * 8 + c), a0);
                a1 = _mm256_fmadd_ps (wc, _mm256_broadcast_ss (s + 1 * 8 + c), a1);
                a2 = _mm256_fmadd_ps (wc, _mm256_broadcast_ss (s + 2 * 8 + c), a2);
                a3 = _mm256_fmadd_ps (wc, _mm256_broadcast_ss (s + 3 * 8 + c), a3);
                a4 = _mm256_fmadd_ps (wc, _mm256_broadcast_ss (s + 4 * 8 + c), a4);
                a5 = _mm256_fmadd_ps (wc, _mm256_broadcast_ss (s + 5 * 8 + c), a5);
                a6 = _mm256_fmadd_ps (wc, _mm256_broadcast_ss (s + 6 * 8 + c), a6);
                a7 = _mm256_fmadd_ps (wc, _mm256_broadcast_ss (s + 7 * 8 + c), a7);
            }
        }
        _mm256_store_ps (acc[i + 0].v, a0);
        _mm256_store_ps (acc[i + 1].v, a1);
        _mm256_store_ps (acc[i + 2].v, a2);
        _mm256_store_ps (acc[i + 3].v, a3);
        _mm256_store_ps (acc[i + 4].v, a4);
        _mm256_store_ps (acc[i + 5].v, a5);
        _mm256_store_ps (acc[i + 6].v, a6);
        _mm256_store_ps (acc[i + 7].v, a7);
    }
    for (; i < n; ++i)
    {
        __m256 a = _mm256_fmadd_ps (inputMix, _mm256_set1_ps (d[i]), bias);
        for (int j = 0; j < k; ++j)
        {
            const float* s = tapSource (ring, cap, starts[j], i, 1, spill)->v;
            const Vec8* wj = weights + size_t (j) * networkChannels;
            for (int c = 0; c < networkChannels; ++c)
                a = _mm256_fmadd_ps (load8 (wj[c]), _mm256_broadcast_ss (s + c), a);
        }
        _mm256_store_ps (acc[i].v, a);
    }
}

__attribute__ ((target ("avx2,fma"))) void runChunkAvx (const Network& net, NetworkState& st,
                                                        const float* input, float* output, int n) noexcept
{
    Vec8 x[chunkSamples];
    Vec8 acc[chunkSamples];
    alignas (32) float a[networkChannels];
    float d[chunkSamples];
    std::memcpy (d, input, size_t (n) * sizeof (float));
    Vec8* skip = st.headWindow.data() + (headTaps - 1);

    const __m256 inW = load8 (net.inW);
    const __m256 zero = _mm256_setzero_ps();
    for (int i = 0; i < n; ++i)
    {
        _mm256_store_ps (x[i].v, _mm256_mul_ps (_mm256_set1_ps (d[i]), inW));
        _mm256_store_ps (skip[i].v, zero);
    }

    const __m256 leakV = _mm256_set1_ps (leak);
    for (size_t l = 0; l < net.layers.size(); ++l)
    {
        const LayerWeights& layer = net.layers[l];
        Vec8* ring = st.history.data() + layer.ringOffset;
        const int cap = layer.ringCapacity;
        int& w = st.writeIndex[l];
        writeRing (ring, cap, w, x, n);

        convolveAvx (layer, ring, w, d, acc, n);
        w += n;
        if (w >= cap)
            w -= cap;

        const __m256 m0 = load8 (layer.mix[0]), m1 = load8 (layer.mix[1]), m2 = load8 (layer.mix[2]);
        const __m256 m3 = load8 (layer.mix[3]), m4 = load8 (layer.mix[4]), m5 = load8 (layer.mix[5]);
        const __m256 m6 = load8 (layer.mix[6]), m7 = load8 (layer.mix[7]);
        const __m256 mixBias = load8 (layer.mixBias);
        for (int i = 0; i < n; ++i)
        {
            const __m256 v = load8 (acc[i]);
            // Leaky ReLU: for v >= 0, 0.01 v <= v; for v < 0, 0.01 v > v.
            const __m256 act = _mm256_max_ps (v, _mm256_mul_ps (leakV, v));
            _mm256_store_ps (skip[i].v, _mm256_add_ps (load8 (skip[i]), act));
            _mm256_store_ps (a, act);
            __m256 p = _mm256_fmadd_ps (m0, _mm256_broadcast_ss (a + 0), mixBias);
            __m256 q = _mm256_mul_ps (m4, _mm256_broadcast_ss (a + 4));
            p = _mm256_fmadd_ps (m1, _mm256_broadcast_ss (a + 1), p);
            q = _mm256_fmadd_ps (m5, _mm256_broadcast_ss (a + 5), q);
            p = _mm256_fmadd_ps (m2, _mm256_broadcast_ss (a + 2), p);
            q = _mm256_fmadd_ps (m6, _mm256_broadcast_ss (a + 6), q);
            p = _mm256_fmadd_ps (m3, _mm256_broadcast_ss (a + 3), p);
            q = _mm256_fmadd_ps (m7, _mm256_broadcast_ss (a + 7), q);
            _mm256_store_ps (x[i].v, _mm256_add_ps (load8 (x[i]), _mm256_add_ps (p, q)));
        }
    }

    const Vec8* window = st.headWindow.data();
    for (int i = 0; i < n; ++i)
    {
        __m256 h = _mm256_mul_ps (load8 (net.head[0]), load8 (window[i]));
        for (int t = 1; t < headTaps; ++t)
            h = _mm256_fmadd_ps (load8 (net.head[t]), load8 (window[i + t]), h);
        const __m128 quad = _mm_add_ps (_mm256_castps256_ps128 (h), _mm256_extractf128_ps (h, 1));
        const __m128 pair = _mm_add_ps (quad, _mm_movehl_ps (quad, quad));
        const __m128 one = _mm_add_ss (pair, _mm_shuffle_ps (pair, pair, 1));
        output[i] = (_mm_cvtss_f32 (one) + net.headBias) * net.outputGain;
    }
    std::memmove (st.headWindow.data(), st.headWindow.data() + n, size_t (headTaps - 1) * sizeof (Vec8));
}

bool cpuHasAvx2Fma() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}
#endif
} // namespace

void runChunk (const Network& network, NetworkState& state, const float* input, float* output,
               int count) noexcept
{
#if SV_NEURAL_X86
    static const bool avx = cpuHasAvx2Fma();
    if (avx)
    {
        runChunkAvx (network, state, input, output, count);
        return;
    }
#endif
    runChunkGeneric (network, state, input, output, count);
}

void runChunkPortable (const Network& network, NetworkState& state, const float* input, float* output,
                       int count) noexcept
{
    runChunkGeneric (network, state, input, output, count);
}

} // namespace svmodel
