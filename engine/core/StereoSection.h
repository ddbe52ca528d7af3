#pragma once

#include "engine/core/Biquad.h"

#include <algorithm>

namespace fpAudio
{

// A left and a right second-order section run as one packed pair of doubles: the same
// transposed direct form II as Biquad::process, lane by lane, in half the instructions. The
// engine's long cascades (the 40 correction bands, the user EQs) are rows of these.
struct StereoSection
{
#if defined(__GNUC__) || defined(__clang__)
    using Pair = double __attribute__ ((vector_size (16)));
#else
#error "StereoSection needs the compiler's vector extension"
#endif

    Pair b0{ 1.0, 1.0 }, b1{}, b2{}, a1{}, a2{}, z1{}, z2{};

    // Takes the coefficients of a designed section for one channel (0 left, 1 right); the
    // state is kept, so a running pair can be re-designed without a click.
    void setCoefficients (int channel, const Biquad& design) noexcept
    {
        b0[channel] = design.b0;
        b1[channel] = design.b1;
        b2[channel] = design.b2;
        a1[channel] = design.a1;
        a2[channel] = design.a2;
    }

    // Both channels to pass-through, state cleared.
    void clear() noexcept
    {
        *this = StereoSection{};
    }
    void reset() noexcept
    {
        z1 = z2 = Pair{};
    }
    bool isClear() const noexcept
    {
        return z1[0] == 0.0 && z1[1] == 0.0 && z2[0] == 0.0 && z2[1] == 0.0;
    }

    inline Pair process (Pair x) noexcept
    {
        const Pair y = b0 * x + z1;
        z1 = b1 * x + (-a1 * y + z2);
        z2 = b2 * x + -a2 * y;
        return y;
    }
};

// Runs `len` samples (in place) through a cascade of `count` sections, every sample through
// every section in order. The sections work on a diagonal wavefront, section k on sample t - k at
// step t, so that the sections of one step are independent and overlap instead of each waiting
// for the one before it; each section still sees its samples in order, so the result is that of
// the plain sample-by-sample cascade.
inline void runCascade (StereoSection* const* sections, int count, StereoSection::Pair* x, int len) noexcept
{
    constexpr int maxSections = 64;
    if (count <= 0 || len <= 0)
        return;
    if (count > maxSections)
    {
        runCascade (sections, maxSections, x, len);
        runCascade (sections + maxSections, count - maxSections, x, len);
        return;
    }
    StereoSection::Pair carry[maxSections];
    const int last = count - 1;
    for (int t = 0; t < len + last; ++t)
    {
        const int high = std::min (last, t);
        const int low = std::max (0, t - (len - 1));
        for (int k = high; k >= low; --k)
            carry[k] = sections[k]->process (k == 0 ? x[t] : carry[k - 1]);
        if (t >= last)
            x[t - last] = carry[last];
    }
}

} // namespace fpAudio
