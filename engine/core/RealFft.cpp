/*
 * Transforms real signals through a complex FFT of half their length. prepare() builds the twiddle
 * tables and the swap list that every later call reads, so it has to run first and again for a new
 * size. forward() packs even samples as real parts and odd samples as imaginary parts, runs
 * complexTransform() and separates the two interleaved spectra; inverse() does the same steps
 * backwards. All transforms overwrite the shared work arrays, and power() also keeps its spectrum
 * in the instance.
 */
#include "engine/core/RealFft.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace fpAudio
{
namespace
{
// One run of `count` butterflies between (ar, ai) and (br, bi) with twiddles (wr, wi); separate
// with restrict-qualified arguments so that the compiler vectorises it.
void butterflies (float* __restrict ar, float* __restrict ai, float* __restrict br, float* __restrict bi,
                  const float* __restrict wr, const float* __restrict wi, int count) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        // The product w * b is taken into locals first, because both outputs need the old a and b.
        const float tr = br[k] * wr[k] - bi[k] * wi[k];
        const float ti = br[k] * wi[k] + bi[k] * wr[k];
        br[k] = ar[k] - tr;
        bi[k] = ai[k] - ti;
        ar[k] += tr;
        ai[k] += ti;
    }
}
} // namespace

void RealFft::prepare (int size)
{
    // A power of two is required because the spans double until they reach half and the bit
    // reversal permutes exactly half indices.
    assert (size >= 4 && (size & (size - 1)) == 0);
    n = size;
    half = size / 2;
    workRe.assign ((size_t) half, 0.0f);
    workIm.assign ((size_t) half, 0.0f);
    powerRe.assign ((size_t) half + 1, 0.0f);
    powerIm.assign ((size_t) half + 1, 0.0f);

    stageRe.clear();
    stageIm.clear();
    stageImInverse.clear();
    // The tables hold half - 1 entries: span 1 starts at offset 0, span 2 at 1, span 4 at 3, which
    // is the layout complexTransform() steps through.
    for (int span = 1; span < half; span <<= 1)
        for (int k = 0; k < span; ++k)
        {
            const double a = -M_PI * k / span;
            stageRe.push_back ((float) std::cos (a));
            stageIm.push_back ((float) std::sin (a));
            stageImInverse.push_back ((float) -std::sin (a));
        }

    splitRe.resize ((size_t) half + 1);
    splitIm.resize ((size_t) half + 1);
    for (int k = 0; k <= half; ++k)
    {
        const double a = -2.0 * M_PI * k / n;
        splitRe[(size_t) k] = (float) std::cos (a);
        splitIm[(size_t) k] = (float) std::sin (a);
    }

    swaps.clear();
    int bits = 0;
    while ((1 << bits) < half)
        ++bits;
    for (int i = 0; i < half; ++i)
    {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        // Keeping only r > i lists each pair once; a second swap would undo the first. With half =
        // 8, index 1 (001) pairs with 4 (100) and 3 with 6, while 0, 2, 5 and 7 stay put.
        if (r > i)
            swaps.emplace_back (i, r);
    }
}

