/*
 * Runs the cabinet stage's dot products, FIR blocks and complex spectrum products, each as a
 * portable loop and, on x86, as a vector routine. The public functions at the end test one flag,
 * fixed during program load, and take one path or the other; that flag is the only shared state.
 * The vector routines process whole groups and finish the remainder with scalar code, so lengths
 * need not be multiples of the vector width. Loads and stores are unaligned, so buffers need no
 * special alignment. Summing order and fused rounding differ between paths, so results can differ
 * in the last bits.
 */
#include "engine/cabinet/VectorKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Left undefined on other processors, where #if reads it as 0 and the plain loops are all that is
// built.
#define SV_HAVE_X86_DISPATCH 1
#endif

namespace fpAudio::vectorKernels
{
namespace
{
// The results are written only at the end, so a count of zero sets a and b to 0.
void dotPairPlain (const float* kernel, const float* left, const float* right, int count, float& a,
                   float& b) noexcept
{
    // Four partial sums per channel so the additions do not wait on each other.
    float sa[4] = {}, sb[4] = {};
    int i = 0;
    // Whole groups of four only: a count of 10 handles samples 0 to 7 here and leaves 8 and 9 to
    // the next loop.
    for (; i + 4 <= count; i += 4)
        for (int l = 0; l < 4; ++l)
        {
            sa[l] += kernel[i + l] * left[i + l];
            sb[l] += kernel[i + l] * right[i + l];
        }
    for (; i < count; ++i)
    {
        sa[0] += kernel[i] * left[i];
        sb[0] += kernel[i] * right[i];
    }
    // Float addition is not associative, so changing this grouping can change the last bits of the
    // result.
    a = (sa[0] + sa[1]) + (sa[2] + sa[3]);
    b = (sb[0] + sb[1]) + (sb[2] + sb[3]);
}

// Real and imaginary parts live in separate arrays. The product is added to the accumulators, so
// the caller clears them before a new sum. For x = 1 + 2i and h = 3 + 4i it adds 3 - 8 = -5 to
// accRe and 4 + 6 = 10 to accIm. The vector versions also use it for their leftover bins.
void complexMultiplyAddPlain (const float* xRe, const float* xIm, const float* hRe, const float* hIm,
                              float* accRe, float* accIm, int count) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        accRe[k] += xRe[k] * hRe[k] - xIm[k] * hIm[k];
        accIm[k] += xRe[k] * hIm[k] + xIm[k] * hRe[k];
    }
}

// Makes one pass over the inputs per kernel, so it takes any number of kernels and serves the
// counts that have no vector version.
void dotManyPlain (const float* const* kernels, int numKernels, const float* left, const float* right,
                   int count, float* outLeft, float* outRight) noexcept
{
    for (int k = 0; k < numKernels; ++k)
        dotPairPlain (kernels[k], left, right, count, outLeft[k], outRight[k]);
}

// Starts at output `first`, so it can finish a block whose earlier outputs are already written;
// first equal to count does nothing. Output m reads samples m to m + taps - 1, so each input needs
// count + taps - 1 readable samples.
void firBlockPlain (const float* const* kernels, int numKernels, const float* left, const float* right,
                    int taps, int first, int count, float* const* outLeft, float* const* outRight) noexcept
{
    for (int m = first; m < count; ++m)
        for (int k = 0; k < numKernels; ++k)
            dotPairPlain (kernels[k], left + m, right + m, taps, outLeft[k][m], outRight[k][m]);
}

#if SV_HAVE_X86_DISPATCH
// Folds eight lanes to four, two and then one. Lanes 1 to 8 become 6, 8, 10, 12, then 16 and 20,
// then 36. The target attribute allows these instructions in this function alone, so it and the
// others marked this way may run only after the processor check has passed.
__attribute__ ((target ("avx2,fma"))) float horizontalSum (__m256 v) noexcept
{
    const __m128 s = _mm_add_ps (_mm256_castps256_ps128 (v), _mm256_extractf128_ps (v, 1));
    const __m128 t = _mm_add_ps (s, _mm_movehl_ps (s, s));
    return _mm_cvtss_f32 (_mm_add_ss (t, _mm_shuffle_ps (t, t, 1)));
}

