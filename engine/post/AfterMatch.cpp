// The post-amplifier stage, first half: the 40-band correction EQ and the per-sample
// modulation and delay effects (chorus, doubler, delay). The reverb and the output section
// follow in engine/post/OutputStage.cpp.
#include "engine/core/Engine.h"
#include "engine/post/PostTiming.h"

#include <cmath>

namespace fpAudio
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;
constexpr double doublerPhaseStep = 2.324778563656447; // 0.37 Hz in radians per second

// NaN and infinities become 0. Left alone, one such sample would stay in a recursive filter or the
// feedback loop and spoil the samples after it.
inline float finiteOr0 (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}
} // namespace

// afterMatchFrame uses channels 0 and 1 without checking, and reverbStage writes a whole frame
// into reverbInput, so the buffers that runStereoFrames hands over must have both channels and fit
// that length.
void Engine::afterMatch (Buffer& buffer, const Settings& settings, const CorrectionCurves& curves,
                         bool applyMatch) noexcept
{
    runStereoFrames (buffer,
                     [&] (Buffer& stereo) { afterMatchFrame (stereo, settings, curves, applyMatch); });
}

// Ramps get their targets once per block. Then each chunk goes through the correction EQ, and each
// sample through chorus, doubler and delay in that order, before the reverb and output stages take
// the whole block.
void Engine::afterMatchFrame (Buffer& buffer, const Settings& s, const CorrectionCurves& curves,
                              bool applyMatch) noexcept
{
    const int n = buffer.getNumSamples();
    float* const* ch = buffer.getArrayOfWritePointers();

    // Block set-up: delay time, level targets and the effect ramps.
    const float c = std::clamp (s.ceilingTrim, -30.0f, 0.0f);
    // outputStage multiplies by the gain of c, so taking c off here cancels it once the ramp has
    // settled: with c at -6 dB and the other two at 0, +6 dB here meets -6 dB there.
    outputGain.setTarget (dbToGain (s.output + s.toneLevelTrim - c));
    // In samples: a synced dotted eighth at 120 BPM is 0.5 s x 0.75 = 0.375 s, or 18000 samples at
    // 48 kHz.
    delayTime.setTarget (static_cast<float> (postTiming::delaySeconds (s) * rate));
    doubler.setTarget (s.mode != 0 ? s.doubler : 0.0f);
    delayFeedback.setTarget (s.delayMode == 1 ? std::min (s.delayFeedback, 0.22f) : s.delayFeedback);
    delayTone.setTarget (s.delayTone);
    delayMix.setTarget (s.delayOn ? s.delay : 0.0f);
    chorusMix.setTarget (s.chorusOn ? s.chorusMix : 0.0f);
    chorusRate.setTarget (s.chorusRate);
    chorusDepth.setTarget (s.chorusDepth);
    // The smoothing for matchChunk: a 60 ms time constant in steps of 32 samples. At 48 kHz this
    // is exp(-32 / 2880), about 0.989, so each chunk moves a gain about 1.1 % of the way to its
    // target.
    const double matchSmoothing = std::exp (-32.0 / (0.06 * rate));
    const double loopCorner = std::min (0.45 * rate, 12000.0);

    const int chorusLength = chorusRing.getNumSamples();
    const int doublerLength = doublerRing.getNumSamples();
    const int delayLength = delayRing.getNumSamples();
    const bool additive = s.doublerAdditive;
    // Additive mode rounds down to whole samples: 12 ms at 44.1 kHz is 529.2 samples and becomes
    // 529.
    const std::array<float, channels> doublerBase{
        static_cast<float> (additive ? std::floor (0.012 * rate) : 0.012 * rate),
        static_cast<float> (additive ? std::floor (0.019 * rate) : 0.019 * rate)
    };
    // The right channel's LFOs run 2.2 rad (chorus) and 1.7 rad (doubler) ahead of the left:
    // sin(phase + offset) from the phase's sine and cosine.
    const std::array<double, channels> chorusOffsetSin{ 0.0, std::sin (2.2) },
        chorusOffsetCos{ 1.0, std::cos (2.2) };
    const std::array<double, channels> doublerOffsetSin{ 0.0, std::sin (1.7) },
        doublerOffsetCos{ 1.0, std::cos (1.7) };

    const std::array<float*, channels> chorusAt{ chorusRing.getWritePointer (0),
                                                 chorusRing.getWritePointer (1) };
    const std::array<float*, channels> doublerAt{ doublerRing.getWritePointer (0),
                                                  doublerRing.getWritePointer (1) };
    const std::array<float*, channels> delayAt{ delayRing.getWritePointer (0),
                                                delayRing.getWritePointer (1) };
    const double doublerStep = doublerPhaseStep / rate;
    const double doublerStepSin = std::sin (doublerStep), doublerStepCos = std::cos (doublerStep);

    for (int start = 0; start < n; start += redesignInterval)
    {
        const int len = std::min (redesignInterval, n - start);
        // Cleaned before matchChunk, whose filter sections keep state from sample to sample.
        for (int c2 = 0; c2 < channels; ++c2)
            for (int i = start; i < start + len; ++i)
                ch[c2][i] = finiteOr0 (ch[c2][i]);

        matchChunk (ch, start, len, s, curves, applyMatch, matchSmoothing);

        // The LFOs' sines: exact at the chunk's start, then rotated by each sample's phase step
        // (recomputed exactly on every sample while the chorus rate glides).
        double doublerSin = std::sin (doublerPhase), doublerCos = std::cos (doublerPhase);
        double chorusSin = std::sin (chorusPhase), chorusCos = std::cos (chorusPhase);
        const bool chorusRateSteady = !chorusRate.isMoving();
        const double chorusStep = twoPi * chorusRate.target() / rate;
        const double chorusStepSin = std::sin (chorusStep), chorusStepCos = std::cos (chorusStep);

        for (int i = start; i < start + len; ++i)
        {
            const float dbl = doubler.next();
            const float time = delayTime.next();
            const float mix = delayMix.next();
            // The loop's low-pass has a gain of at most 1, so a feedback of at most 0.88 makes the
            // repeats die away.
            const float feedback = std::clamp (delayFeedback.next(), 0.0f, 0.88f);
            const float tone = delayTone.next();
            const float chorus = std::clamp (chorusMix.next(), 0.0f, 0.8f);
            const float cRate = chorusRate.next();
            const float depth = chorusDepth.next();
            // The corner sweeps exponentially from 900 Hz at tone 0 to loopCorner at 1: at 48 kHz
            // a tone of 0.5 gives about 3286 Hz. The memo spares pow and exp while the tone stands
            // still.
            if (tone != delayToneMemo)
            {
                const double corner = 900.0 * std::pow (loopCorner / 900.0, static_cast<double> (tone));
                delayLoopCoefficient = static_cast<float> (std::exp (-twoPi * corner / rate));
                delayToneMemo = tone;
            }
            const float a = delayLoopCoefficient;

            for (int k = 0; k < channels; ++k)
            {
                const float x = ch[k][i];

                // Chorus: a 12 ms line swept by +-5 ms x depth. A zero mix leaves x as it is.
                chorusAt[k][chorusWrite] = x;
                float y1 = x;
                if (chorus != 0.0f)
                {
                    // At full depth the read point moves between 7 and 17 ms behind the write, 336
                    // to 816 samples at 48 kHz.
                    const auto d = static_cast<float> (
                        (0.012
                         + 0.005 * depth * (chorusSin * chorusOffsetCos[k] + chorusCos * chorusOffsetSin[k]))
                        * rate);
                    const float wet = readRing (chorusAt[k], chorusLength, chorusWrite, d);
                    y1 = 0.35f * chorus * wet + (1.0f - 0.35f * chorus) * x;
                }

                // Doubler: 12 ms left, 19 ms right, fixed when additive, else wobbling by 1.8 ms.
                doublerAt[k][doublerWrite] = y1;
                float y2 = y1;
                if (dbl != 0.0f)
                {
                    const float d = additive
                                        ? doublerBase[k]
                                        : static_cast<float> (doublerBase[k]
                                                              + 0.0018 * rate
                                                                    * (doublerSin * doublerOffsetCos[k]
                                                                       + doublerCos * doublerOffsetSin[k]));
                    const float u = readRing (doublerAt[k], doublerLength, doublerWrite, d);
                    // Additive keeps y1 at full level and adds the copy on top; otherwise the two
                    // are crossfaded, half and half at a doubler of 1.
                    y2 = additive ? y1 + dbl * u : 0.5f * dbl * u + (1.0f - 0.5f * dbl) * y1;
                }

                // Delay: one read position for both channels, a one-pole low-pass in the loop.
                const float r = readRing (delayAt[k], delayLength, delayWrite, time);
                float& lp = delayLowpass[static_cast<size_t> (k)];
                lp = finiteOr0 (lp + (1.0f - a) * (r - lp));
                // The read above comes first because the sample stored here carries the filtered
                // echo it produced.
                delayAt[k][delayWrite] = finiteOr0 (y2 + feedback * lp);
                ch[k][i] = y2 + mix * lp;
            }

            // The write positions move only after both channels are done, since both share them.
            chorusWrite = chorusWrite + 1 < chorusLength ? chorusWrite + 1 : 0;
            doublerWrite = doublerWrite + 1 < doublerLength ? doublerWrite + 1 : 0;
            delayWrite = delayWrite + 1 < delayLength ? delayWrite + 1 : 0;
            doublerPhase += doublerStep;
            chorusPhase += twoPi * cRate / rate;
            if (doublerPhase > twoPi)
                doublerPhase -= twoPi;
            if (chorusPhase > twoPi)
                chorusPhase -= twoPi;

            // sin(p + s) = sin p cos s + cos p sin s. The new sine waits in ds because the cosine
            // line still needs the old one.
            const double ds = doublerSin * doublerStepCos + doublerCos * doublerStepSin;
            doublerCos = doublerCos * doublerStepCos - doublerSin * doublerStepSin;
            doublerSin = ds;
            if (chorusRateSteady)
            {
                const double cs = chorusSin * chorusStepCos + chorusCos * chorusStepSin;
                chorusCos = chorusCos * chorusStepCos - chorusSin * chorusStepSin;
                chorusSin = cs;
            }
            else
            {
                chorusSin = std::sin (chorusPhase);
                chorusCos = std::cos (chorusPhase);
            }
        }
    }

    reverbStage (buffer, s, n);
    outputStage (buffer, s, n);
}

