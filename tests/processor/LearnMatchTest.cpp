#include "engine/analysis/Analysis.h"
#include "engine/core/Biquad.h"
#include "processor/ToneRecord.h"
#include "tests/processor/RoadKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace roadKit;

namespace
{
const juce::String listening = "Listening. Play low, middle and high notes; click Learn again to match.";
const juce::String matchedFresh = "Matched. This performance is cached for every tone this session.";
const juce::String matchedCached = "Matched using this session's cached performance.";
const juce::String tooQuiet = "Not enough guitar signal. Check your input and Learn again.";
const juce::String clipped = "Input clipped while learning. Lower interface gain and Learn again.";
const juce::String cancelled = "Learning cancelled. Play and Learn again.";
const juce::String cleared = "Session calibration cleared. Play and Learn again.";
const juce::String controlsChanged = "Input or tone controls changed. Play and Learn to calibrate.";

constexpr int block = 512;
constexpr int preRoll = 12000; // a quarter second at 48 kHz

// Learn, play the take, click Learn again and play one more block: the take goes to analysis.
void recordTake (FretprintProcessor& p, const juce::AudioBuffer<float>& take)
{
    p.learn();
    ASSERT_EQ (p.learnState.load(), FretprintProcessor::learnStartRequested);
    EXPECT_EQ (p.status(), listening);
    play (p, take, block);
    p.learn();
    EXPECT_TRUE (p.learnFinish.load());
    play (p, silence (block), block);
    EXPECT_NE (p.learnState.load(), FretprintProcessor::learnCapturing);
}

fpAudio::CorrectionCurves publishedCurves (const FretprintProcessor& p)
{
    fpAudio::CorrectionCurves curves;
    for (size_t r = 0; r < curves.size(); ++r)
        for (size_t j = 0; j < curves[r].size(); ++j)
            curves[r][j] = p.correction[r * curves[r].size() + j].load();
    return curves;
}

float largestGain (const fpAudio::CorrectionCurves& curves)
{
    float m = 0.0f;
    for (const auto& c : curves)
        for (float g : c)
            m = std::max (m, std::abs (g));
    return m;
}

// Root mean square distance in dB between two relative spectra, each taken about its own mean.
double distance (const fpAudio::Spectrum& a, const fpAudio::Spectrum& b)
{
    double meanA = 0.0, meanB = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        meanA += a[i];
        meanB += b[i];
    }
    meanA /= (double) a.size();
    meanB /= (double) b.size();
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const double d = (a[i] - meanA) - (b[i] - meanB);
        sum += d * d;
    }
    return std::sqrt (sum / (double) a.size());
}

// The render filtered through the 40 correction peaks of the linked curve.
juce::AudioBuffer<float> corrected (const juce::AudioBuffer<float>& render,
                                    const fpAudio::CorrectionGains& gains)
{
    juce::AudioBuffer<float> out (render);
    for (int ch = 0; ch < out.getNumChannels(); ++ch)
    {
        for (int j = 0; j < fpAudio::numEqBands; ++j)
        {
            fpAudio::Biquad peak;
            peak.peak (rate, fpAudio::eqFrequency (j), fpAudio::correctionQ, gains[(size_t) j]);
            auto* x = out.getWritePointer (ch);
            for (int i = 0; i < out.getNumSamples(); ++i)
                x[i] = (float) peak.process (x[i]);
        }
    }
    return out;
}

// How far the take's render lies from the reference without and with the published correction.
struct Closeness
{
    double before, after;
};

Closeness closeness (FretprintProcessor& p, const fpAudio::Profile& target)
{
    juce::AudioBuffer<float> render;
    p.analyseCachedInput (p.learnSettings, p.learnTone, &render);
    const auto plain = fpAudio::analyse (render, rate, render.getNumSamples(), "plain");
    const auto fixed = fpAudio::analyse (corrected (render, publishedCurves (p)[0]), rate,
                                         render.getNumSamples(), "corrected");
    EXPECT_TRUE (plain.valid && fixed.valid);
    return { distance (plain.linked, target.linked), distance (fixed.linked, target.linked) };
}