__attribute__ ((target ("avx2,fma"))) void dotPairAvx (const float* kernel, const float* left,
                                                       const float* right, int count, float& a,
                                                       float& b) noexcept
{
    // Two accumulators per channel let one multiply-add start before the previous one has
    // finished.
    __m256 a0 = _mm256_setzero_ps(), a1 = _mm256_setzero_ps();
    __m256 b0 = _mm256_setzero_ps(), b1 = _mm256_setzero_ps();
    int i = 0;
    // A count of 37 takes two passes here, covering 32 samples, and leaves 5 to the scalar loop.
    for (; i + 16 <= count; i += 16)
    {
        const __m256 k0 = _mm256_loadu_ps (kernel + i), k1 = _mm256_loadu_ps (kernel + i + 8);
        a0 = _mm256_fmadd_ps (k0, _mm256_loadu_ps (left + i), a0);
        a1 = _mm256_fmadd_ps (k1, _mm256_loadu_ps (left + i + 8), a1);
        b0 = _mm256_fmadd_ps (k0, _mm256_loadu_ps (right + i), b0);
        b1 = _mm256_fmadd_ps (k1, _mm256_loadu_ps (right + i + 8), b1);
    }
    float ta = horizontalSum (_mm256_add_ps (a0, a1));
    float tb = horizontalSum (_mm256_add_ps (b0, b1));
    // The tail, at most 15 samples, continues on the reduced sums.
    for (; i < count; ++i)
    {
        ta += kernel[i] * left[i];
        tb += kernel[i] * right[i];
    }
    a = ta;
    b = tb;
}

// Each bin is read, updated and written back at the same index, eight bins per pass.
__attribute__ ((target ("avx2,fma"))) void complexMultiplyAddAvx (const float* xRe, const float* xIm,
                                                                  const float* hRe, const float* hIm,
                                                                  float* accRe, float* accIm,
                                                                  int count) noexcept
{
    int k = 0;
    for (; k + 8 <= count; k += 8)
    {
        const __m256 xr = _mm256_loadu_ps (xRe + k), xi = _mm256_loadu_ps (xIm + k);
        const __m256 hr = _mm256_loadu_ps (hRe + k), hi = _mm256_loadu_ps (hIm + k);
        __m256 r = _mm256_fmadd_ps (xr, hr, _mm256_loadu_ps (accRe + k));
        __m256 m = _mm256_fmadd_ps (xr, hi, _mm256_loadu_ps (accIm + k));
        // fnmadd subtracts the product, giving the minus sign of the real part: r - xi * hi.
        r = _mm256_fnmadd_ps (xi, hi, r);
        m = _mm256_fmadd_ps (xi, hr, m);
        _mm256_storeu_ps (accRe + k, r);
        _mm256_storeu_ps (accIm + k, m);
    }
    // Handles the last count % 8 bins, or the whole run when count is below 8.
    complexMultiplyAddPlain (xRe + k, xIm + k, hRe + k, hIm + k, accRe + k, accIm + k, count - k);
}

// Decided once while the program loads, so the audio thread never meets a guarded static.
const bool avx2Fma = []
{
    // Fills in the processor data that the next line reads, so this initialiser does not rely on
    // other start-up code having run first.
    __builtin_cpu_init();
    // Both are required because the vector routines are compiled for the two together. Until this
    // has run the flag is zero-initialised, so a call from an earlier static initialiser takes the
    // plain path.
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}();

template <int K>
__attribute__ ((target ("avx2,fma"))) void dotManyAvx (const float* const* kernels, const float* left,
                                                       const float* right, int count, float* outLeft,
                                                       float* outRight) noexcept
{
    // K is a compile-time constant, so the inner loops can be unrolled and the sums kept in
    // registers. With K = 4 that is eight sums plus two inputs and one kernel vector, which fits
    // the 16 vector registers of x86-64.
    __m256 accLeft[K], accRight[K];
    for (int k = 0; k < K; ++k)
        accLeft[k] = accRight[k] = _mm256_setzero_ps();
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        // The inputs are loaded once and shared by the K kernels.
        const __m256 l = _mm256_loadu_ps (left + i), r = _mm256_loadu_ps (right + i);
        for (int k = 0; k < K; ++k)
        {
            const __m256 h = _mm256_loadu_ps (kernels[k] + i);
            accLeft[k] = _mm256_fmadd_ps (h, l, accLeft[k]);
            accRight[k] = _mm256_fmadd_ps (h, r, accRight[k]);
        }
    }
    for (int k = 0; k < K; ++k)
    {
        float a = horizontalSum (accLeft[k]), b = horizontalSum (accRight[k]);
        // i still marks where the vectors stopped, so each kernel covers the same tail: with a
        // count of 20, samples 16 to 19.
        for (int j = i; j < count; ++j)
        {
            a += kernels[k][j] * left[j];
            b += kernels[k][j] * right[j];
        }
        outLeft[k] = a;
        outRight[k] = b;
    }
}

