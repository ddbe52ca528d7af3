// The learn-and-match workflow: the editor's operations (learn, cancel, clear, the profile copies
// and the display curves), the offline render of the cached take, and the analysis thread's loop
// that measures takes, fits the correction and publishes it.

#include "processor/Processor.h"

#include "engine/analysis/Analysis.h"
#include "engine/analysis/FixedEqProfile.h"
#include "engine/input/OfflineRender.h"
#include "processor/LevelMeasure.h"
#include "processor/LevelTable.h"
#include "processor/ToneRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const juce::String listeningStatus =
    "Listening. Play low, middle and high notes; click Learn again to match.";
const juce::String cancelledStatus = "Learning cancelled. Play and Learn again.";
const juce::String clearedStatus = "Session calibration cleared. Play and Learn again.";
const juce::String clippedStatus = "Input clipped while learning. Lower interface gain and Learn again.";
const juce::String tooQuietStatus = "Not enough guitar signal. Check your input and Learn again.";
const juce::String matchedStatus = "Matched. This performance is cached for every tone this session.";
const juce::String reappliedStatus = "Matched using this session's cached performance.";
const juce::String controlsChangedCachedStatus =
    "Tone controls changed. Relearn if you want this calibration updated.";
const juce::String controlsChangedStatus = "Input or tone controls changed. Play and Learn to calibrate.";

// How often the analysis thread looks for work while a take records, and otherwise.
constexpr int capturingWaitMs = 15;
constexpr int idleWaitMs = 20;

// The progress analysis waits for this much input, then for this much more between looks
// (or a quarter second, whichever is longer).
constexpr int progressFirstSamples = 8192;
constexpr int progressStepSamples = 4096;
// Seconds of input after which a capture counts as fully covering the guitar's range.
constexpr double coverageSeconds = 6.0;
// Bands more than this far below the spectrum's maximum take no part in the stability measure.
constexpr float stabilityRangeDb = 40.0f;

// The DI-fit rescue lifts a render that peaks below this to it.
constexpr float rescuePeak = 0.1f;

// The number stored in matchStyleUsed, by which refitForStyle notices that the chosen style has
// changed since the last fit.
int styleIndex (fpAudio::MatchStyle style) noexcept
{
    return style == fpAudio::MatchStyle::full ? 1 : 0;
}

// Root mean square difference in dB between two linked spectra over the bands where `now` lies
// within 40 dB of its own maximum; 10 dB when no band does.
float spectrumMovement (const fpAudio::Spectrum& now, const fpAudio::Spectrum& before) noexcept
{
    const float top = *std::max_element (now.begin(), now.end());
    double sum = 0.0;
    int bands = 0;
    for (size_t i = 0; i < now.size(); ++i)
    {
        if (now[i] < top - stabilityRangeDb)
            continue;
        const double d = (double) now[i] - (double) before[i];
        // Two bands that moved by 1 and 3 dB give sqrt ((1 + 9) / 2), about 2.2 dB.
        sum += d * d;
        ++bands;
    }
    return bands > 0 ? (float) std::sqrt (sum / bands) : 10.0f;
}

fpAudio::CorrectionCurves fitCurves (const fpAudio::Profile& target, const fpAudio::Profile& current,
                                     double sampleRate, fpAudio::MatchStyle style)
{
    // The order linked, left, right is relied on elsewhere: correctionCurveCopy picks the curves
    // by index, and publishCurves stores them in this order.
    return { fpAudio::fitCorrection (target.linked, current.linked, sampleRate, style),
             fpAudio::fitCorrection (target.left, current.left, sampleRate, style),
             fpAudio::fitCorrection (target.right, current.right, sampleRate, style) };
}

// The two level trims of a render, without and with the correction curves, and the headroom
// measured with each.
struct LevelTrims
{
    float withoutMatch, withMatch;                     // dB
    float headroomWithout = 0.0f, headroomWith = 0.0f; // dB

    bool bothFinite() const noexcept { return std::isfinite (withoutMatch) && std::isfinite (withMatch); }
};

LevelTrims measureLevelTrims (const juce::AudioBuffer<float>& render, const fpAudio::Settings& s,
                              const fpAudio::CorrectionCurves& curves,
                              const fpAudio::LevelMeasureSetup& setup)
{
    LevelTrims trims{};
    // Both trims come from the same render, first with empty curves and matching off, then with
    // the fitted curves and matching on, so they differ only by the correction.
    trims.withoutMatch = fpAudio::measureToneLevelTrim (render, s, fpAudio::CorrectionCurves{}, false, setup,
                                                        &trims.headroomWithout);
    trims.withMatch = fpAudio::measureToneLevelTrim (render, s, curves, true, setup, &trims.headroomWith);
    return trims;
}

