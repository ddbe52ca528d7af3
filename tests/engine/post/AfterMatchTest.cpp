#include "engine/analysis/CorrectionFit.h"
#include "engine/core/Engine.h"
#include "engine/post/PostTiming.h"
#include "tests/engine/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engineTest;
using fpAudio::Engine;
using fpAudio::Settings;

namespace
{
Stereo runAfterMatch (Engine& engine, const Stereo& signal, const Settings& s,
                      const fpAudio::CorrectionCurves& curves, bool applyMatch, int block = 128)
{
    return runBlocks (signal, block,
                      [&] (juce::AudioBuffer<float>& b) { engine.afterMatch (b, s, curves, applyMatch); });
}

// Settles every ramp of the stage on `s` with a stretch of silence.
void settle (Engine& engine, const Settings& s, const fpAudio::CorrectionCurves& curves, bool applyMatch,
             double seconds, double rate)
{
    runAfterMatch (engine, Stereo (static_cast<size_t> (seconds * rate)), s, curves, applyMatch);
}
} // namespace

// With every effect off and the EQs flat the stage is the gain law: twice the input (the
// reverb stage's direct path) times the output level and trim, clipped at +-0.98; the ceiling
// trim cancels out once settled, and mono averages the two channels.
TEST (AfterMatch, EffectsOffIsTheGainLawAndTheClip)
{
    struct Case
    {
        float output, trim, ceiling;
        int mode;
        float amplitude;
    };
    const Case cases[] = {
        { -9.0f, 0.0f, 0.0f, 1, 0.1f },   { 6.0f, 3.0f, 0.0f, 1, 0.5f },  { -20.0f, -4.0f, -6.0f, 2, 0.3f },
        { -3.0f, 1.5f, -30.0f, 1, 0.8f }, { 0.0f, 0.0f, 0.0f, 0, 0.45f },
    };
    constexpr double rate = 48000.0;
    for (const auto& c : cases)
    {
        Engine engine;
        engine.prepare (rate, 256);
        auto s = effectsOff();
        s.output = c.output;
        s.toneLevelTrim = c.trim;
        s.ceilingTrim = c.ceiling;
        s.mode = c.mode;
        settle (engine, s, flatCurves(), false, 0.1, rate);

        Stereo in;
        in.left = sine (4800, 440.0, rate, c.amplitude);
        in.right = sine (4800, 1250.0, rate, 0.5f * c.amplitude);
        const auto out = runAfterMatch (engine, in, s, flatCurves(), false);

        const double gain = 2.0 * std::pow (10.0, (c.output + c.trim) / 20.0);
        for (size_t i = 0; i < in.size(); ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const double x = c.mode == 0 ? 0.5 * (in.left[i] + in.right[i]) : in[ch][i];
                const double expected = std::clamp (gain * x, -0.98, 0.98);
                ASSERT_NEAR (out[ch][i], expected, 1e-6 + 2e-6 * std::abs (expected))
                    << "output " << c.output << " mode " << c.mode << " sample " << i << " channel " << ch;
            }
    }
}