void RealFft::complexTransform (bool inverse) noexcept
{
    float* re = workRe.data();
    float* im = workIm.data();
    for (const auto& [a, b] : swaps)
    {
        std::swap (re[a], re[b]);
        std::swap (im[a], im[b]);
    }
    // The inverse differs only in conjugated twiddles; nothing is scaled here.
    const float* twiddleIm = inverse ? stageImInverse.data() : stageIm.data();
    // The first two stages have twiddles 1 and -i (i for the inverse): no multiplications.
    for (int a = 0; a < half; a += 2)
    {
        const float tr = re[a + 1], ti = im[a + 1];
        re[a + 1] = re[a] - tr;
        im[a + 1] = im[a] - ti;
        re[a] += tr;
        im[a] += ti;
    }
    // A size of 4 gives half = 2, where groups of four would run past the arrays.
    if (half >= 4)
    {
        const float sign = inverse ? -1.0f : 1.0f;
        for (int a = 0; a < half; a += 4)
        {
            float tr = re[a + 2], ti = im[a + 2];
            re[a + 2] = re[a] - tr;
            im[a + 2] = im[a] - ti;
            re[a] += tr;
            im[a] += ti;
            // Multiplying by -i turns (re, im) into (im, -re); sign flips both for the inverse.
            tr = sign * im[a + 3];
            ti = -sign * re[a + 3];
            re[a + 3] = re[a + 1] - tr;
            im[a + 3] = im[a + 1] - ti;
            re[a + 1] += tr;
            im[a + 1] += ti;
        }
    }
    // Skips the table entries of the stages already done: 1 + 2 = 3 once half is at least 4.
    size_t offset = 0;
    for (int span = 1; span < std::min (half, 4); span <<= 1)
        offset += (size_t) span;
    for (int span = 4; span < half; span <<= 1)
    {
        const float* wr = stageRe.data() + offset;
        const float* wi = twiddleIm + offset;
        for (int start = 0; start < half; start += 2 * span)
            butterflies (re + start, im + start, re + start + span, im + start + span, wr, wi, span);
        offset += (size_t) span;
    }
}

void RealFft::forward (const float* input, float* re, float* im) noexcept
{
    // The input is fully copied before re or im is written. For 1, 2, 3, 4 the packed values are
    // 1+2i and 3+4i, giving Z = 4+6i, -2-2i and bins 10, -2+2i, -2.
    for (int i = 0; i < half; ++i)
    {
        workRe[(size_t) i] = input[2 * i];
        workIm[(size_t) i] = input[2 * i + 1];
    }
    complexTransform (false);
    const float* zr = workRe.data();
    const float* zi = workIm.data();
    // even = (Z[k] + conj Z[half-k]) / 2, odd = (Z[k] - conj Z[half-k]) / 2i,
    // X[k] = even + e^{-2 pi i k / n} odd (Z[half] being Z[0]).
    re[0] = zr[0] + zi[0];
    im[0] = 0.0f;
    re[half] = zr[0] - zi[0];
    im[half] = 0.0f;
    for (int k = 1; k < half; ++k)
    {
        // Bins k and half - k mirror each other; at k = half / 2 they coincide.
        const int m = half - k;
        const float er = 0.5f * (zr[k] + zr[m]), ei = 0.5f * (zi[k] - zi[m]);
        const float odr = 0.5f * (zi[k] + zi[m]), odi = -0.5f * (zr[k] - zr[m]);
        re[k] = er + splitRe[(size_t) k] * odr - splitIm[(size_t) k] * odi;
        im[k] = ei + splitRe[(size_t) k] * odi + splitIm[(size_t) k] * odr;
    }
}

void RealFft::power (const float* input, float* powerOut) noexcept
{
    forward (input, powerRe.data(), powerIm.data());
    for (int k = 0; k <= half; ++k)
        powerOut[k] = powerRe[(size_t) k] * powerRe[(size_t) k] + powerIm[(size_t) k] * powerIm[(size_t) k];
}

void RealFft::inverse (const float* re, const float* im, float* output) noexcept
{
    // 2 even = X[k] + conj X[half-k], 2 odd = (X[k] - conj X[half-k]) e^{2 pi i k / n},
    // Z[k] = 2 even + i 2 odd.
    for (int k = 0; k < half; ++k)
    {
        // At k = 0 this reads bin half, so both arrays need half + 1 values. Leaving out the
        // halving gives a factor of 2, and the unscaled transform a factor of half, hence the
        // total gain of n.
        const int m = half - k;
        const float er = re[k] + re[m], ei = im[k] - im[m];
        const float dr = re[k] - re[m], di = im[k] + im[m];
        const float tr = splitRe[(size_t) k], ti = splitIm[(size_t) k];
        const float odr = dr * tr + di * ti, odi = di * tr - dr * ti;
        workRe[(size_t) k] = er - odi;
        workIm[(size_t) k] = ei + odr;
    }
    complexTransform (true);
    for (int i = 0; i < half; ++i)
    {
        output[2 * i] = workRe[(size_t) i];
        output[2 * i + 1] = workIm[(size_t) i];
    }
}

} // namespace fpAudio