// The correction of the 40 bands of one display curve, scaled by the amount.
fpAudio::CorrectionGains blend (const fpAudio::CorrectionGains& linked, const fpAudio::CorrectionGains& own,
                                float link, float amount) noexcept
{
    fpAudio::CorrectionGains gains{};
    // A link of 1 gives the linked curve alone, 0 the channel's own. With link 0.25, linked 4 dB,
    // own 8 dB and amount 0.5 the gain is (1 + 6) * 0.5 = 3.5 dB.
    for (size_t j = 0; j < gains.size(); ++j)
        gains[j] = (link * linked[j] + (1.0f - link) * own[j]) * amount;
    return gains;
}
} // namespace

//==================================================================================================
// The editor's operations.

void FretprintProcessor::learn()
{
    // One operation serves both ends of a take: from idle it requests the start, and while a take
    // is pending or recording it requests the end. In the other states, such as during analysis, a
    // call does nothing.
    if (ampMode.load())
        return;

    const int state = learnState.load();
    if (state == learnIdle)
    {
        // Everything a take starts from is reset before the state changes, so whoever sees
        // learnStartRequested finds no leftover cancel, progress or profile.
        learnCancel = false;
        matchMeter = 0.0f;
        captureProgress = 0;
        {
            const juce::ScopedLock sl (lock);
            capture = fpAudio::Profile();
        }
        // The analysis thread may have gone from idle to analysing in refitForStyle since the load
        // above. The exchange then fails, and this click neither starts a take nor posts a status.
        int expected = learnIdle;
        if (learnState.compare_exchange_strong (expected, learnStartRequested))
            setStatus (listeningStatus);
        return;
    }
    // The second click ends the take once it holds at least one sample.
    if ((state == learnStartRequested || state == learnCapturing) && captureProgress.load() > 0)
        learnFinish = true;
}

void FretprintProcessor::cancelLearn()
{
    // Only a flag is raised here; the state is left alone. analyseTake looks at the flag between
    // its long steps and drops its result, and learn() lowers it for the next take.
    learnCancel = true;
    setStatus (cancelledStatus);
}

void FretprintProcessor::clearMatch()
{
    learnCancel = true;
    levelTrimValid = false;
    matched = false;
    cachedTake = false;
    toneJustLoaded = false;
    // Forced to idle even if the analysis thread is at work; finishAnalysis copes with finding the
    // state changed under it. The reference is kept, so the next take is matched against the same
    // target.
    learnState = learnIdle;
    matchMeter = 0.0f;
    captureWritePosition = 0;
    // Makes a running analysis drop its result even if a new learn() has already lowered
    // learnCancel.
    ++generation;
    for (auto& c : correction)
        c = 0.0f;
    {
        const juce::ScopedLock sl (lock);
        capture = fpAudio::Profile();
    }
    setStatus (clearedStatus);
}

fpAudio::Profile FretprintProcessor::referenceCopy() const
{
    const juce::ScopedLock sl (lock);
    return reference;
}

fpAudio::Profile FretprintProcessor::captureCopy() const
{
    const juce::ScopedLock sl (lock);
    return capture;
}

void FretprintProcessor::setReference (const fpAudio::Profile& profile)
{
    // An invalid profile is ignored and the old reference stays. A valid one also discards the
    // capture, so refitForStyle has nothing to fit until a take has been measured again.
    if (!profile.valid)
        return;
    const juce::ScopedLock sl (lock);
    reference = profile;
    capture = fpAudio::Profile();
}

std::array<float, 2 * FretprintProcessor::displayCurvePoints> FretprintProcessor::correctionCurveCopy() const
{
    const auto s = settings();
    const auto curves = publishedCurves();

    // Only mode 2 uses the link setting. In other modes link is 1, so both halves of the result
    // show the linked curve.
    const bool unlinked = s.mode == 2;
    const float link = unlinked ? s.link : 1.0f;
    const auto first = blend (curves[0], curves[1], link, s.amount);
    const auto second = blend (curves[0], curves[2], link, s.amount);

    std::array<float, 2 * displayCurvePoints> out{};
    for (int i = 0; i < displayCurvePoints; ++i)
    {
        const float f = fpAudio::bandFrequency (i);
        // The first half of the array is the left curve, the second half the right one.
        out[(size_t) i] = fpAudio::responseDb (first, f, sampleRate);
        out[(size_t) (displayCurvePoints + i)] = fpAudio::responseDb (second, f, sampleRate);
    }
    return out;
}

