/*
 * Predicts how a stored profile would look after one of two fixed equalisers, without processing
 * audio. Both public functions pass their equaliser's frequencies and Q to one template, which
 * works on a copy of the profile. The template deduces its band count from the gain and frequency
 * arrays together, so arrays of different lengths do not compile.
 */
#include "engine/analysis/FixedEqProfile.h"

#include "engine/core/Biquad.h"
#include "engine/core/FixedEq.h"

#include <algorithm>
#include <cmath>

namespace fpAudio
{
namespace
{
template <size_t N>
Profile throughFixedEq (const Profile& profile, const std::array<float, N>& gains,
                        const std::array<double, N>& frequencies, double q, double sampleRate)
{
    const bool allFinite =
        std::all_of (gains.begin(), gains.end(), [] (float g) { return std::isfinite (g); });
    const bool allZero = std::all_of (gains.begin(), gains.end(), [] (float g) { return g == 0.0f; });
    // The negated rate test also catches NaN.
    if (!(sampleRate >= 22050.0) || !profile.valid || !allFinite || allZero)
        return profile;

    std::array<Biquad, N> sections;
    for (size_t s = 0; s < N; ++s)
        sections[s].peak (sampleRate, fixedBandFrequency (frequencies[s], sampleRate), q, gains[s]);

    // The response depends on the filters alone, so it is computed once and shared by the three
    // spectra.
    std::array<double, numBands> response{};
    for (int j = 0; j < numBands; ++j)
        for (const auto& s : sections)
            response[static_cast<size_t> (j)] +=
                20.0 * std::log10 (std::max (s.magnitude (bandFrequency (j), sampleRate), 1.0e-12));

    Profile heard = profile;
    for (auto* spectrum : { &heard.linked, &heard.left, &heard.right })
    {
        double mean = 0.0;
        for (int j = 0; j < numBands; ++j)
        {
            auto& v = (*spectrum)[static_cast<size_t> (j)];
            v = static_cast<float> (v + response[static_cast<size_t> (j)]);
            mean += v;
        }
        // Only the shape survives: if the response averages +2 dB over a zero-mean spectrum, about
        // 2 dB is taken off every band again.
        mean /= numBands;
        for (auto& v : *spectrum)
            v = static_cast<float> (v - mean);
    }
    return heard;
}
} // namespace

Profile withFixedPostEq (const Profile& profile, const std::array<float, 5>& gains, double sampleRate)
{
    return throughFixedEq (profile, gains, postEQ::frequencies, postEQ::q, sampleRate);
}

Profile withFixedGraphicEq (const Profile& profile, const std::array<float, 10>& gains, double sampleRate)
{
    return throughFixedEq (profile, gains, graphicEQ::frequencies, graphicEQ::q, sampleRate);
}

} // namespace fpAudio