// An impulse comes back exactly one delay time later, and each further echo carries the
// feedback once more: the loop's low-pass has unit gain at DC, so the sum of each echo's
// samples is mix x feedback^(k-1) of the impulse (after the stage's output gain).
TEST (AfterMatch, DelayEchoesLandOnTheSampleAndDecayByTheFeedback)
{
    struct Case
    {
        const char* name;
        double rate;
        bool sync;
        float bpm, time;
        int division, mode;
        float feedback;
        int echoAt;
        float loopFeedback;
    };
    const Case cases[] = {
        { "120 BPM eighths", 48000.0, true, 120.0f, 300.0f, 1, 0, 0.5f, 12000, 0.5f },
        { "120 BPM eighths at 44.1 kHz", 44100.0, true, 120.0f, 300.0f, 1, 0, 0.4f, 11025, 0.4f },
        { "90 BPM dotted eighths", 48000.0, true, 90.0f, 300.0f, 2, 0, 0.3f, 24000, 0.3f },
        { "free 300 ms", 48000.0, false, 120.0f, 300.0f, 1, 0, 0.6f, 14400, 0.6f },
        { "slapback holds the feedback", 48000.0, false, 120.0f, 400.0f, 1, 1, 0.8f, 6720, 0.22f },
    };
    for (const auto& c : cases)
    {
        Engine engine;
        engine.prepare (c.rate, 512);
        auto s = effectsOff();
        s.output = 0.0f;
        s.delayOn = true;
        s.delay = 0.5f;
        s.delayTone = 1.0f;
        s.delaySync = c.sync;
        s.globalBpm = c.bpm;
        s.time = c.time;
        s.delayDivision = c.division;
        s.delayMode = c.mode;
        s.delayFeedback = c.feedback;
        settle (engine, s, flatCurves(), false, 0.2, c.rate);

        const float impulse = 0.1f;
        Stereo in (static_cast<size_t> (c.echoAt) * 4);
        in.left[0] = in.right[0] = impulse;
        const auto out = runAfterMatch (engine, in, s, flatCurves(), false);

        const double direct = 2.0 * impulse;
        EXPECT_NEAR (out.left[0], direct, 1e-6) << c.name;
        for (int i = 1; i < c.echoAt; ++i)
            ASSERT_EQ (out.left[static_cast<size_t> (i)], 0.0f) << c.name << " sample " << i;
        EXPECT_GT (std::abs (out.left[static_cast<size_t> (c.echoAt)]), 0.1 * direct) << c.name;

        for (int k = 1; k <= 3; ++k)
        {
            double sum = 0.0;
            for (int i = 0; i < 400; ++i)
                sum += out.left[static_cast<size_t> (k * c.echoAt + i)];
            const double expected = direct * s.delay * std::pow (c.loopFeedback, k - 1);
            EXPECT_NEAR (sum, expected, 1e-4 * direct) << c.name << " echo " << k;
            EXPECT_NEAR (out.right[static_cast<size_t> (k * c.echoAt)],
                         out.left[static_cast<size_t> (k * c.echoAt)], 1e-7)
                << c.name;
        }
    }
}

TEST (AfterMatch, DelayTimeFollowsTempoNoteAndSlapbackLimits)
{
    struct Case
    {
        bool sync;
        float host, global;
        int division, mode;
        float time;
        double seconds;
    };
    const Case cases[] = {
        { true, 0.0f, 20.0f, 0, 0, 300.0f, 2.0 },     // below 30 BPM the beat is 2 s
        { true, 400.0f, 120.0f, 0, 0, 300.0f, 0.2 },  // the host's tempo, capped at 300 BPM
        { true, 100.0f, 60.0f, 3, 0, 300.0f, 0.15 },  // host over global, sixteenths
        { true, 0.0f, 120.0f, 9, 0, 300.0f, 0.25 },   // an unknown note is an eighth
        { false, 0.0f, 120.0f, 1, 1, 1000.0f, 0.18 }, // slapback is at most 180 ms
        { false, 0.0f, 120.0f, 1, 1, 100.0f, 0.06 },  // and at least 60 ms
        { false, 0.0f, 120.0f, 1, 0, 650.0f, 0.65 },
    };
    for (const auto& c : cases)
    {
        Settings s;
        s.delaySync = c.sync;
        s.hostBpm = c.host;
        s.globalBpm = c.global;
        s.delayDivision = c.division;
        s.delayMode = c.mode;
        s.time = c.time;
        EXPECT_NEAR (fpAudio::postTiming::delaySeconds (s), c.seconds, 1e-12);
    }
}

