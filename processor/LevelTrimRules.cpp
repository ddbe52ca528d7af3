/*
 * Picks a tone's trim in dB from the calibration table and, when they are valid, the measurements
 * in the inputs. uncompensatedToneLevelTrimDb takes one of three routes, for DI-fit tones, boosted
 * tones and the rest; toneLevelTrimDb then adds the doubler and listening-lift corrections. Both
 * give 0 when the rules do not apply, and neither keeps state.
 */
#include "processor/LevelTrimRules.h"

#include <algorithm>
#include <cmath>

namespace toneLibrary
{
namespace
{
bool listed (const ToneRecord& r) noexcept
{
    return r.listing == 0 || r.listing == 3;
}

// Whether the rules apply at all: song mode and a listed tone.
bool applies (const LevelTrimInputs& in) noexcept
{
    return !in.ampMode && in.tone >= 0 && in.tone < catalogueSize && listed (toneRecord (in.tone));
}
} // namespace

float uncompensatedToneLevelTrimDb (const LevelTable& table, const LevelTrimInputs& in) noexcept
{
    if (!applies (in))
        return 0.0f;
    const auto& r = table.tones[(size_t) in.tone];
    const auto& record = toneRecord (in.tone);
    const bool m = in.matched && in.levelTrimValid;
    const float a = std::clamp (in.amount, 0.0f, 1.0f);
    const float mr = in.measuredRawTrimDb, mm = in.measuredMatchedTrimDb;
    const float hr = in.rawHeadroomDb, hm = in.matchedHeadroomDb;

    if (r.diFit)
    {
        float u = r.rawTrimDb;
        if (m)
        {
            // x is the level the match added or the headroom it used up, whichever is larger. With
            // mr 9, mm 5, hr 12 and hm 7 it is max(4, 5) = 5; raw 10, matched 4 and amount 0.5
            // then give 10 - 3 - 2.5 = 4.5.
            const float x = mr - mm > 0.0f ? std::max (mr - mm, hr - hm) : std::max (hr - hm, 0.0f);
            u = r.rawTrimDb + a * (r.matchedTrimDb - r.rawTrimDb) - a * x;
            u = std::min ({ u, hr, hm });
        }
        return std::clamp (u, -60.0f, 72.0f);
    }

    if (r.playbackBoostDb > 0.0f)
    {
        const float e = m ? std::min (hr, hm) : r.unlearnedCeilingTrimDb;
        float d = r.alwaysTrimDb;
        if (in.levelMatching)
        {
            const float g = m ? mr - mm : r.referenceEqGainDb;
            const float l = in.matched ? a : 0.0f;
            // The matched trim is corrected by how far the measured match gain differs from the
            // calibrated one. Without a match l is 0, which leaves the raw trim.
            d = r.rawTrimDb + l * (r.matchedTrimDb - (g - r.referenceEqGainDb) - r.rawTrimDb);
        }
        return std::clamp (std::min (e, d + r.playbackBoostDb), -30.0f, 18.0f);
    }

    const bool capped =
        referenceIdBeginsWith (record, "YouthfireV2_") || referenceIdBeginsWith (record, "LibraryV2_");
    if (!in.levelMatching)
        return capped && m ? std::min ({ r.alwaysTrimDb, hr, hm, 0.0f }) : r.alwaysTrimDb;

    float c = r.rawTrimDb;
    if (in.matched)
    {
        float e = r.rawTrimDb, f = r.matchedTrimDb;
        if (m)
        {
            // With a calibrated gain the table's trims stay the basis: matched -8, measured gain 5
            // and calibrated gain 3 give -10, held under hm. Otherwise the measured trims replace
            // them.
            e = r.hasReferenceEqGain ? r.rawTrimDb : mr;
            f = r.hasReferenceEqGain ? std::clamp (
                    std::min (r.matchedTrimDb - (mr - mm - r.referenceEqGainDb), hm), -30.0f, 18.0f)
                                     : mm;
        }
        c = e + a * (f - e);
        if (capped && m)
            c = std::min ({ c, hr, hm });
    }
    // A safety trim of 0 means no limit; taking the minimum regardless would hold positive trims
    // at 0.
    return r.alwaysTrimDb < 0.0f ? std::min (c, r.alwaysTrimDb) : c;
}

float toneLevelTrimDb (const LevelTable& table, const LevelTrimInputs& in) noexcept
{
    float t = uncompensatedToneLevelTrimDb (table, in);
    if (!applies (in))
        return t;
    const auto& r = table.tones[(size_t) in.tone];
    const bool m = in.matched && in.levelTrimValid;

    // The safety trim applies in full when the doubler equals companionMix and grows beyond it: -3
    // dB at mix 0.5 becomes about -5.1 at doubler 1. The mix test also prevents a division by
    // zero.
    if (in.doublerAdditive >= 0.5f && r.companionMix > 0.0f)
        t +=
            r.outputSafetyDb * std::log1p (std::clamp (in.doubler, 0.0f, 1.0f)) / std::log1p (r.companionMix);

    if (r.outputLiftDb > 0.0f)
    {
        // Room left below -1 dB: a song peak of -8, output 3 and input 2 leave 2 dB of lift. The
        // measured limit subtracts t, so the doubler term must already be in it.
        float h = -1.0f - r.songPeakAtOutputZeroDb - in.output - std::max (in.input, 0.0f);
        if (m)
            h = std::min (h, std::min (in.rawHeadroomDb, in.matchedHeadroomDb) - t - in.output);
        t += std::clamp (h, 0.0f, r.outputLiftDb);
    }
    return t;
}

} // namespace toneLibrary
