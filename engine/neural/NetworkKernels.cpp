#include "engine/neural/Network.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SV_NEURAL_X86 1
#else
#define SV_NEURAL_X86 0
#endif

// The block kernels. A chunk runs layer by layer: each layer's history first holds the whole chunk
// of its inputs (the previous layer writes them there), then every output of the chunk is the sum
// over taps of an 8 x 8 matrix times the input vector that tap sees; for consecutive outputs those
// inputs are consecutive vectors of the history, so one tap's weights serve a whole run of samples.
// A vector holds the eight channels of one sample.
//
// Every output sample is the same sequence of operations whatever the chunk boundaries are: the
// convolution sums tap by tap and, within a tap, input channel by input channel, starting from
// bias + inputMix x d; the mix starts from mixBias; the head sums its taps from the oldest. The
// vector code and its one-sample tails use the same fused multiply-adds in that order.
namespace svmodel
{
namespace
{
constexpr float leak = 0.01f;
constexpr int C = networkChannels;

// Moves each layer's window back to the start of its buffer where the chunk would not fit.
inline void makeRoom (const Network& net, NetworkState& st, int n) noexcept
{
    for (size_t l = 0; l < net.layers.size(); ++l)
    {
        const LayerWeights& layer = net.layers[l];
        int& w = st.writeIndex[l];
        if (w + n <= layer.bufferLength)
            continue;
        const int keep = layer.ringLength - 1;
        Vec8* buf = st.history.data() + layer.ringOffset;
        std::memmove (buf, buf + w - keep, size_t (keep) * sizeof (Vec8));
        w = keep;
    }
}

// The chunk's inputs to layer l (at its write position; the window lies before it).
inline Vec8* inputs (const Network& net, NetworkState& st, size_t l) noexcept
{
    return st.history.data() + net.layers[l].ringOffset + st.writeIndex[l];
}

// How far back tap j of a layer looks.
inline int tapOffset (const LayerWeights& layer, int tap) noexcept
{
    return (layer.kernelSize - 1 - tap) * layer.dilation;
}

// ---------------------------------------------------------------------------------------------
// Portable version: the same order of operations, without fused multiply-adds.
void runChunkGeneric (const Network& net, NetworkState& st, const float* input, float* output, int n) noexcept
{
    Vec8 acc[chunkSamples];
    float d[chunkSamples];
    std::memcpy (d, input, size_t (n) * sizeof (float));
    Vec8* skip = st.headWindow.data() + (headTaps - 1);
    makeRoom (net, st, n);

    Vec8* first = inputs (net, st, 0);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < C; ++c)
        {
            first[i].v[c] = d[i] * net.inW.v[c];
            skip[i].v[c] = 0.0f;
        }

    const size_t layerCount = net.layers.size();
    for (size_t l = 0; l < layerCount; ++l)
    {
        const LayerWeights& layer = net.layers[l];
        const Vec8* x = inputs (net, st, l);
        for (int i = 0; i < n; ++i)
        {
            for (int o = 0; o < C; ++o)
                acc[i].v[o] = layer.bias.v[o] + layer.inputMix.v[o] * d[i];
            for (int j = 0; j < layer.kernelSize; ++j)
            {
                const Vec8& src = x[i - tapOffset (layer, j)];
                const Vec8* wj = layer.conv.data() + size_t (j) * C;
                for (int c = 0; c < C; ++c)
                    for (int o = 0; o < C; ++o)
                        acc[i].v[o] += wj[c].v[o] * src.v[c];
            }
            for (auto& v : acc[i].v)
                v = v >= 0.0f ? v : leak * v;
            for (int o = 0; o < C; ++o)
                skip[i].v[o] += acc[i].v[o];
        }

        // The residual input of the next layer, written straight into its history.
        if (l + 1 < layerCount)
        {
            Vec8* next = inputs (net, st, l + 1);
            for (int i = 0; i < n; ++i)
            {
                float t[C];
                for (int o = 0; o < C; ++o)
                    t[o] = layer.mixBias.v[o];
                for (int c = 0; c < C; ++c)
                    for (int o = 0; o < C; ++o)
                        t[o] += layer.mix[c].v[o] * acc[i].v[c];
                for (int o = 0; o < C; ++o)
                    next[i].v[o] = x[i].v[o] + t[o];
            }
        }
        st.writeIndex[l] += n;
    }