// Eight consecutive outputs per pass: each tap is broadcast and meets the eight input samples
// it touches. Two taps per step keep twice as many sums in flight for K <= 2.
template <int K>
__attribute__ ((target ("avx2,fma"))) void
firBlockAvx (const float* const* kernels, const float* left, const float* right, int taps, int count,
             float* const* outLeft, float* const* outRight) noexcept
{
    // Gives 4, 8, 6 and 8 running sums for K = 1, 2, 3 and 4.
    constexpr int U = K <= 2 ? 2 : 1;
    // Writes only whole groups of eight outputs; the last count % 8 are left to the caller. The
    // furthest sample read is count + taps - 2, no further than the plain loop goes.
    for (int m = 0; m + 8 <= count; m += 8)
    {
        __m256 accLeft[U][K], accRight[U][K];
        for (int u = 0; u < U; ++u)
            for (int k = 0; k < K; ++k)
                accLeft[u][k] = accRight[u][k] = _mm256_setzero_ps();
        const float* l = left + m;
        const float* r = right + m;
        int i = 0;
        for (; i + U <= taps; i += U)
            for (int u = 0; u < U; ++u)
            {
                const __m256 xl = _mm256_loadu_ps (l + i + u), xr = _mm256_loadu_ps (r + i + u);
                for (int k = 0; k < K; ++k)
                {
                    // Lane j collects kernel[i] * input[m + j + i], so one accumulator holds
                    // outputs m to m + 7 and needs no horizontal sum.
                    const __m256 h = _mm256_broadcast_ss (kernels[k] + i + u);
                    accLeft[u][k] = _mm256_fmadd_ps (h, xl, accLeft[u][k]);
                    accRight[u][k] = _mm256_fmadd_ps (h, xr, accRight[u][k]);
                }
            }
        // Picks up the last tap when U is 2 and taps is odd. With U = 1 nothing is left here.
        for (; i < taps; ++i)
        {
            const __m256 xl = _mm256_loadu_ps (l + i), xr = _mm256_loadu_ps (r + i);
            for (int k = 0; k < K; ++k)
            {
                const __m256 h = _mm256_broadcast_ss (kernels[k] + i);
                accLeft[0][k] = _mm256_fmadd_ps (h, xl, accLeft[0][k]);
                accRight[0][k] = _mm256_fmadd_ps (h, xr, accRight[0][k]);
            }
        }
        for (int k = 0; k < K; ++k)
        {
            __m256 sl = accLeft[0][k], sr = accRight[0][k];
            // Merges the separate tap sums; for U = 1 the loop body never runs.
            for (int u = 1; u < U; ++u)
            {
                sl = _mm256_add_ps (sl, accLeft[u][k]);
                sr = _mm256_add_ps (sr, accRight[u][k]);
            }
            _mm256_storeu_ps (outLeft[k] + m, sl);
            _mm256_storeu_ps (outRight[k] + m, sr);
        }
    }
}

// Sixteen consecutive outputs per pass for one or two kernels: each broadcast tap meets two
// vectors of input per channel, which halves the kernel reads again.
template <int K>
__attribute__ ((target ("avx2,fma"))) int
firBlockWideAvx (const float* const* kernels, const float* left, const float* right, int taps, int count,
                 float* const* outLeft, float* const* outRight) noexcept
{
    int m = 0;
    for (; m + 16 <= count; m += 16)
    {
        __m256 accLeft[K][2], accRight[K][2];
        for (int k = 0; k < K; ++k)
            accLeft[k][0] = accLeft[k][1] = accRight[k][0] = accRight[k][1] = _mm256_setzero_ps();
        const float* l = left + m;
        const float* r = right + m;
        for (int i = 0; i < taps; ++i)
        {
            // The second vector starts eight samples later and feeds outputs m + 8 to m + 15.
            const __m256 l0 = _mm256_loadu_ps (l + i), l1 = _mm256_loadu_ps (l + i + 8);
            const __m256 r0 = _mm256_loadu_ps (r + i), r1 = _mm256_loadu_ps (r + i + 8);
            for (int k = 0; k < K; ++k)
            {
                const __m256 h = _mm256_broadcast_ss (kernels[k] + i);
                accLeft[k][0] = _mm256_fmadd_ps (h, l0, accLeft[k][0]);
                accLeft[k][1] = _mm256_fmadd_ps (h, l1, accLeft[k][1]);
                accRight[k][0] = _mm256_fmadd_ps (h, r0, accRight[k][0]);
                accRight[k][1] = _mm256_fmadd_ps (h, r1, accRight[k][1]);
            }
        }
        for (int k = 0; k < K; ++k)
        {
            _mm256_storeu_ps (outLeft[k] + m, accLeft[k][0]);
            _mm256_storeu_ps (outLeft[k] + m + 8, accLeft[k][1]);
            _mm256_storeu_ps (outRight[k] + m, accRight[k][0]);
            _mm256_storeu_ps (outRight[k] + m + 8, accRight[k][1]);
        }
    }
    // The number of outputs written, a multiple of 16, tells the caller where to resume: a count
    // of 45 returns 32.
    return m;
}