// A tone other than 0 with a valid reference that differs from tone 0's.
int otherTone()
{
    const auto first = toneLibrary::profileForTone (0);
    for (int i = 1; i < toneLibrary::catalogueSize; ++i)
    {
        const auto candidate = toneLibrary::profileForTone (i);
        if (candidate.valid && distance (candidate.linked, first.linked) > 2.0)
            return i;
    }
    ADD_FAILURE() << "no second reference";
    return 1;
}
} // namespace

// A whole session: a DI take is captured through the road, analysed and matched, and its
// correction brings the take's rendered profile measurably closer to the tone's reference; a
// tone load re-applies the cached take against the new reference; a style change refits without
// a new take; clearing drops everything and a later tone load re-applies nothing.
TEST (LearnMatch, TakeIsMatchedCachedRefittedAndCleared)
{
    auto p = prepared (block);
    const auto firstReference = p->referenceCopy();
    ASSERT_TRUE (firstReference.valid);

    recordTake (*p, diTake (4.0));
    ASSERT_TRUE (waitFor ([&] { return idle (*p) && p->matched.load(); })) << p->status();
    EXPECT_EQ (p->status(), matchedFresh);
    EXPECT_TRUE (p->cachedTake.load());
    EXPECT_EQ (p->matchMeter.load(), 1.0f);
    EXPECT_EQ (p->matchStyleUsed.load(), p->value ("matchStyle") > 0.5f ? 1 : 0);
    EXPECT_TRUE (p->captureCopy().valid);
    EXPECT_EQ (p->captureCopy().name, "Your guitar");
    EXPECT_GT (largestGain (publishedCurves (*p)), 0.5f);

    p->stopThread (-1); // the renders below use the analysis thread's rig bank
    const auto first = closeness (*p, firstReference);
    EXPECT_LT (first.after, 0.8 * first.before) << first.before << " dB before";

    // The match measured the take's level: the raw trim and headroom are those of the take's
    // render, measured again here.
    EXPECT_TRUE (p->levelTrimValid.load());
    {
        juce::AudioBuffer<float> render;
        p->analyseCachedInput (p->learnSettings, p->learnTone, &render);
        float headroom = 0.0f;
        const float trim = fpAudio::measureToneLevelTrim (render, p->learnSettings, {}, false,
                                                          p->levelMeasureSetup (p->learnTone), &headroom);
        ASSERT_TRUE (std::isfinite (trim));
        EXPECT_NEAR (p->matchLevels[0].load(), trim, 1.0e-3f);
        EXPECT_NEAR (p->matchLevels[2].load(), headroom, 1.0e-3f);
        EXPECT_TRUE (std::isfinite (p->matchLevels[1].load()) && std::isfinite (p->matchLevels[3].load()));
    }
    p->startThread();

    // A tone load with the take cached: the road asks for the re-apply, the thread fits it to the
    // new reference. (Loading a tone sets the reference and the tone like this.)
    const int tone = otherTone();
    const auto secondReference = toneLibrary::profileForTone (tone);
    const auto firstCurves = publishedCurves (*p);
    p->setReference (secondReference);
    EXPECT_FALSE (p->captureCopy().valid);
    p->currentTone = tone;
    p->toneJustLoaded = true;
    play (*p, silence (block), block);
    ASSERT_TRUE (waitFor ([&] { return idle (*p) && p->status() == matchedCached; })) << p->status();
    EXPECT_TRUE (p->matched.load());
    EXPECT_EQ (p->learnTone, tone);
    EXPECT_NE (publishedCurves (*p), firstCurves);
    p->stopThread (-1);
    const auto second = closeness (*p, secondReference);
    EXPECT_LT (second.after, 0.8 * second.before) << second.before << " dB before";
    p->startThread();

    // The other match style refits from the stored profiles.
    const int usedStyle = p->matchStyleUsed.load();
    const auto styleCurves = publishedCurves (*p);
    setParameter (*p, "matchStyle", usedStyle == 1 ? 0.0f : 1.0f);
    ASSERT_TRUE (waitFor ([&] { return idle (*p) && p->matchStyleUsed.load() == 1 - usedStyle; }));
    EXPECT_NE (publishedCurves (*p), styleCurves);
    EXPECT_TRUE (p->matched.load());

    p->clearMatch();
    EXPECT_EQ (p->status(), cleared);
    EXPECT_FALSE (p->matched.load());
    EXPECT_FALSE (p->cachedTake.load());
    EXPECT_EQ (largestGain (publishedCurves (*p)), 0.0f);
    EXPECT_FALSE (p->captureCopy().valid);
    p->toneJustLoaded = true;
    play (*p, silence (block), block);
    EXPECT_TRUE (idle (*p));
    EXPECT_EQ (p->status(), cleared);
}

