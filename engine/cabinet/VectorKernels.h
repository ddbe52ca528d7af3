#pragma once

#include <cstddef>

namespace fpAudio
{

// The inner loops of the cabinet stage. Each has a plain form and, picked once at start-up on
// processors that have them, an AVX2/FMA form; both are allocation- and lock-free.
namespace vectorKernels
{
// a = sum kernel[i] * left[i], b = sum kernel[i] * right[i], for i < count.
void dotPair (const float* kernel, const float* left, const float* right, int count, float& a,
              float& b) noexcept;

// For each of `numKernels` kernels (1 to 4): outLeft[k] = sum kernels[k][i] * left[i] and
// outRight[k] = sum kernels[k][i] * right[i], for i < count, in one pass over the inputs.
void dotMany (const float* const* kernels, int numKernels, const float* left, const float* right, int count,
              float* outLeft, float* outRight) noexcept;

// A block of FIR outputs for 1 to 4 kernels over two channels: for m < count,
// outLeft[k][m] = sum_i kernels[k][i] * left[m + i] and outRight[k][m] likewise from right,
// for i < taps. Eight outputs share each pass over the kernels, so the kernels are read once
// per eight samples rather than once per sample.
void firBlock (const float* const* kernels, int numKernels, const float* left, const float* right, int taps,
               int count, float* const* outLeft, float* const* outRight) noexcept;

// accRe/accIm += sum over p < parts of X_p * H_p, element-wise over `bins` bins, where X_p
// starts at xRe/xIm + p * xStep (xStep may be negative) and H_p at hRe/hIm + p * bins.
void complexMultiplyAddRun (const float* xRe, const float* xIm, std::ptrdiff_t xStep, const float* hRe,
                            const float* hIm, int parts, int bins, float* accRe, float* accIm) noexcept;

// accRe/accIm += (xRe + i xIm) * (hRe + i hIm), element-wise over count bins.
void complexMultiplyAdd (const float* xRe, const float* xIm, const float* hRe, const float* hIm, float* accRe,
                         float* accIm, int count) noexcept;
} // namespace vectorKernels

} // namespace fpAudio