// Once the correction has glided to its targets, the stage's measured response is the fit's
// section response (the 40 sections at the fitted gains): per channel the linked curve, or in
// "Stereo unlinked" the blend of the linked and the channel's own curve, both scaled by the
// match amount. The curves are real fits of a player's spectra toward a reference.
TEST (AfterMatch, SettledCorrectionMeasuresAsTheFitsSectionResponse)
{
    constexpr double rate = 48000.0;
    fpAudio::Spectrum reference{}, linked{}, left{}, right{};
    for (int i = 0; i < fpAudio::numBands; ++i)
    {
        const auto k = static_cast<size_t> (i);
        const double octave = std::log2 (fpAudio::bandFrequency (i) / 1000.0);
        reference[k] = static_cast<float> (-3.0 * octave + 2.0 * std::sin (1.3 * octave));
        linked[k] = static_cast<float> (-1.0 * octave);
        left[k] = static_cast<float> (-1.5 * octave + std::cos (2.0 * octave));
        right[k] = static_cast<float> (0.5 * octave);
    }
    fpAudio::CorrectionCurves curves{};
    curves[0] = fpAudio::fitCorrection (reference, linked, rate, fpAudio::MatchStyle::full);
    curves[1] = fpAudio::fitCorrection (reference, left, rate, fpAudio::MatchStyle::full);
    curves[2] = fpAudio::fitCorrection (reference, right, rate, fpAudio::MatchStyle::gentle);
    ASSERT_GT (*std::max_element (curves[0].begin(), curves[0].end()), 1.0f);

    struct Case
    {
        int mode;
        float link, amount;
    };
    for (const auto& c : { Case{ 1, 0.6f, 1.0f }, Case{ 2, 0.25f, 0.8f }, Case{ 0, 0.7f, 0.5f } })
    {
        Engine engine;
        engine.prepare (rate, 128);
        auto s = effectsOff();
        s.output = -18.0f;
        s.mode = c.mode;
        s.link = c.link;
        s.amount = c.amount;
        settle (engine, s, curves, true, 2.0, rate);

        const size_t length = static_cast<size_t> (rate);
        const float impulse = 0.01f;
        Stereo in (length);
        in.left[0] = in.right[0] = impulse;
        const auto out = runAfterMatch (engine, in, s, curves, true);
        const double scale = 2.0 * impulse * std::pow (10.0, s.output / 20.0);

        for (int ch = 0; ch < 2; ++ch)
        {
            fpAudio::CorrectionGains gains{};
            for (size_t j = 0; j < gains.size(); ++j)
            {
                const float own = curves[static_cast<size_t> (1 + ch)][j];
                const float curve =
                    c.mode == 2 ? c.link * curves[0][j] + (1.0f - c.link) * own : curves[0][j];
                gains[j] = curve * c.amount;
            }
            for (double f = 40.0; f < 16000.0; f *= 1.09)
            {
                const double expected = fpAudio::responseDb (gains, static_cast<float> (f), rate);
                const double measured = db (dtftMagnitude (out[ch], 0, length, f, rate) / scale);
                ASSERT_NEAR (measured, expected, 0.01)
                    << "mode " << c.mode << " channel " << ch << " at " << f;
            }
        }
    }
}

// Switching the correction off glides its gains to 0 dB one-pole with a 60 ms time constant.
TEST (AfterMatch, CorrectionFadesOutWithASixtyMillisecondGlide)
{
    constexpr double rate = 48000.0;
    constexpr int band = 20;
    const double freq = fpAudio::eqFrequency (band);
    auto curves = flatCurves();
    curves[0][band] = 9.0f;

    Engine engine;
    engine.prepare (rate, 64);
    auto s = effectsOff();
    s.output = -12.0f;
    Stereo tone;
    tone.left = tone.right = sine (static_cast<size_t> (rate), freq, rate, 0.05f);
    runAfterMatch (engine, tone, s, curves, true, 64);

    const auto out = runAfterMatch (engine, tone, s, curves, false, 64);
    const double unity = 2.0 * 0.05 * std::pow (10.0, s.output / 20.0);
    // The band's gain in dB, measured over six periods centred on each moment.
    const auto window = static_cast<size_t> (std::round (6.0 * rate / freq));
    const auto gainAt = [&] (double seconds)
    {
        const auto from = static_cast<size_t> (seconds * rate) - window / 2;
        const double amplitude = 2.0 * dtftMagnitude (out.left, from, window, freq, rate) / window;
        return db (amplitude / unity);
    };
    EXPECT_NEAR (gainAt (0.01), 9.0 * std::exp (-0.01 / 0.06), 0.4);
    EXPECT_NEAR (gainAt (0.06), 9.0 * std::exp (-1.0), 0.4);
    EXPECT_NEAR (gainAt (0.18), 9.0 * std::exp (-3.0), 0.3);
    EXPECT_NEAR (gainAt (0.6), 0.0, 0.05);
}