// A take that cannot be measured, or that clipped, ends without a match, says why, and is not
// kept for the next tone.
TEST (LearnMatch, UnusableTakesAreRefused)
{
    auto loud = diTake (2.0, 3);
    loud.applyGain (1.0f / std::max (peak (loud), 1.0e-6f)); // peaks at full scale
    const struct
    {
        const char* what;
        juce::AudioBuffer<float> take;
        juce::String status;
    } cases[] = {
        { "silence", silence (preRoll + 96000), tooQuiet },
        { "too short to measure", diTake (0.5, 2), tooQuiet },
        { "clipped", loud, clipped },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = prepared (block);
        recordTake (*p, c.take);
        ASSERT_TRUE (waitFor ([&] { return idle (*p) && p->status() != listening; }));
        EXPECT_EQ (p->status(), c.status);
        EXPECT_FALSE (p->matched.load());
        EXPECT_FALSE (p->cachedTake.load());
        EXPECT_EQ (largestGain (publishedCurves (*p)), 0.0f);
        p->toneJustLoaded = true;
        play (*p, silence (block), block);
        EXPECT_TRUE (idle (*p)) << "nothing is re-applied";
    }
}

// A capture that is cancelled or whose tone controls change ends at the next block without an
// analysis; the control change is then announced. A take cancelled after it was captured is
// analysed but nothing is published.
TEST (LearnMatch, CancelAndControlChangesAbandonTheTake)
{
    const auto take = diTake (1.0, 4);
    for (const bool viaControls : { false, true })
    {
        SCOPED_TRACE (viaControls ? "controls changed" : "cancelled");
        auto p = prepared (block);
        p->learn();
        play (*p, take, block);
        ASSERT_EQ (p->learnState.load(), FretprintProcessor::learnCapturing);
        if (viaControls)
            setParameter (*p, "treble", 0.9f);
        else
            p->cancelLearn();
        play (*p, silence (block), block);
        EXPECT_TRUE (idle (*p));
        if (viaControls)
            EXPECT_TRUE (waitFor ([&] { return p->status() == controlsChanged; })) << p->status();
        else
            EXPECT_EQ (p->status(), cancelled);
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
        EXPECT_FALSE (p->matched.load());
        EXPECT_FALSE (p->cachedTake.load());
    }

    // Cancelled while the take waits for the thread.
    auto p = prepared (block);
    p->learn();
    play (*p, diTake (2.0, 5), block);
    p->stopThread (-1);
    p->learn();
    play (*p, silence (block), block);
    ASSERT_EQ (p->learnState.load(), FretprintProcessor::learnCaptured);
    p->cancelLearn();
    p->startThread();
    ASSERT_TRUE (waitFor ([&] { return idle (*p); }));
    std::this_thread::sleep_for (std::chrono::milliseconds (60));
    EXPECT_EQ (p->status(), cancelled);
    EXPECT_FALSE (p->matched.load());
    EXPECT_EQ (largestGain (publishedCurves (*p)), 0.0f);
}

// The second click counts only once a sample passed the pre-roll; in amp mode Learn does nothing.
TEST (LearnMatch, SecondClickNeedsACapturedSample)
{
    auto p = prepared (block);
    p->learn();
    play (*p, diTake (0.2), block); // within the pre-roll
    ASSERT_EQ (p->captureProgress.load(), 0);
    p->learn();
    EXPECT_FALSE (p->learnFinish.load());
    p->cancelLearn();
    play (*p, silence (block), block);
    ASSERT_TRUE (idle (*p));

    p->ampMode = true;
    p->setStatus ("Before.");
    p->learn();
    EXPECT_TRUE (idle (*p));
    EXPECT_EQ (p->status(), "Before.");
}