__attribute__ ((target ("avx2,fma"))) void complexMultiplyAddRunAvx (const float* xRe, const float* xIm,
                                                                     std::ptrdiff_t xStep, const float* hRe,
                                                                     const float* hIm, int parts, int bins,
                                                                     float* accRe, float* accIm) noexcept
{
    int k = 0;
    // Sixteen bins at a time stay in registers across all partitions.
    for (; k + 16 <= bins; k += 16)
    {
        // The accumulators are loaded and stored once per group of bins, not once per partition.
        // With no partitions they go back unchanged.
        __m256 r0 = _mm256_loadu_ps (accRe + k), r1 = _mm256_loadu_ps (accRe + k + 8);
        __m256 i0 = _mm256_loadu_ps (accIm + k), i1 = _mm256_loadu_ps (accIm + k + 8);
        const float* xr = xRe + k;
        const float* xi = xIm + k;
        const float* hr = hRe + k;
        const float* hi = hIm + k;
        // The input spectra advance by xStep, which may walk backwards, while the kernel spectra
        // lie back to back, bins apart.
        for (int p = 0; p < parts; ++p, xr += xStep, xi += xStep, hr += bins, hi += bins)
        {
            const __m256 a0 = _mm256_loadu_ps (xr), a1 = _mm256_loadu_ps (xr + 8);
            const __m256 b0 = _mm256_loadu_ps (xi), b1 = _mm256_loadu_ps (xi + 8);
            const __m256 c0 = _mm256_loadu_ps (hr), c1 = _mm256_loadu_ps (hr + 8);
            const __m256 d0 = _mm256_loadu_ps (hi), d1 = _mm256_loadu_ps (hi + 8);
            // The inner call adds a * c and the outer one subtracts b * d, the real part of the
            // product.
            r0 = _mm256_fnmadd_ps (b0, d0, _mm256_fmadd_ps (a0, c0, r0));
            r1 = _mm256_fnmadd_ps (b1, d1, _mm256_fmadd_ps (a1, c1, r1));
            i0 = _mm256_fmadd_ps (b0, c0, _mm256_fmadd_ps (a0, d0, i0));
            i1 = _mm256_fmadd_ps (b1, c1, _mm256_fmadd_ps (a1, d1, i1));
        }
        _mm256_storeu_ps (accRe + k, r0);
        _mm256_storeu_ps (accRe + k + 8, r1);
        _mm256_storeu_ps (accIm + k, i0);
        _mm256_storeu_ps (accIm + k + 8, i1);
    }
    // The last bins % 16 bins go partition by partition: with 129 bins, one bin each. The cast
    // makes p * bins a pointer-sized product, so a long kernel cannot overflow int.
    for (int p = 0; p < parts; ++p)
        complexMultiplyAddPlain (xRe + p * xStep + k, xIm + p * xStep + k,
                                 hRe + (std::ptrdiff_t) p * bins + k, hIm + (std::ptrdiff_t) p * bins + k,
                                 accRe + k, accIm + k, bins - k);
}

bool hasAvx2Fma() noexcept
{
    return avx2Fma;
}
#endif
} // namespace

void dotPair (const float* kernel, const float* left, const float* right, int count, float& a,
              float& b) noexcept
{
#if SV_HAVE_X86_DISPATCH
    if (hasAvx2Fma())
        return dotPairAvx (kernel, left, right, count, a, b);
#endif
    dotPairPlain (kernel, left, right, count, a, b);
}

void dotMany (const float* const* kernels, int numKernels, const float* left, const float* right, int count,
              float* outLeft, float* outRight) noexcept
{
#if SV_HAVE_X86_DISPATCH
    if (hasAvx2Fma())
    {
        // Turns the run-time count into a template argument. Other counts leave the switch and
        // reach the plain loop below.
        switch (numKernels)
        {
            case 1:
                return dotManyAvx<1> (kernels, left, right, count, outLeft, outRight);
            case 2:
                return dotManyAvx<2> (kernels, left, right, count, outLeft, outRight);
            case 3:
                return dotManyAvx<3> (kernels, left, right, count, outLeft, outRight);
            case 4:
                return dotManyAvx<4> (kernels, left, right, count, outLeft, outRight);
            default:
                break;
        }
    }
#endif
    dotManyPlain (kernels, numKernels, left, right, count, outLeft, outRight);
}

