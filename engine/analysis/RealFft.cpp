/*
 * Computes the power spectrum of a real frame through a complex transform of half its length. The
 * constructor fills the lookup tables; power loads the scratch arrays in bit-reversed order, runs
 * the stages in place and separates the result into N/2 + 1 bins. The twiddle layout built by the
 * constructor and the pointer steps in power must agree.
 */
#include "engine/analysis/RealFft.h"

#include <cmath>

namespace fpAudio
{
namespace
{
// One run of h butterflies between (ra, ia) and (rb, ib) with twiddles (wr, wi); kept separate
// with restrict-qualified arguments so that the compiler vectorises it.
void butterflies (float* __restrict ra, float* __restrict ia, float* __restrict rb, float* __restrict ib,
                  const float* __restrict wr, const float* __restrict wi, int h) noexcept
{
    for (int j = 0; j < h; ++j)
    {
        // Both products are formed before any write, and rb is written before ra because it needs
        // ra's old value.
        const float tr = rb[j] * wr[j] - ib[j] * wi[j];
        const float ti = rb[j] * wi[j] + ib[j] * wr[j];
        rb[j] = ra[j] - tr;
        ib[j] = ia[j] - ti;
        ra[j] += tr;
        ia[j] += ti;
    }
}
} // namespace

// order must be at least 2, since the first stage in power pairs points 0 and 1 of the half-length
// data.
RealFft::RealFft (int order)
    : n (1 << order)
    , half (n / 2)
    , bitReversed (static_cast<size_t> (half))
    , unpackRe (static_cast<size_t> (half + 1))
    , unpackIm (static_cast<size_t> (half + 1))
    , re (static_cast<size_t> (half))
    , im (static_cast<size_t> (half))
{
    const int bits = order - 1;
    for (int i = 0; i < half; ++i)
    {
        // Reverses the bits of i: order 4 leaves 3 bits, and i = 3 (011) becomes 6 (110).
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        bitReversed[static_cast<size_t> (i)] = r;
    }
    constexpr double twoPi = 6.283185307179586476925286766559;
    // Each length adds length / 2 entries, so half = 8 gives 1 + 2 + 4 = 7.
    for (int length = 2; length <= half; length *= 2)
        for (int j = 0; j < length / 2; ++j)
        {
            twiddleRe.push_back (static_cast<float> (std::cos (twoPi * j / length)));
            twiddleIm.push_back (static_cast<float> (-std::sin (twoPi * j / length)));
        }
    for (int k = 0; k <= half; ++k)
    {
        unpackRe[static_cast<size_t> (k)] = static_cast<float> (std::cos (twoPi * k / n));
        unpackIm[static_cast<size_t> (k)] = static_cast<float> (-std::sin (twoPi * k / n));
    }
}

void RealFft::power (const float* input, float* powerOut) noexcept
{
    float* __restrict r = re.data();
    float* __restrict i = im.data();
    for (int k = 0; k < half; ++k)
    {
        const int to = bitReversed[static_cast<size_t> (k)];
        r[to] = input[2 * k];
        i[to] = input[2 * k + 1];
    }

    // The first stage needs no multiplication.
    for (int a = 0; a < half; a += 2)
    {
        const float tr = r[a + 1], ti = i[a + 1];
        r[a + 1] = r[a] - tr;
        i[a + 1] = i[a] - ti;
        r[a] += tr;
        i[a] += ti;
    }
    // Skips the single entry for length 2, whose twiddle is 1. Each later stage uses h entries and
    // then moves the pointers on by h.
    const float* wRe = twiddleRe.data() + 1;
    const float* wIm = twiddleIm.data() + 1;
    for (int h = 2; h < half; h *= 2)
    {
        for (int start = 0; start < half; start += 2 * h)
            butterflies (r + start, i + start, r + start + h, i + start + h, wRe, wIm, h);
        wRe += h;
        wIm += h;
    }

    // Unpack: X_k = E_k + W^k O_k with E_k = (Z_k + conj Z_{M-k}) / 2, O_k = (Z_k - conj Z_{M-k}) / 2i.
    for (int k = 0; k <= half; ++k)
    {
        // Z repeats with period half, so index half wraps to 0. With half = 8, k = 3 pairs points
        // 3 and 5, while k = 0 and k = 8 both pair point 0 with itself.
        const int a = k == half ? 0 : k;
        const int b = k == 0 ? 0 : half - k;
        const float er = 0.5f * (r[a] + r[b]);
        const float ei = 0.5f * (i[a] - i[b]);
        const float orr = 0.5f * (i[a] + i[b]);
        const float oi = -0.5f * (r[a] - r[b]);
        const float wr = unpackRe[static_cast<size_t> (k)], wi = unpackIm[static_cast<size_t> (k)];
        const float xr = er + wr * orr - wi * oi;
        const float xi = ei + wr * oi + wi * orr;
        powerOut[k] = xr * xr + xi * xi;
    }
}

} // namespace fpAudio
