/*
 * Turns the difference between a target and a current spectrum into gains for a bank of peak
 * filters. fitCorrection forms the difference and a reliability weight per band and hands both to
 * one of two fitters. Each fitter removes a level offset, smooths and bounds the difference into a
 * desired curve, solves a ridge least-squares problem by sweeping over the gains, and then scales
 * those gains against the summed response of the actual filters. No state is kept between calls.
 */
#include "engine/analysis/CorrectionFit.h"

#include "engine/core/Biquad.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fpAudio
{
namespace
{
constexpr int limitPoints = 512; // frequencies where the summed limit is checked
constexpr int limitRounds = 4;
// Floor under log10: a magnitude of zero becomes 20 * log10 (1e-12) = -240 dB instead of minus
// infinity, so sums of responses stay finite.
constexpr double minimumMagnitude = 1.0e-12;

using Sections = std::array<Biquad, numEqBands>;
using DesignMatrix = std::array<std::array<double, numEqBands>, numBands>;
using Square = std::array<std::array<double, numEqBands>, numEqBands>;

double sectionDb (const Biquad& s, double frequency, double sampleRate) noexcept
{
    return 20.0 * std::log10 (std::max (s.magnitude (frequency, sampleRate), minimumMagnitude));
}

Sections correctionSections (const CorrectionGains& gains, double sampleRate) noexcept
{
    Sections sections;
    for (int b = 0; b < numEqBands; ++b)
        sections[static_cast<size_t> (b)].peak (sampleRate, eqFrequency (b), correctionQ,
                                                gains[static_cast<size_t> (b)]);
    return sections;
}

float summedDb (const Sections& sections, float frequency, double sampleRate) noexcept
{
    double sum = 0.0;
    for (const auto& s : sections)
        sum += sectionDb (s, frequency, sampleRate);
    return static_cast<float> (sum);
}

float limitFrequency (int n) noexcept
{
    // Logarithmic spacing: n = 0 gives 60 Hz, n = 511 gives 60 * 200 = 12000 Hz, and neighbours
    // differ by a constant ratio of about 1.0104.
    return 60.0f * std::pow (200.0f, static_cast<float> (n) / static_cast<float> (limitPoints - 1));
}

// A[i][b]: the dB response at analysis band i of a +1 dB correction section at band b.
DesignMatrix designMatrix (double sampleRate)
{
    // The fit treats the dB response as proportional to the gain, so a gain of 3 dB is modelled as
    // three times this column. Peak filters only approximate that, so both fitters check the
    // actual sections before they return.
    DesignMatrix a{};
    for (int b = 0; b < numEqBands; ++b)
    {
        Biquad unit;
        unit.peak (sampleRate, eqFrequency (b), correctionQ, 1.0);
        for (int i = 0; i < numBands; ++i)
            a[static_cast<size_t> (i)][static_cast<size_t> (b)] =
                sectionDb (unit, bandFrequency (i), sampleRate);
    }
    return a;
}

// A^T A and A^T y: the normal equations that both styles solve band by band.
void normalEquations (const DesignMatrix& a, const std::array<double, numBands>& y, Square& gram,
                      std::array<double, numEqBands>& rhs)
{
    for (int b = 0; b < numEqBands; ++b)
    {
        for (int c = 0; c < numEqBands; ++c)
        {
            double sum = 0.0;
            for (int i = 0; i < numBands; ++i)
                sum += a[static_cast<size_t> (i)][static_cast<size_t> (b)]
                       * a[static_cast<size_t> (i)][static_cast<size_t> (c)];
            gram[static_cast<size_t> (b)][static_cast<size_t> (c)] = sum;
        }
        double sum = 0.0;
        for (int i = 0; i < numBands; ++i)
            sum += a[static_cast<size_t> (i)][static_cast<size_t> (b)] * y[static_cast<size_t> (i)];
        rhs[static_cast<size_t> (b)] = sum;
    }
}

// rhs_b minus the coupling of band b to every other band's current gain.
template <typename Gains>
double othersRemoved (const Square& gram, const std::array<double, numEqBands>& rhs, const Gains& x,
                      int b) noexcept
{
    // x is read live, so bands already updated in the current sweep count with their new gains
    // (Gauss-Seidel). Its type is a parameter because the full fit iterates on doubles and the
    // gentle fit on floats.
    double sum = rhs[static_cast<size_t> (b)];
    for (int c = 0; c < numEqBands; ++c)
        if (c != b)
            sum -= gram[static_cast<size_t> (b)][static_cast<size_t> (c)] * x[static_cast<size_t> (c)];
    return sum;
}

void scale (CorrectionGains& gains, double factor) noexcept
{
    for (auto& g : gains)
        g = static_cast<float> (g * factor);
}

CorrectionGains fitFull (const std::array<double, numBands>& d, const std::array<float, numBands>& w,
                         double sampleRate)
{
    CorrectionGains gains{};
    double weightSum = 0.0, weighted = 0.0;
    for (int i = 0; i < numBands; ++i)
    {
        weightSum += w[static_cast<size_t> (i)];
        weighted += w[static_cast<size_t> (i)] * d[static_cast<size_t> (i)];
    }
    if (weightSum < 1.0e-6)
        return gains;
    const double mu = weighted / weightSum;

    // Desired curve: the offset-free difference smoothed by a narrow Gaussian over the bands,
    // limited to +-15 dB and faded out where the spectra are unreliable.
    std::array<double, numBands> y{};
    for (int j = 0; j < numBands; ++j)
    {
        double num = 0.0, den = 0.0;
        for (int k = std::max (0, j - 3); k <= std::min (numBands - 1, j + 3); ++k)
        {
            // Sigma is 0.8 bands: a direct neighbour counts about 0.46, one three bands away less
            // than 0.001.
            const double g = std::exp (-0.5 * std::pow ((k - j) / 0.8, 2.0));
            num += w[static_cast<size_t> (k)] * g * (d[static_cast<size_t> (k)] - mu);
            den += w[static_cast<size_t> (k)] * g;
        }
        const double s = den > 0.0 ? num / den : 0.0;
        // The weight multiplies the desired value, not the band's row in the equations. An
        // unreliable band is therefore pulled toward 0 dB rather than left for the solver to fill
        // freely.
        y[static_cast<size_t> (j)] = std::clamp (s, -15.0, 15.0) * w[static_cast<size_t> (j)];
    }

    Square m{};
    std::array<double, numEqBands> r{};
    normalEquations (designMatrix (sampleRate), y, m, r);
    // Ridge term: it penalises large gains and keeps each diagonal entry positive, so the sweep
    // below never divides by zero.
    for (int b = 0; b < numEqBands; ++b)
        m[static_cast<size_t> (b)][static_cast<size_t> (b)] += 0.05;

    // Each step solves one band's equation exactly with the others held. The sweeps approach the
    // joint solution because the matrix is symmetric and positive definite. The 30 dB clamp comes
    // afterwards, so bands do not react to a neighbour's clipping here.
    std::array<double, numEqBands> x{};
    for (int sweep = 0; sweep < 400; ++sweep)
        for (int b = 0; b < numEqBands; ++b)
            x[static_cast<size_t> (b)] =
                othersRemoved (m, r, x, b) / m[static_cast<size_t> (b)][static_cast<size_t> (b)];
    for (int b = 0; b < numEqBands; ++b)
        gains[static_cast<size_t> (b)] =
            static_cast<float> (std::clamp (x[static_cast<size_t> (b)], -30.0, 30.0));

    // Summed limit: scale the whole curve until its largest magnitude is within 15 dB.
    for (int round = 0; round < limitRounds; ++round)
    {
        // Rebuilt every round, since scaled gains make different filters whose response need not
        // shrink in exact proportion. A peak of 20 dB gives the factor 0.99 * 15 / 20 = 0.7425,
        // aiming at 14.85 dB.
        const auto sections = correctionSections (gains, sampleRate);
        float peak = 0.0f;
        for (int n = 0; n < limitPoints; ++n)
            peak = std::max (peak, std::abs (summedDb (sections, limitFrequency (n), sampleRate)));
        if (peak <= 15.01)
            break;
        scale (gains, 0.99 * 15.0 / peak);
    }
    return gains;
}

CorrectionGains fitGentle (const std::array<double, numBands>& d, const std::array<float, numBands>& w,
                           double sampleRate)
{
    CorrectionGains gains{};

    // Offset: the median difference over the reliable bands of the middle of the range.
    std::vector<double> middle;
    for (int i = 0; i < numBands; ++i)
    {
        const float f = bandFrequency (i);
        // In the gentle style a weight above 0.75 means less than 30 dB below the peak of both
        // spectra: (-30 + 45) / 20 = 0.75.
        if (f >= 180.0f && f <= 4000.0f && w[static_cast<size_t> (i)] > 0.75f)
            middle.push_back (d[static_cast<size_t> (i)]);
    }
    if (middle.empty())
        return gains;
    std::sort (middle.begin(), middle.end());
    // For an even count this is the upper of the two middle values. A few outlying bands move it
    // far less than they would the mean used by fitFull.
    const double offset = middle[middle.size() / 2];

    // Desired curve: triangular smoothing over nine bands, bounded per frequency, tapered to
    // nothing at 60 Hz and above 12 kHz.
    std::array<double, numBands> y{};
    for (int k = 0; k < numBands; ++k)
    {
        double num = 0.0, den = 0.0;
        for (int i = std::max (0, k - 4); i <= std::min (numBands - 1, k + 4); ++i)
        {
            const double t = 5 - std::abs (i - k);
            num += w[static_cast<size_t> (i)] * t * (d[static_cast<size_t> (i)] - offset);
            den += w[static_cast<size_t> (i)] * t;
        }
        const double fk = den > 0.0 ? num / den : 0.0;
        const float f = bandFrequency (k);
        const auto limits = gentleLimits (f);
        // u rises from 0 at 60 Hz to 1 at 120 Hz, and v falls from 1 at 8000 Hz to 0 at 12000 Hz,
        // so the desired value is halved at 90 Hz and at 10 kHz.
        const double u = std::clamp ((f - 60.0) / 60.0, 0.0, 1.0);
        const double v = std::clamp ((12000.0 - f) / 4000.0, 0.0, 1.0);
        y[static_cast<size_t> (k)] =
            u * v * w[static_cast<size_t> (k)] * std::clamp<double> (fk, limits.cut, limits.boost);
    }

    // Bounded coordinate descent with ridge 0.6; each band's new gain is kept as a float.
    Square gram{};
    std::array<double, numEqBands> rhs{};
    normalEquations (designMatrix (sampleRate), y, gram, rhs);
    for (int sweep = 0; sweep < 80; ++sweep)
        for (int b = 0; b < numEqBands; ++b)
        {
            // Clamping inside the sweep lets neighbouring bands take up what a limited band cannot
            // deliver.
            const auto limits = gentleLimits (eqFrequency (b));
            const double x = othersRemoved (gram, rhs, gains, b)
                             / (0.6 + gram[static_cast<size_t> (b)][static_cast<size_t> (b)]);
            gains[static_cast<size_t> (b)] =
                static_cast<float> (std::clamp<double> (x, limits.cut, limits.boost));
        }

    // Summed limit: scale the curve until the response stays inside the bounds everywhere.
    for (int round = 0; round < limitRounds; ++round)
    {
        const auto sections = correctionSections (gains, sampleRate);
        double s = 1.0;
        for (int n = 0; n < limitPoints; ++n)
        {
            const float f = limitFrequency (n);
            const float r = summedDb (sections, f, sampleRate);
            if (std::abs (r) > 0.001f)
            {
                const auto limits = gentleLimits (f);
                // cut is negative, so its sign is turned to compare magnitudes. At 1000 Hz a
                // response of +5 dB against a boost of 3.5 gives 0.7. The smallest ratio over the
                // grid then scales every gain alike.
                const double allowed = r > 0.0f ? limits.boost : -limits.cut;
                s = std::min (s, allowed / std::abs (r));
            }
        }
        if (s >= 0.999)
            break;
        scale (gains, 0.99 * s);
    }
    return gains;
}
} // namespace

GentleLimits gentleLimits (float frequency) noexcept
{
    // The comparisons are strict, so a boundary belongs to the range above it: exactly 100 Hz gets
    // { -3.5, 2.5 }.
    if (frequency < 100.0f)
        return { -3.0f, 1.5f };
    if (frequency < 500.0f)
        return { -3.5f, 2.5f };
    if (frequency < 1500.0f)
        return { -3.5f, 3.5f };
    if (frequency < 5000.0f)
        return { -2.5f, 3.5f };
    return { -2.5f, 2.5f };
}

CorrectionGains fitCorrection (const Spectrum& target, const Spectrum& current, double sampleRate,
                               MatchStyle style)
{
    // Written as a negated test so that NaN, which fails the comparison, is refused too.
    if (!(sampleRate > 0.0 && std::isfinite (sampleRate)))
        return {};

    const float maxT = *std::max_element (target.begin(), target.end());
    const float maxC = *std::max_element (current.begin(), current.end());
    std::array<double, numBands> d{};
    std::array<float, numBands> w{};
    const bool full = style == MatchStyle::full;
    for (int i = 0; i < numBands; ++i)
    {
        const auto t = target[static_cast<size_t> (i)], c = current[static_cast<size_t> (i)];
        d[static_cast<size_t> (i)] = static_cast<double> (t) - static_cast<double> (c);
        // Reliability: full weight near both peaks, fading out further below either of them.
        const float m = std::min (t - maxT, c - maxC);
        // Full keeps weight 1 down to 40 dB below the peak and reaches 0 at 50 dB; gentle keeps 1
        // down to 25 dB and reaches 0 at 45 dB. A band 35 dB down counts fully in one and half in
        // the other.
        w[static_cast<size_t> (i)] = full ? std::clamp ((m + 50.0f) / 10.0f, 0.0f, 1.0f)
                                          : std::clamp ((m + 45.0f) / 20.0f, 0.0f, 1.0f);
    }

    auto gains = full ? fitFull (d, w, sampleRate) : fitGentle (d, w, sampleRate);
    // Spectra with non-finite values (never produced by the analysis or the reader) must not
    // reach the correction filters.
    for (float g : gains)
        if (!std::isfinite (g))
            return {};
    return gains;
}

float responseDb (const CorrectionGains& gains, float frequency, double sampleRate)
{
    // Designs the whole bank again on each call, which adds up when many frequencies are asked
    // for.
    return summedDb (correctionSections (gains, sampleRate), frequency, sampleRate);
}

} // namespace fpAudio
