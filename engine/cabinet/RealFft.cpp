/*
 * Transforms n real samples by way of a complex FFT of half that size. forward packs even samples
 * as real parts and odd ones as imaginary parts, runs complexTransform, then separates the two
 * mixed spectra with splitTwiddles; inverse takes the same steps backwards. prepare builds the
 * tables and must come first. Both directions overwrite the shared work array, so one object can't
 * run two transforms at the same time.
 */
#include "engine/cabinet/RealFft.h"

#include <cassert>
#include <cmath>

namespace fpAudio
{

void RealFft::prepare (int size)
{
    assert (size >= 4 && (size & (size - 1)) == 0);
    n = size;
    half = size / 2;
    work.assign ((size_t) half, {});
    halfTwiddles.resize ((size_t) std::max (1, half / 2));
    // Angles are computed directly in double and rounded once, so errors don't build up along the
    // table.
    for (int k = 0; k < (int) halfTwiddles.size(); ++k)
    {
        const double a = -2.0 * M_PI * k / half;
        halfTwiddles[(size_t) k] = { (float) std::cos (a), (float) std::sin (a) };
    }
    splitTwiddles.resize ((size_t) half + 1);
    // The table includes k = half because forward produces half + 1 bins.
    for (int k = 0; k <= half; ++k)
    {
        const double a = -2.0 * M_PI * k / n;
        splitTwiddles[(size_t) k] = { (float) std::cos (a), (float) std::sin (a) };
    }
    bitReverse.resize ((size_t) half);
    int bits = 0;
    while ((1 << bits) < half)
        ++bits;
    for (int i = 0; i < half; ++i)
    {
        int r = 0;
        // With half = 8 there are 3 bits, so index 1 (001) maps to 4 (100) and 3 (011) to 6 (110).
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        bitReverse[(size_t) i] = r;
    }
}

void RealFft::complexTransform (bool inverse) noexcept
{
    for (int i = 0; i < half; ++i)
    {
        const int r = bitReverse[(size_t) i];
        // Swapping only when r is larger exchanges each pair once; a second swap would undo the
        // first.
        if (r > i)
            std::swap (work[(size_t) i], work[(size_t) r]);
    }
    auto* w = work.data();
    for (int span = 1; span < half; span <<= 1)
    {
        // The stride lets one twiddle table serve all stages: with half = 8, spans 1, 2 and 4 use
        // strides 4, 2 and 1.
        const int stride = half / (2 * span);
        for (int start = 0; start < half; start += 2 * span)
            for (int k = 0; k < span; ++k)
            {
                // Written out by hand: std::complex multiplication checks for infinities.
                const auto t = halfTwiddles[(size_t) (k * stride)];
                const float tr = t.real(), ti = inverse ? -t.imag() : t.imag();
                const auto a = w[start + k];
                const auto c = w[start + k + span];
                const float br = c.real() * tr - c.imag() * ti;
                const float bi = c.real() * ti + c.imag() * tr;
                w[start + k] = { a.real() + br, a.imag() + bi };
                w[start + k + span] = { a.real() - br, a.imag() - bi };
            }
    }
}

void RealFft::forward (const float* input, float* re, float* im) noexcept
{
    for (int i = 0; i < half; ++i)
        work[(size_t) i] = { input[2 * i], input[2 * i + 1] };
    complexTransform (false);
    for (int k = 0; k <= half; ++k)
    {
        // even = (Z[k] + conj Z[half-k]) / 2, odd = (Z[k] - conj Z[half-k]) / 2i,
        // X[k] = even + e^{-2 pi i k / n} odd.
        const auto zk = work[(size_t) (k == half ? 0 : k)];
        const auto zm = work[(size_t) (k == 0 ? 0 : half - k)];
        const float er = 0.5f * (zk.real() + zm.real()), ei = 0.5f * (zk.imag() - zm.imag());
        const float or_ = 0.5f * (zk.imag() + zm.imag()), oi = -0.5f * (zk.real() - zm.real());
        const auto t = splitTwiddles[(size_t) k];
        re[k] = er + t.real() * or_ - t.imag() * oi;
        im[k] = ei + t.real() * oi + t.imag() * or_;
    }
}

void RealFft::inverse (const float* re, const float* im, float* output) noexcept
{
    for (int k = 0; k < half; ++k)
    {
        // 2 even = X[k] + conj X[half-k], 2 odd = (X[k] - conj X[half-k]) e^{2 pi i k / n},
        // Z[k] = 2 even + i 2 odd.
        const float er = re[k] + re[half - k], ei = im[k] - im[half - k];
        const float dr = re[k] - re[half - k], di = im[k] + im[half - k];
        const auto t = splitTwiddles[(size_t) k];
        const float or_ = dr * t.real() + di * t.imag(), oi = di * t.real() - dr * t.imag();
        work[(size_t) k] = { er - oi, ei + or_ };
    }
    complexTransform (true);
    for (int i = 0; i < half; ++i)
    {
        output[2 * i] = work[(size_t) i].real();
        output[2 * i + 1] = work[(size_t) i].imag();
    }
}

} // namespace fpAudio