//==================================================================================================
// The level measurement.

fpAudio::LevelMeasureSetup FretprintProcessor::levelMeasureSetup (int tone) const
{
    fpAudio::LevelMeasureSetup setup;
    setup.sampleRate = sampleRate;
    setup.blockSize = blockSize;
    setup.referenceId = toneReferenceId (tone);
    setup.targetDb = toneLibrary::levelTable().targetDb;
    return setup;
}

void FretprintProcessor::publishMatchLevels (float rawTrim, float matchedTrim, float rawHeadroom,
                                             float matchedHeadroom) noexcept
{
    // Both callers store these four values before they raise levelTrimValid; when a trim is not
    // finite they store nothing and leave it false.
    matchLevels[0] = rawTrim;
    matchLevels[1] = matchedTrim;
    matchLevels[2] = rawHeadroom;
    matchLevels[3] = matchedHeadroom;
}

//==================================================================================================
// The offline render.

fpAudio::Profile FretprintProcessor::analyseCachedInput (const fpAudio::Settings& s, int tone,
                                                         juce::AudioBuffer<float>* destination)
{
    // The write position is clamped to the buffer, and after clearMatch it is 0, which gives an
    // empty take.
    const int length = juce::jlimit (0, captureBuffer.getNumSamples(), captureWritePosition.load());
    juce::AudioBuffer<float> take (2, length);
    for (int ch = 0; ch < 2; ++ch)
        take.copyFrom (ch, 0, captureBuffer, ch, 0, length);
    // The render works in place on this copy; the untouched take is needed again below to judge
    // the dry signal.
    juce::AudioBuffer<float> render (take);

    analysisRigs->prepare (sampleRate, blockSize, false);
    analysisPedalBoard.prepare (sampleRate, blockSize, false);
    fpAudio::renderRigOffline (render, length, s, synthSettings(), analysisRigs.get(), &analysisPedalBoard,
                               tone, toneLibrary::toneRecord (tone).presetTranspose, sampleRate, blockSize);

    auto profile = fpAudio::analyse (render, sampleRate, length, "Your guitar");

    const auto referenceId = toneReferenceId (tone);
    // For these references a render can fail analysis merely because it is too quiet. If the dry
    // take is valid, a copy of the render is raised to the rescue peak and measured again: a peak
    // of 0.02 gets a gain of 5. The lower limit on the peak keeps the division away from zero, and
    // the render handed to the caller keeps its real level.
    if (!profile.valid && referenceId.startsWith ("DIFit_"))
    {
        const auto dry = fpAudio::analyse (take, sampleRate, length, "Dry signal validation");
        const float p =
            length > 0 ? std::max (render.getMagnitude (0, 0, length), render.getMagnitude (1, 0, length))
                       : 0.0f;
        if (dry.valid && p > 1.0e-10f && p < rescuePeak)
        {
            juce::AudioBuffer<float> lifted (render);
            lifted.applyGain (rescuePeak / p);
            profile = fpAudio::analyse (lifted, sampleRate, length, "Your guitar");
        }
    }

    const std::array<float, 5> post{ s.eq90, s.eq250, s.eq750, s.eq2200, s.eq6500 };
    const std::array<float, 10> graphic{ s.gEq31,   s.gEq62,   s.gEq125,  s.gEq250,  s.gEq500,
                                         s.gEq1000, s.gEq2000, s.gEq4000, s.gEq8000, s.gEq16000 };
    // The equaliser settings are worked into the profile only for these references: the post EQ
    // alone for the first, post and then graphic EQ for the listed prefixes. Other profiles stay
    // as measured, and the render itself is not altered in any case.
    if (referenceId == "Tarn_96_MainRiff")
        profile = fpAudio::withFixedPostEq (profile, post, sampleRate);
    else if (referenceId.startsWith ("ArcV2_") || referenceId.startsWith ("YouthfireV2_")
             || referenceId.startsWith ("LibraryV2_") || referenceId.startsWith ("DIFit_"))
        profile = fpAudio::withFixedGraphicEq (fpAudio::withFixedPostEq (profile, post, sampleRate), graphic,
                                               sampleRate);

    // Moved out last, because all the measurements above still read the render.
    if (destination != nullptr)
        *destination = std::move (render);
    return profile;
}

//==================================================================================================
// The analysis thread.