void firBlock (const float* const* kernels, int numKernels, const float* left, const float* right, int taps,
               int count, float* const* outLeft, float* const* outRight) noexcept
{
    // Counts the outputs already written. The final plain call starts here, so it computes the
    // whole block when no vector path ran and nothing when one did.
    int done = 0;
#if SV_HAVE_X86_DISPATCH
    if (hasAvx2Fma())
    {
        switch (numKernels)
        {
            case 1:
            case 2:
            {
                // With a count of 45, the wide pass writes 32 outputs, the eight-wide pass 8 more,
                // and the loop further down the last 5.
                const int wide =
                    numKernels == 1
                        ? firBlockWideAvx<1> (kernels, left, right, taps, count, outLeft, outRight)
                        : firBlockWideAvx<2> (kernels, left, right, taps, count, outLeft, outRight);
                // outLeft[1] is read only when there are two kernels, so a caller with one kernel
                // may pass a single-entry array. The null entry is never used, as the K = 1
                // version touches index 0 only.
                float* restLeft[2] = { outLeft[0] + wide, numKernels > 1 ? outLeft[1] + wide : nullptr };
                float* restRight[2] = { outRight[0] + wide, numKernels > 1 ? outRight[1] + wide : nullptr };
                if (numKernels == 1)
                    firBlockAvx<1> (kernels, left + wide, right + wide, taps, count - wide, restLeft,
                                    restRight);
                else
                    firBlockAvx<2> (kernels, left + wide, right + wide, taps, count - wide, restLeft,
                                    restRight);
                break;
            }
            case 3:
                firBlockAvx<3> (kernels, left, right, taps, count, outLeft, outRight);
                break;
            case 4:
                firBlockAvx<4> (kernels, left, right, taps, count, outLeft, outRight);
                break;
            default:
                break;
        }
        if (numKernels >= 1 && numKernels <= 4)
        {
            // Holds for the two-stage route as well: wide is a multiple of 16, so count - wide
            // leaves the same remainder by 8 as count.
            done = count - count % 8;
            for (; done < count; ++done)
            {
                // dotMany writes one value per kernel side by side, while the outputs are separate
                // arrays, so the values are copied across. Four entries suffice because of the
                // check above.
                float a[4], b[4];
                dotMany (kernels, numKernels, left + done, right + done, taps, a, b);
                for (int k = 0; k < numKernels; ++k)
                {
                    outLeft[k][done] = a[k];
                    outRight[k][done] = b[k];
                }
            }
        }
    }
#endif
    firBlockPlain (kernels, numKernels, left, right, taps, done, count, outLeft, outRight);
}

// xRe and xIm point at the spectrum for partition 0, not at the lowest address. With xStep = -512,
// partitions 0, 1 and 2 are read at offsets 0, -512 and -1024, which must all lie inside the
// buffer.
void complexMultiplyAddRun (const float* xRe, const float* xIm, std::ptrdiff_t xStep, const float* hRe,
                            const float* hIm, int parts, int bins, float* accRe, float* accIm) noexcept
{
#if SV_HAVE_X86_DISPATCH
    if (hasAvx2Fma())
        return complexMultiplyAddRunAvx (xRe, xIm, xStep, hRe, hIm, parts, bins, accRe, accIm);
#endif
    for (int p = 0; p < parts; ++p)
        complexMultiplyAddPlain (xRe + p * xStep, xIm + p * xStep, hRe + (std::ptrdiff_t) p * bins,
                                 hIm + (std::ptrdiff_t) p * bins, accRe, accIm, bins);
}

// The single-partition case. The accumulators are added to, never cleared, here as well.
void complexMultiplyAdd (const float* xRe, const float* xIm, const float* hRe, const float* hIm, float* accRe,
                         float* accIm, int count) noexcept
{
#if SV_HAVE_X86_DISPATCH
    if (hasAvx2Fma())
        return complexMultiplyAddAvx (xRe, xIm, hRe, hIm, accRe, accIm, count);
#endif
    complexMultiplyAddPlain (xRe, xIm, hRe, hIm, accRe, accIm, count);
}

} // namespace fpAudio::vectorKernels