// Non-finite samples are silence to the stage: NaN and infinite bursts give exactly the output
// that zeros in their place give, with every effect running; enormous finite bursts stay
// finite and inside the clip.
TEST (AfterMatch, NonFiniteAndHugeBurstsNeverLeaveTheStage)
{
    constexpr double rate = 48000.0;
    auto s = Settings{};
    s.chorusMix = 0.6f;
    s.doubler = 0.7f;
    s.reverb = 0.5f;
    s.delay = 0.4f;
    s.delayFeedback = 0.8f;
    s.eq750 = 6.0f;
    s.gEq4000 = -5.0f;
    auto curves = flatCurves();
    curves[0][10] = 5.0f;

    Stereo clean;
    clean.left = sine (static_cast<size_t> (2 * rate), 196.0, rate, 0.2f);
    clean.right = sine (static_cast<size_t> (2 * rate), 247.0, rate, 0.2f);
    auto bursts = clean, zeros = clean;
    const float nonFinite[] = { std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };
    for (size_t i = 20000; i < 20600; ++i)
    {
        bursts.left[i] = nonFinite[i % 3];
        bursts.right[i] = nonFinite[(i + 1) % 3];
        zeros.left[i] = zeros.right[i] = 0.0f;
    }

    Engine a, b;
    a.prepare (rate, 256);
    b.prepare (rate, 256);
    const auto outBursts = runAfterMatch (a, bursts, s, curves, true, 256);
    const auto outZeros = runAfterMatch (b, zeros, s, curves, true, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < clean.size(); ++i)
            ASSERT_EQ (outBursts[ch][i], outZeros[ch][i]) << "channel " << ch << " sample " << i;

    auto huge = clean;
    for (size_t i = 30000; i < 30300; ++i)
    {
        huge.left[i] = (i % 2 == 0) ? 1.0e30f : -1.0e30f;
        huge.right[i] = (i % 7 < 3) ? 3.0e38f : -1.0e30f;
    }
    Engine c;
    c.prepare (rate, 256);
    const auto outHuge = runAfterMatch (c, huge, s, curves, true, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (float y : outHuge[ch])
        {
            ASSERT_TRUE (std::isfinite (y));
            ASSERT_LE (std::abs (y), 0.98f);
        }
}

// Impulses through the chorus or the doubler come back at the delay their LFO gives at that
// moment: the chorus 12 ms +- 5 ms x depth at its rate, the doubler 12 ms (left) and 19 ms
// (right) +- 1.8 ms at 0.37 Hz, the right channel's LFO ahead by 2.2 and 1.7 rad, and each copy's
// level is the wet gain stretched by the moving delay (a Doppler factor); with the
// doubler additive the delays are fixed whole samples and the copy is added at full level.
TEST (AfterMatch, ChorusAndDoublerDelaysFollowTheirLfos)
{
    constexpr double rate = 48000.0;
    struct Case
    {
        const char* name;
        bool chorus, additive;
        std::array<double, 2> base, offset;
        double swing, hz, wetGain;
    };
    const Case cases[] = {
        { "chorus", true, false, { 0.012, 0.012 }, { 0.0, 2.2 }, 0.0025, 1.2, 0.35 * 0.8 },
        { "doubler", false, false, { 0.012, 0.019 }, { 0.0, 1.7 }, 0.0018, 0.37, 0.5 * 0.8 },
        { "additive doubler", false, true, { 0.012, 0.019 }, { 0.0, 0.0 }, 0.0, 0.0, 0.8 },
    };
    for (const auto& c : cases)
    {
        Engine engine;
        engine.prepare (rate, 256);
        auto s = effectsOff();
        s.output = 0.0f;
        s.chorusOn = c.chorus;
        s.chorusMix = 1.0f; // held at 0.8
        s.doubler = c.chorus ? 0.0f : 0.8f;
        s.doublerAdditive = c.additive;

        const size_t spacing = 4800, first = 4800, count = 40;
        Stereo in (first + spacing * count);
        for (size_t k = 0; k < count; ++k)
            in.left[first + k * spacing] = in.right[first + k * spacing] = 0.1f;
        const auto out = runAfterMatch (engine, in, s, flatCurves(), false, 256);

        for (int ch = 0; ch < 2; ++ch)
            for (size_t k = 0; k < count; ++k)
            {
                const size_t at = first + k * spacing;
                const auto from = at + static_cast<size_t> ((c.base[ch] - 0.006) * rate);
                double sum = 0.0, moment = 0.0;
                for (size_t i = from; i < from + static_cast<size_t> (0.012 * rate); ++i)
                {
                    sum += out[ch][i];
                    moment += out[ch][i] * static_cast<double> (i);
                }
                const double emerged = moment / sum;
                const double phase = twoPi * c.hz * emerged / rate + c.offset[ch];
                const double lfo = std::sin (phase);
                // A moving read position stretches the copy: its samples sum to 1 / (1 - delay'),
                // give or take where the interpolation's samples fall (about 1%).
                const double slope = c.swing * twoPi * c.hz * std::cos (phase);
                ASSERT_NEAR (sum, 2.0 * 0.1 * c.wetGain / (1.0 - slope), 0.015 * sum)
                    << c.name << " channel " << ch << " impulse " << k;
                const double delay =
                    c.additive ? std::floor (c.base[ch] * rate) : (c.base[ch] + c.swing * lfo) * rate;
                EXPECT_NEAR (emerged - delay, static_cast<double> (at), 0.05)
                    << c.name << " channel " << ch << " impulse " << k;
            }
    }
}
