#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SV_LANES_SSE2 1
#else
#include <cmath>
#endif

namespace fpAudio
{

// Two double-precision values processed side by side (one SSE2 register on x86-64, two plain
// doubles elsewhere). Every operation is the IEEE operation of each lane on its own, so a
// computation written with Lanes gives, in each lane, exactly what the same computation in
// scalar doubles gives.
struct Lanes
{
#if SV_LANES_SSE2
    __m128d v;

    static Lanes of (double both) noexcept
    {
        return { _mm_set1_pd (both) };
    }
    static Lanes of (double lane0, double lane1) noexcept
    {
        return { _mm_set_pd (lane1, lane0) };
    }
    static Lanes ofFloats (float lane0, float lane1) noexcept
    {
        return { _mm_cvtps_pd (_mm_set_ps (0.0f, 0.0f, lane1, lane0)) };
    }
    double lane0() const noexcept
    {
        return _mm_cvtsd_f64 (v);
    }
    double lane1() const noexcept
    {
        return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v));
    }
    // Each lane rounded to float, as static_cast<float> rounds.
    void toFloats (float& lane0Out, float& lane1Out) const noexcept
    {
        const __m128 f = _mm_cvtpd_ps (v);
        lane0Out = _mm_cvtss_f32 (f);
        lane1Out = _mm_cvtss_f32 (_mm_shuffle_ps (f, f, 1));
    }

    friend Lanes operator+ (Lanes a, Lanes b) noexcept
    {
        return { _mm_add_pd (a.v, b.v) };
    }
    friend Lanes operator- (Lanes a, Lanes b) noexcept
    {
        return { _mm_sub_pd (a.v, b.v) };
    }
    friend Lanes operator* (Lanes a, Lanes b) noexcept
    {
        return { _mm_mul_pd (a.v, b.v) };
    }
    friend Lanes operator/ (Lanes a, Lanes b) noexcept
    {
        return { _mm_div_pd (a.v, b.v) };
    }
    // a > b ? a : b per lane (b when either is NaN), as the scalar expression gives.
    friend Lanes greaterOr (Lanes a, Lanes b) noexcept
    {
        return { _mm_max_pd (a.v, b.v) };
    }
    // a < b ? a : b per lane (b when either is NaN).
    friend Lanes lessOr (Lanes a, Lanes b) noexcept
    {
        return { _mm_min_pd (a.v, b.v) };
    }
    friend Lanes abs (Lanes a) noexcept
    {
        return { _mm_andnot_pd (_mm_set1_pd (-0.0), a.v) };
    }

    // Linear interpolation in a float table at positions p (each 0 <= p < table size - 1):
    // t[i] + (p - i) * (t[i + 1] - t[i]) with i = trunc (p), in double.
    static Lanes interpolate (const float* table, Lanes p) noexcept
    {
        const __m128i index = _mm_cvttpd_epi32 (p.v);
        const int i0 = _mm_cvtsi128_si32 (index);
        const int i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (index, 1));
        const __m128 a = _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (table + i0)));
        const __m128 b = _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (table + i1)));
        const __m128 ab = _mm_unpacklo_ps (a, b); // t0 lane 0, t0 lane 1, t1 lane 0, t1 lane 1
        const __m128d t0 = _mm_cvtps_pd (ab);
        const __m128d t1 = _mm_cvtps_pd (_mm_movehl_ps (ab, ab));
        const __m128d fraction = _mm_sub_pd (p.v, _mm_cvtepi32_pd (index));
        return { _mm_add_pd (t0, _mm_mul_pd (fraction, _mm_sub_pd (t1, t0))) };
    }
#else
    double v[2];

    static Lanes of (double both) noexcept
    {
        return { { both, both } };
    }
    static Lanes of (double lane0, double lane1) noexcept
    {
        return { { lane0, lane1 } };
    }
    static Lanes ofFloats (float lane0, float lane1) noexcept
    {
        return { { lane0, lane1 } };
    }
    double lane0() const noexcept
    {
        return v[0];
    }
    double lane1() const noexcept
    {
        return v[1];
    }
    void toFloats (float& lane0Out, float& lane1Out) const noexcept
    {
        lane0Out = static_cast<float> (v[0]);
        lane1Out = static_cast<float> (v[1]);
    }

    friend Lanes operator+ (Lanes a, Lanes b) noexcept
    {
        return { { a.v[0] + b.v[0], a.v[1] + b.v[1] } };
    }
    friend Lanes operator- (Lanes a, Lanes b) noexcept
    {
        return { { a.v[0] - b.v[0], a.v[1] - b.v[1] } };
    }
    friend Lanes operator* (Lanes a, Lanes b) noexcept
    {
        return { { a.v[0] * b.v[0], a.v[1] * b.v[1] } };
    }
    friend Lanes operator/ (Lanes a, Lanes b) noexcept
    {
        return { { a.v[0] / b.v[0], a.v[1] / b.v[1] } };
    }
    friend Lanes greaterOr (Lanes a, Lanes b) noexcept
    {
        return { { a.v[0] > b.v[0] ? a.v[0] : b.v[0], a.v[1] > b.v[1] ? a.v[1] : b.v[1] } };
    }
    friend Lanes lessOr (Lanes a, Lanes b) noexcept
    {
        return { { a.v[0] < b.v[0] ? a.v[0] : b.v[0], a.v[1] < b.v[1] ? a.v[1] : b.v[1] } };
    }
    friend Lanes abs (Lanes a) noexcept
    {
        return { { std::abs (a.v[0]), std::abs (a.v[1]) } };
    }

    static Lanes interpolate (const float* table, Lanes p) noexcept
    {
        Lanes out;
        for (int l = 0; l < 2; ++l)
        {
            const int i = static_cast<int> (p.v[l]);
            const double t0 = table[i];
            out.v[l] = t0 + (p.v[l] - i) * (static_cast<double> (table[i + 1]) - t0);
        }
        return out;
    }
#endif

    // a * b + c: fused where the scalar filters fuse it (see Biquad), else a multiply and an add.
    friend Lanes mulAdd (Lanes a, Lanes b, Lanes c) noexcept
    {
#if SV_LANES_SSE2 && defined(__FMA__)
        return { _mm_fmadd_pd (a.v, b.v, c.v) };
#elif !SV_LANES_SSE2 && (defined(__ARM_FEATURE_FMA) || defined(__aarch64__))
        return { { std::fma (a.v[0], b.v[0], c.v[0]), std::fma (a.v[1], b.v[1], c.v[1]) } };
#else
        return a * b + c;
#endif
    }
};

} // namespace fpAudio