// Works in place on samples start to start + len - 1. len must not exceed redesignInterval, the
// size of the local array.
void Engine::matchChunk (float* const* ch, int start, int len, const Settings& s,
                         const CorrectionCurves& curves, bool applyMatch, double m) noexcept
{
    const bool unlinked = s.mode == 2;
    for (int k = 0; k < channels; ++k)
    {
        const auto& own = curves[static_cast<size_t> (1 + k)];
        auto& gains = matchGain[static_cast<size_t> (k)];
        auto& designed = matchDesigned[static_cast<size_t> (k)];

        for (size_t j = 0; j < numEqBands; ++j)
        {
            // With applyMatch off the target stays 0 dB, so the bands glide to flat instead of
            // dropping out at once.
            float target = 0.0f;
            if (applyMatch)
            {
                // curves[0] is shared and own belongs to this channel. In mode 2 with link 0.25, a
                // shared 4 dB and an own 8 dB give 1 + 6 = 7 dB, and an amount of 0.5 makes that
                // 3.5 dB.
                const float curve =
                    unlinked ? s.link * curves[0][j] + (1.0f - s.link) * own[j] : curves[0][j];
                target = curve * s.amount;
            }
            gains[j] = static_cast<float> ((1.0 - m) * target + m * gains[j]);
            // An exact comparison is enough: designed holds a copy of the last gain used, so
            // redesigning stops when the smoothing no longer changes the float.
            if (gains[j] != designed[j])
            {
                Biquad design;
                design.peak (rate, eqFrequency (static_cast<int> (j)), 5.0, gains[j]);
                matchBank[j].setCoefficients (k, design);
                designed[j] = gains[j];
            }
        }
    }

    // The 40 sections with both channels in one packed pair, in double. A 0 dB section with
    // cleared state passes its input unchanged (to rounding), so a band that is such on both
    // channels is skipped.
    std::array<StereoSection*, numEqBands> active{};
    int count = 0;
    // A band back at 0 dB keeps running until its state has cleared, so its tail is not cut off.
    for (size_t j = 0; j < numEqBands; ++j)
        if (matchDesigned[0][j] != 0.0f || matchDesigned[1][j] != 0.0f || !matchBank[j].isClear())
            active[static_cast<size_t> (count++)] = &matchBank[j];
    if (count == 0)
        return;

    std::array<StereoSection::Pair, redesignInterval> x;
    for (int i = 0; i < len; ++i)
        x[static_cast<size_t> (i)] = StereoSection::Pair{ ch[0][start + i], ch[1][start + i] };
    runCascade (active.data(), count, x.data(), len);
    for (int i = 0; i < len; ++i)
    {
        ch[0][start + i] = static_cast<float> (x[static_cast<size_t> (i)][0]);
        ch[1][start + i] = static_cast<float> (x[static_cast<size_t> (i)][1]);
    }
}

} // namespace fpAudio