    const Vec8* window = st.headWindow.data();
    for (int i = 0; i < n; ++i)
    {
        float h[C] = {};
        for (int t = 0; t < headTaps; ++t)
            for (int c = 0; c < C; ++c)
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
// AVX2 + FMA version: one register holds the eight channels of one sample.
#define SV_AVX __attribute__ ((target ("avx2,fma")))

SV_AVX inline __m256 load8 (const Vec8& v) noexcept
{
    return _mm256_load_ps (v.v);
}

// The paired-channel product: for each of the four channel pairs, one broadcast of the pair feeds
// both output groups. S samples at a time (2 S independent accumulators); the caller folds the
// groups with foldPairs.
template <int S>
SV_AVX inline void pairedProduct (const Vec8* pairs, const Vec8* src, __m256 (&ga)[S],
                                  __m256 (&gb)[S]) noexcept
{
    for (int p = 0; p < 4; ++p)
    {
        const __m256 wa = load8 (pairs[2 * p]);
        const __m256 wb = load8 (pairs[2 * p + 1]);
        for (int s = 0; s < S; ++s)
        {
            const __m256 x =
                _mm256_castpd_ps (_mm256_broadcast_sd (reinterpret_cast<const double*> (src[s].v + 2 * p)));
            ga[s] = _mm256_fmadd_ps (wa, x, ga[s]);
            gb[s] = _mm256_fmadd_ps (wb, x, gb[s]);
        }
    }
}

// Adds each output's even and odd partial sums: the outputs come out in order 0..7.
SV_AVX inline __m256 foldPairs (__m256 ga, __m256 gb) noexcept
{
    return _mm256_hadd_ps (ga, gb);
}

// The activations of samples [i, i + S) of the chunk into a[], each also added to its skip sum.
template <int S>
SV_AVX inline void convolveTile (const LayerWeights& layer, const Vec8* x, const float* d, Vec8* a,
                                 Vec8* skip, int i) noexcept
{
    const __m256 ba = load8 (layer.biasPairs[0]), bb = load8 (layer.biasPairs[1]);
    const __m256 ma = load8 (layer.inputMixPairs[0]), mb = load8 (layer.inputMixPairs[1]);
    __m256 ga[S], gb[S];
    for (int s = 0; s < S; ++s)
    {
        const __m256 dv = _mm256_set1_ps (d[i + s]);
        ga[s] = _mm256_fmadd_ps (ma, dv, ba);
        gb[s] = _mm256_fmadd_ps (mb, dv, bb);
    }
    for (int j = 0; j < layer.kernelSize; ++j)
        pairedProduct<S> (layer.convPairs.data() + size_t (j) * 8, x + i - tapOffset (layer, j), ga, gb);
    const __m256 leakV = _mm256_set1_ps (leak);
    for (int s = 0; s < S; ++s)
    {
        const __m256 v = foldPairs (ga[s], gb[s]);
        // Leaky ReLU: for v >= 0, 0.01 v <= v; for v < 0, 0.01 v > v.
        const __m256 act = _mm256_max_ps (v, _mm256_mul_ps (leakV, v));
        _mm256_store_ps (a[i + s].v, act);
        _mm256_store_ps (skip[i + s].v, _mm256_add_ps (load8 (skip[i + s]), act));
    }
}

// The activations of the chunk's n outputs, four samples at a time, and the skip sums.
SV_AVX void convolveAvx (const LayerWeights& layer, const Vec8* x, const float* d, Vec8* a, Vec8* skip,
                         int n) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        convolveTile<4> (layer, x, d, a, skip, i);
    for (; i < n; ++i)
        convolveTile<1> (layer, x, d, a, skip, i);
}

template <int S>
SV_AVX inline void mixTile (const LayerWeights& layer, const Vec8* a, const Vec8* x, Vec8* next,
                            int i) noexcept
{
    __m256 ga[S], gb[S];
    for (int s = 0; s < S; ++s)
    {
        ga[s] = load8 (layer.mixBiasPairs[0]);
        gb[s] = load8 (layer.mixBiasPairs[1]);
    }
    pairedProduct<S> (layer.mixPairs, a + i, ga, gb);
    for (int s = 0; s < S; ++s)
        _mm256_store_ps (next[i + s].v, _mm256_add_ps (load8 (x[i + s]), foldPairs (ga[s], gb[s])));
}

// next[i] = x[i] + (mixBias + mix a[i]).
SV_AVX void mixAvx (const LayerWeights& layer, const Vec8* a, const Vec8* x, Vec8* next, int n) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        mixTile<4> (layer, a, x, next, i);
    for (; i < n; ++i)
        mixTile<1> (layer, a, x, next, i);
}

SV_AVX void headAvx (const Network& net, const Vec8* window, float* output, int n) noexcept
{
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
}

SV_AVX void runChunkAvx (const Network& net, NetworkState& st, const float* input, float* output,
                         int n) noexcept
{
    Vec8 acc[chunkSamples];
    float d[chunkSamples];
    float out[chunkSamples];
    std::memcpy (d, input, size_t (n) * sizeof (float));
    Vec8* skip = st.headWindow.data() + (headTaps - 1);
    makeRoom (net, st, n);

    const __m256 inW = load8 (net.inW);
    Vec8* first = inputs (net, st, 0);
    for (int i = 0; i < n; ++i)
    {
        _mm256_store_ps (first[i].v, _mm256_mul_ps (_mm256_set1_ps (d[i]), inW));
        _mm256_store_ps (skip[i].v, _mm256_setzero_ps());
    }

    const size_t layerCount = net.layers.size();
    for (size_t l = 0; l < layerCount; ++l)
    {
        const LayerWeights& layer = net.layers[l];
        const Vec8* x = inputs (net, st, l);
        convolveAvx (layer, x, d, acc, skip, n);
        if (l + 1 < layerCount)
            mixAvx (layer, acc, x, inputs (net, st, l + 1), n);
        st.writeIndex[l] += n;
    }

    headAvx (net, st.headWindow.data(), out, n);
    std::memcpy (output, out, size_t (n) * sizeof (float));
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