void FretprintProcessor::run()
{
    int lastAnalysed = 0;
    while (!threadShouldExit())
    {
        // Runs before the state is examined, so a style change is picked up on the next idle pass
        // without a new take.
        refitForStyle();
        postControlsChangedNotice();

        if (learnState.load() == learnCapturing)
        {
            analyseProgress (lastAnalysed);
            wait (capturingWaitMs);
            continue;
        }
        // After handling a take the loop goes round at once; it sleeps only when there was nothing
        // to do.
        if (!analyseTake())
            wait (idleWaitMs);
    }
}

void FretprintProcessor::finishAnalysis() noexcept
{
    // Goes to idle only from analysing. If clearMatch has reset the state meanwhile and learn()
    // has requested a new take, the exchange fails and that request survives.
    int expected = learnAnalysing;
    learnState.compare_exchange_strong (expected, learnIdle);
}

void FretprintProcessor::publishCurves (const fpAudio::CorrectionCurves& curves) noexcept
{
    // The curves lie end to end: with 40 bands, band 3 of curve 2 is at 2 * 40 + 3 = 83.
    // publishedCurves must read the same layout.
    for (size_t r = 0; r < curves.size(); ++r)
        for (size_t j = 0; j < curves[r].size(); ++j)
            correction[r * curves[r].size() + j] = curves[r][j];
}

fpAudio::CorrectionCurves FretprintProcessor::publishedCurves() const noexcept
{
    fpAudio::CorrectionCurves curves;
    for (size_t r = 0; r < curves.size(); ++r)
        for (size_t j = 0; j < curves[r].size(); ++j)
            curves[r][j] = correction[r * curves[r].size() + j].load();
    return curves;
}

void FretprintProcessor::refitForStyle()
{
    const auto style = matchStyle();
    if (learnState.load() != learnIdle || !matched.load() || matchStyleUsed.load() == styleIndex (style))
        return;
    // Claiming the state keeps learn() from starting a take while the refit runs.
    int expected = learnIdle;
    if (!learnState.compare_exchange_strong (expected, learnAnalysing))
        return;

    // Read before the profiles and settings, so that a change at any point after this shows up in
    // the comparison before publishing.
    const int g = generation.load();
    fpAudio::Profile target, measured;
    {
        const juce::ScopedLock sl (lock);
        target = reference;
        measured = capture;
    }

    if (target.valid && measured.valid)
    {
        const auto curves = fitCurves (target, measured, sampleRate, style);
        bool trimsValid = false;
        LevelTrims trims{};
        // The trims need audio to measure. Without a cached take only the curves are refitted, and
        // levelTrimValid ends up false.
        if (cachedTake.load())
        {
            const auto s = settings();
            juce::AudioBuffer<float> render;
            analyseCachedInput (s, currentTone.load(), &render);
            trims = measureLevelTrims (render, s, curves, levelMeasureSetup (currentTone.load()));
            trimsValid = trims.bothFinite();
        }
        // If the result is overtaken, matchStyleUsed keeps its old value too, so a later pass can
        // try again.
        if (generation.load() == g)
        {
            publishCurves (curves);
            if (trimsValid)
                publishMatchLevels (trims.withoutMatch, trims.withMatch, trims.headroomWithout,
                                    trims.headroomWith);
            levelTrimValid = trimsValid;
            matchStyleUsed = styleIndex (style);
        }
    }
    else
    {
        // With no usable pair of profiles the style is still recorded; otherwise every idle pass
        // would come back here in vain.
        matchStyleUsed = styleIndex (style);
    }
    finishAnalysis();
}

void FretprintProcessor::rearmAbandonedReapply (bool fresh)
{
    // A re-apply overtaken by a tone load would otherwise leave "Applying ..." standing with no
    // match: ask the road to re-apply the cached take to the tone now loaded. A cancel posts its
    // own sentence, and a control change its notice.
    if (fresh || learnCancel.load() || controlsChangedNotice.load())
        return;
    if (cachedTake.load() && !ampMode.load())
        toneJustLoaded = true;
    else
        setStatus ({});
}

void FretprintProcessor::postControlsChangedNotice()
{
    // The exchange takes the request and clears it in one step, so one raised while this runs is
    // kept for the next pass.
    if (!controlsChangedNotice.exchange (false))
        return;
    if (ampMode.load())
        setStatus ({});
    else
        setStatus (cachedTake.load() ? controlsChangedCachedStatus : controlsChangedStatus);
}

