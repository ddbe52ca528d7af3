#include "engine/core/Engine.h"
#include "engine/input/CleanStage.h"
#include "tests/engine/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engineTest;
using fpAudio::Engine;
using fpAudio::Settings;

namespace
{
constexpr double rate = 48000.0;

Stereo analog (Engine& e, const Stereo& x, const Settings& s, int block = 128)
{
    return runBlocks (x, block, [&] (juce::AudioBuffer<float>& b) { e.beforeMatch (b, s, false); });
}

Stereo wholeRig (Engine& e, const Stereo& x, const Settings& s, const fpAudio::CorrectionCurves& curves,
                 int block = 128)
{
    return runBlocks (x, block,
                      [&] (juce::AudioBuffer<float>& b)
                      {
                          fpAudio::cleanStage (e, nullptr, nullptr, b, s, 0);
                          e.afterMatch (b, s, curves, true);
                      });
}
} // namespace

// A 5 kHz tone driven hard into each voicing. At 48 kHz the settled output repeats every 48
// samples, so all of its energy sits on multiples of 1 kHz: the true harmonics on multiples of
// 5 kHz, and whatever folded back from above the Nyquist frequency on the others. The
// amplifiers clip hard enough to make harmonics far beyond even the oversampled band, so some
// folding is inherent; at four times the rate the folded energy stays more than 25 dB below the
// harmonics, and at least 15 dB below what the same amplifier folds when run at the base rate.
TEST (AnalogPath, DrivenFiveKilohertzToneFoldsLittleEnergy)
{
    const auto foldedDb = [] (const std::vector<float>& y)
    {
        const size_t from = static_cast<size_t> (rate / 2), count = 4800;
        double harmonic = 0.0, folded = 0.0;
        for (int k = 1; k <= 23; ++k)
        {
            const double m = dtftMagnitude (y, from, count, 1000.0 * k, rate);
            (k % 5 == 0 ? harmonic : folded) += m * m;
        }
        return 10.0 * std::log10 (folded / harmonic);
    };

    for (int voicing = 0; voicing < 5; ++voicing)
    {
        Engine e;
        e.prepare (rate, 128);
        Settings s;
        s.amp = voicing;
        s.drive = 1.0f;
        s.master = 0.8f;
        s.input = 12.0f;
        s.cabOn = false;
        Stereo x;
        x.left = x.right = sine (static_cast<size_t> (rate), 5000.0, rate, 0.5f);
        const double oversampled = foldedDb (analog (e, x, s).left);

        fpAudio::TubeAmplifier baseRate;
        baseRate.prepare (rate, voicing);
        baseRate.configure (0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
        std::vector<float> y (x.size());
        for (size_t i = 0; i < x.size(); ++i)
            y[i] = baseRate.process (4.0f * x.left[i], s.drive, s.master);
        const double plain = foldedDb (y);

        EXPECT_LT (oversampled, -25.0) << "voicing " << voicing;
        EXPECT_LT (oversampled, plain - 15.0) << "voicing " << voicing << " at the base rate " << plain;
    }
}

// Nothing non-finite leaves the engine. NaN and infinite bursts are silence to it (the whole
// rig's output equals that of zeros in their place); enormous finite bursts are clamped ahead
// of the amplifier, and the rig recovers from them to the clean run's level.
TEST (AnalogPath, NoNaNOrInfinityLeavesTheEngineForAnyBurst)
{
    Settings s;
    s.amp = 2;
    s.gateOn = true;
    s.chorusMix = 0.5f;
    s.doubler = 0.5f;
    s.delay = 0.3f;
    s.reverb = 0.4f;
    s.pedal = 6;
    auto curves = flatCurves();
    curves[0][12] = 4.0f;

    const size_t n = static_cast<size_t> (5 * rate);
    Stereo clean;
    clean.left = sine (n, 110.0, rate, 0.3f);
    clean.right = sine (n, 146.8, rate, 0.3f);
    auto nonFinite = clean, zeros = clean, huge = clean;
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (size_t i = 48000; i < 57600; ++i)
    {
        nonFinite.left[i] = bad[i % 3];
        nonFinite.right[i] = bad[(i / 7) % 3];
        zeros.left[i] = zeros.right[i] = 0.0f;
        huge.left[i] = i % 2 ? 1.0e30f : -1.0e30f;
        huge.right[i] = (i / 13) % 2 ? 3.0e38f : -1.0e30f;
    }

    const auto render = [&] (const Stereo& x)
    {
        Engine e;
        e.prepare (rate, 128);
        return wholeRig (e, x, s, curves);
    };
    const auto outClean = render (clean), outNonFinite = render (nonFinite), outZeros = render (zeros),
               outHuge = render (huge);
    for (const auto* out : { &outNonFinite, &outHuge })
        for (int c = 0; c < 2; ++c)
            for (float v : (*out)[c])
            {
                ASSERT_TRUE (std::isfinite (v));
                ASSERT_LE (std::abs (v), 0.98f);
            }
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ (outNonFinite[c][i], outZeros[c][i]) << c << " " << i;

    const size_t tail = static_cast<size_t> (4 * rate), second = static_cast<size_t> (rate);
    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR (db (rms (outHuge[c], tail, second)), db (rms (outClean[c], tail, second)), 0.5) << c;
}

// With the amplifier off the path is linear and flat in the audio band (the oversampling
// filters, the two DC-blocking high-passes), so a tone comes out at its own level.
TEST (AnalogPath, AmplifierOffPassesTheBandAtUnity)
{
    Engine e;
    e.prepare (rate, 128);
    Settings s;
    s.ampOn = false;
    s.cabOn = false;
    for (double f : { 200.0, 1000.0, 8000.0 })
    {
        Stereo x;
        x.left = x.right = sine (24000, f, rate, 0.5f);
        const auto y = analog (e, x, s);
        EXPECT_NEAR (db (rms (y.left, 12000, 12000) / rms (x.left, 12000, 12000)), 0.0, 0.05) << f;
    }
}

// Switching voicings crossfades over 40 ms: half-way through both models contribute, and
// afterwards the output is that of the new voicing alone.
TEST (AnalogPath, VoicingChangeCrossfadesOverFortyMilliseconds)
{
    Settings from, to;
    from.amp = 1;
    to.amp = 3;
    from.cabOn = to.cabOn = false;
    Stereo x;
    x.left = x.right = sine (static_cast<size_t> (rate), 220.0, rate, 0.2f);

    Engine a, b, c;
    for (auto* e : { &a, &b, &c })
        e->prepare (rate, 96);
    analog (a, x, from, 96);
    const auto switched = analog (a, x, to, 96);
    analog (b, x, from, 96);
    const auto stayed = analog (b, x, from, 96);
    analog (c, x, to, 96);
    const auto target = analog (c, x, to, 96);

    const int ramp = static_cast<int> (0.04 * rate);
    const auto at = [] (const Stereo& y, int i) { return y.left[static_cast<size_t> (i)]; };
    const double mid = at (switched, ramp / 2), mixed = 0.5 * (at (stayed, ramp / 2) + at (target, ramp / 2));
    EXPECT_NEAR (mid, mixed, 0.2 * std::abs (at (target, ramp / 2) - at (stayed, ramp / 2)) + 1e-3);
    EXPECT_GT (std::abs (at (target, ramp / 2) - at (stayed, ramp / 2)), 1e-3);
    // The new model started from rest; once its slow states have settled it sounds alone.
    for (int i = 34000; i < 34480; ++i)
        ASSERT_NEAR (at (switched, i), at (target, i), 3e-3) << i;
}

// Both channels fed the same guitar and then, mid-take, different signals: each channel's
// output is, sample for sample, what an engine gives whose two channels carry that channel's
// signal throughout (the engine runs one channel's amplifiers while the two are the same and
// lets the other catch up when they part).
TEST (AnalogPath, ChannelsThatPartAfterSharingAnInputKeepTheirOwnHistory)
{
    const size_t half = 24000;
    const auto shared = sine (half, 196.0, rate, 0.3f);
    const auto laterLeft = sine (half, 196.0, rate, 0.3f), laterRight = sine (half, 261.6, rate, 0.2f);
    const auto join = [] (std::vector<float> a, const std::vector<float>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    };
    Stereo parting, allLeft, allRight;
    parting.left = join (shared, laterLeft);
    parting.right = join (shared, laterRight);
    allLeft.left = allLeft.right = parting.left;
    allRight.left = allRight.right = parting.right;

    Settings s;
    s.amp = 2;
    s.cabOn = false;
    s.drive = 0.9f;
    const auto render = [&] (const Stereo& x)
    {
        auto e = std::make_unique<Engine>();
        e->prepare (rate, 128);
        return analog (*e, x, s);
    };
    const auto y = render (parting), left = render (allLeft), right = render (allRight);
    for (size_t i = 0; i < parting.size(); ++i)
    {
        ASSERT_EQ (y.left[i], left.left[i]) << i;
        ASSERT_EQ (y.right[i], right.right[i]) << i;
        ASSERT_EQ (left.left[i], left.right[i]) << i;
    }
}