// The display curves are the measured responses of the correction peaks as the amount, the
// output mode and the channel link blend the three published curves.
TEST (LearnMatch, DisplayCurvesFollowModeLinkAndAmount)
{
    auto p = prepared (block);
    p->stopThread (-1);
    for (int j = 0; j < fpAudio::numEqBands; ++j)
    {
        p->correction[(size_t) j] = (j % 5 == 0) ? 6.0f : 0.0f;                             // linked
        p->correction[(size_t) (fpAudio::numEqBands + j)] = (j % 7 == 1) ? -4.0f : 0.0f;    // left
        p->correction[(size_t) (2 * fpAudio::numEqBands + j)] = (j % 3 == 2) ? 3.0f : 0.0f; // right
    }
    const struct
    {
        int mode;
        float link, amount;
        float weight; // of the linked curve in both display curves
    } cases[] = {
        { 1, 0.25f, 0.5f, 1.0f }, { 2, 0.25f, 0.5f, 0.25f }, { 2, 1.0f, 1.0f, 1.0f }, { 0, 0.0f, 1.0f, 1.0f }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << ", link " << c.link);
        setParameter (*p, "mode", (float) c.mode);
        setParameter (*p, "link", c.link);
        setParameter (*p, "amount", c.amount);
        const auto shown = p->correctionCurveCopy();
        for (int side = 0; side < 2; ++side)
        {
            for (int i = 0; i < FretprintProcessor::displayCurvePoints; i += 9)
            {
                const double f = fpAudio::bandFrequency (i);
                double db = 0.0;
                for (int j = 0; j < fpAudio::numEqBands; ++j)
                {
                    const float linked = p->correction[(size_t) j].load();
                    const float own = p->correction[(size_t) ((1 + side) * fpAudio::numEqBands + j)].load();
                    fpAudio::Biquad peak;
                    peak.peak (rate, fpAudio::eqFrequency (j), fpAudio::correctionQ,
                               (c.weight * linked + (1.0f - c.weight) * own) * c.amount);
                    db += 20.0 * std::log10 (peak.magnitude (f, rate));
                }
                EXPECT_NEAR (shown[(size_t) (side * FretprintProcessor::displayCurvePoints + i)], db, 0.05)
                    << "side " << side << ", " << f << " Hz";
            }
        }
    }
}

// While a take records, the thread measures it as "Live input" and the readiness grows as the
// profile settles and the take lengthens.
TEST (LearnMatch, CaptureProgressIsMeasuredLive)
{
    auto p = prepared (block);
    const auto take = diTake (4.0, 6);
    p->learn();
    play (*p, silence (preRoll), block);
    const int chunk = 48000;
    int frames = 0;
    for (int start = 0; start + chunk <= take.getNumSamples(); start += chunk)
    {
        juce::AudioBuffer<float> part (2, chunk);
        for (int ch = 0; ch < 2; ++ch)
            part.copyFrom (ch, 0, take, ch, start, chunk);
        play (*p, part, block);
        // Each chunk is measured before the next arrives: the accepted frame count moves on.
        ASSERT_TRUE (waitFor ([&] { return p->captureCopy().frames != frames; }));
        frames = p->captureCopy().frames;
    }
    ASSERT_EQ (p->learnState.load(), FretprintProcessor::learnCapturing);
    const auto live = p->captureCopy();
    EXPECT_TRUE (live.valid);
    EXPECT_EQ (live.name, "Live input");
    // How far readiness has risen depends on where the analysis thread happened to measure
    // (stability between two partial takes); that it has risen from 0 does not.
    EXPECT_GT (p->captureReadiness.load(), 0.0f);
    EXPECT_LE (p->captureReadiness.load(), 1.0f);
    p->cancelLearn();
}