void FretprintProcessor::analyseProgress (int& lastAnalysed)
{
    const int b = captureProgress.load();
    // A count lower than last time means a new take has begun.
    if (b < lastAnalysed)
        lastAnalysed = 0;
    // At 48000 Hz a quarter second is 12000 samples, so that is the step; the fixed minimum counts
    // only below 16384 Hz.
    const int step = std::max (progressStepSamples, (int) (sampleRate * 0.25));
    if (b < progressFirstSamples || b - lastAnalysed < step)
        return;

    // The first b samples are complete: the audio thread published them before the count.
    auto live = fpAudio::analyse (captureBuffer, sampleRate, b, "Live input");
    if (live.valid)
    {
        {
            const juce::ScopedLock sl (lock);
            std::swap (capture, live); // `live` now holds the previous profile
        }
        // On the first valid look of a take there is no earlier profile, since learn() cleared it,
        // so the readiness is not updated yet.
        if (live.valid)
        {
            fpAudio::Spectrum now;
            {
                const juce::ScopedLock sl (lock);
                now = capture.linked;
            }
            const float d = spectrumMovement (now, live.linked);
            // Movement of 0.3 dB or less counts as fully stable, 1.5 dB or more as not at all, and
            // 0.9 dB as 0.5.
            const float stability = juce::jlimit (0.0f, 1.0f, (1.5f - d) / 1.2f);
            const float coverage = juce::jlimit (0.0f, 1.0f, (float) (b / (sampleRate * coverageSeconds)));
            // Smoothed so that one odd look does not make the display jump. From 0.5, with
            // stability 0.5 and three seconds played (coverage 0.5), it becomes 0.3 + 0.4 * 0.25 =
            // 0.4.
            captureReadiness = 0.6f * captureReadiness.load() + 0.4f * stability * coverage;
        }
    }
    // Also advanced after an invalid analysis, so the next try waits for a full step of new input.
    lastAnalysed = b;
}

bool FretprintProcessor::analyseTake()
{
    // Work arrives in two forms: a take just recorded, which is `fresh`, or a request to apply the
    // cached take again.
    int expected = learnCaptured;
    bool fresh = learnState.compare_exchange_strong (expected, learnAnalysing);
    if (!fresh)
    {
        // The failed exchange has overwritten `expected` with the actual state, so it must be set
        // again.
        expected = learnApplyCached;
        if (!learnState.compare_exchange_strong (expected, learnAnalysing))
            return false;
    }

    // Taken from learnGeneration, not from the present generation, so that a change made before
    // this thread got to the work also counts as overtaking it.
    const int g = learnGeneration;
    fpAudio::Profile target;
    {
        const juce::ScopedLock sl (lock);
        target = reference;
    }
    const auto s = learnSettings;
    juce::AudioBuffer<float> render;
    const auto measured = analyseCachedInput (s, learnTone, &render);
    const auto style = matchStyle();

    // Asked after the render and again after the fit, the two long stretches. Nothing is published
    // before the second check, so an abandoned run leaves the earlier match in place.
    auto abandoned = [this, g] { return learnCancel.load() || generation.load() != g; };
    if (abandoned())
    {
        finishAnalysis();
        rearmAbandonedReapply (fresh);
        return true;
    }

    if (inputClipped || !target.valid || !measured.valid)
    {
        // A failed new take is what captureBuffer now holds, so there is nothing worth applying
        // again. A failed re-apply keeps the take, which may still suit another tone.
        if (fresh)
            cachedTake = false;
        setStatus (inputClipped ? clippedStatus : tooQuietStatus);
        finishAnalysis();
        return true;
    }

    const auto curves = fitCurves (target, measured, sampleRate, style);
    const auto trims = measureLevelTrims (render, s, curves, levelMeasureSetup (learnTone));
    if (abandoned())
    {
        finishAnalysis();
        rearmAbandonedReapply (fresh);
        return true;
    }

    if (trims.bothFinite())
        publishMatchLevels (trims.withoutMatch, trims.withMatch, trims.headroomWithout, trims.headroomWith);
    // Trims that are not finite do not stop the match: the curves are published all the same, only
    // without valid levels.
    levelTrimValid = trims.bothFinite();
    publishCurves (curves);
    {
        const juce::ScopedLock sl (lock);
        // During recording, analyseProgress kept the profile of the bare input here. refitForStyle
        // needs the one measured through the rig, which replaces it now.
        capture = measured;
    }
    matchStyleUsed = styleIndex (style);
    cachedTake = true;
    // Raised only after the curves, levels and profile are in place.
    matched = true;
    matchMeter = 1.0f;
    setStatus (fresh ? matchedStatus : reappliedStatus);
    // Last, because learn() can start a new take as soon as the state is idle.
    finishAnalysis();
    return true;
}
