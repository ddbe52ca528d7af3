/*
 * Tests the microphone cabinet alone and inside the cabinet stage, which chooses between it and
 * the plain cabinet. The expected sound of MicCabinet is rebuilt from the grid: responses are
 * interpolated, convolved directly and summed with known gains. The CabinetStage tests instead
 * compare one rendered run with another, such as a changing run with two steady ones, or a
 * returning studio with a fresh one. Both classes keep signal state between blocks, so each run
 * prepares its own object and then feeds it consecutive blocks, which are processed in place.
 */
#include "engine/cabinet/MicCabinet.h"
#include "engine/cabinet/CabinetStage.h"
#include "tests/engine/cabinet/CabinetFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using fpAudio::MicCabinetSettings;

// Reference for the bilinear blend. Position 0..1 spans grid points 0 to 5 and distance 0..1 spans
// 0 to 2; both must lie in that range, as nothing here clamps them from below. Position 0.5 gives
// P = 2.5, so points 2 and 3 share the weight equally.
std::vector<float> interpolated (const fpAudio::MicGridBank& bank, int type, float position, float distance)
{
    const float P = position * 5.0f, D = distance * 2.0f;
    // Capping the lower index keeps p0 + 1 and d0 + 1 on the grid. At position 1, P is 5, p0 stays
    // 4 and fp becomes 1, so all the weight falls on point 5.
    const int p0 = std::min ((int) P, 4), d0 = std::min ((int) D, 1);
    const float fp = P - p0, fd = D - d0;
    std::vector<float> h ((size_t) bank.taps);
    for (int k = 0; k < bank.taps; ++k)
        h[(size_t) k] = (1 - fp) * (1 - fd) * bank.response (0, type, d0, p0)[k]
                        + fp * (1 - fd) * bank.response (0, type, d0, p0 + 1)[k]
                        + fd * (1 - fp) * bank.response (0, type, d0 + 1, p0)[k]
                        + fp * fd * bank.response (0, type, d0 + 1, p0 + 1)[k];
    return h;
}

// Renders stereo input through the microphone cabinet in blocks of 100 samples.
std::array<std::vector<float>, 2> renderMics (fpAudio::MicCabinet& mics, const std::vector<float>& left,
                                              const std::vector<float>& right,
                                              const MicCabinetSettings& settings)
{
    // The output starts as a copy of the input, and each buffer below only wraps pointers into it,
    // so process overwrites the samples where they lie. Both inputs must have the same length.
    std::array<std::vector<float>, 2> out{ left, right };
    for (size_t at = 0; at < left.size(); at += 100)
    {
        const int n = (int) std::min<size_t> (100, left.size() - at);
        float* channels[] = { out[0].data() + at, out[1].data() + at };
        juce::AudioBuffer<float> block (channels, 2, n);
        mics.process (block, settings);
    }
    return out;
}

// Largest jump between neighbouring samples within [begin, end). The sample before begin is not
// read, and a range of fewer than two samples gives 0.
double maxStep (const std::vector<float>& y, size_t begin, size_t end)
{
    double worst = 0.0;
    for (size_t n = begin + 1; n < end; ++n)
        worst = std::max (worst, (double) std::abs (y[n] - y[n - 1]));
    return worst;
}
} // namespace

// Each microphone is the FIR of its bilinearly interpolated grid responses, scaled by level
// and phase and placed by the pan law; a fresh studio with default settings plays mic A alone,
// centred.
TEST (MicCabinet, OutputIsTheInterpolatedKernelsWithLevelPhaseAndPan)
{
    const auto grid = fpAudio::originalMicGrid (48000.0);
    ASSERT_NE (grid, nullptr);
    // Must be the bank that defaults.bank selects below, or the reference would be built from
    // another cabinet.
    const auto& bank = grid->banks[1];
    const auto left = cabinetFixtures::noise (5000, 0.5f, 5);
    const auto right = cabinetFixtures::noise (5000, 0.5f, 6);

    struct Case
    {
        const char* name;
        MicCabinetSettings settings;
        // Linear factors that combine level, pan and phase, with inverted phase as a minus sign.
        std::array<double, 2> gainA, gainB; // left and right gain of each microphone
    };
    MicCabinetSettings defaults;
    defaults.studio = true;
    defaults.bank = 1;
    MicCabinetSettings both = defaults;
    both.A = { true, false, 2, 0, 0.5f, 0.25f, 0.0f, 0.0f };
    both.B = { true, true, 8, 0, 1.0f, 1.0f, -6.0f, 25.0f };
    // -6 dB is a factor of 0.501, which makes microphone B's gains about -0.287 on the left and
    // -0.641 on the right. The two pan factors for +25 have squares of 0.329 and 1.638, which sum
    // to 1.967, close to the 2 of a centred microphone.
    const double b = std::pow (10.0, -6.0 / 20.0);
    const std::vector<Case> cases{
        { "defaults", defaults, { 1.0, 1.0 }, { 0.0, 0.0 } },
        { "both microphones", both, { 1.0, 1.0 }, { -b * 0.573433, -b * 1.279701 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new object for each case, because the comparison starts at sample 0: the first
        // settings have to apply at once, with no glide from earlier ones.
        fpAudio::MicCabinet mics;
        mics.prepare (48000.0, grid, {});
        const auto out = renderMics (mics, left, right, c.settings);
        const auto hA = interpolated (bank, c.settings.A.type, c.settings.A.position, c.settings.A.distance);
        const auto hB = interpolated (bank, c.settings.B.type, c.settings.B.position, c.settings.B.distance);
        const std::array<const std::vector<float>*, 2> in{ &left, &right };
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto a = cabinetFixtures::directFir (hA, *in[(size_t) ch]);
            const auto bOut = cabinetFixtures::directFir (hB, *in[(size_t) ch]);
            double worst = 0.0, level = 0.0;
            for (size_t n = 0; n < a.size(); ++n)
            {
                // Convolution is linear, so the two microphones can be convolved separately and
                // added with their gains. In the defaults case B has gain 0 and drops out.
                const double want = c.gainA[(size_t) ch] * a[n] + c.gainB[(size_t) ch] * bOut[n];
                worst = std::max (worst, std::abs (out[(size_t) ch][n] - want));
                level = std::max (level, std::abs (want));
            }
            // The tolerance is relative to the loudest expected sample, 100 dB below it.
            EXPECT_LT (worst, 1e-5 * level) << "channel " << ch;
        }
    }
}

TEST (MicCabinet, PanLawIsEqualPowerWithThreeDbAtTheSides)
{
    for (float pan = -50.0f; pan <= 50.0f; pan += 0.5f)
    {
        const auto g = fpAudio::MicCabinet::panGains (pan);
        // Divided by 2 because a centred pan has gain 1 on both sides, a total power of 2, which
        // makes 0 dB the centre's own power.
        const double powerDb = 10.0 * std::log10 ((g[0] * g[0] + g[1] * g[1]) / 2.0);
        EXPECT_NEAR (powerDb, 0.0, 0.25) << "pan " << pan;
        const auto mirrored = fpAudio::MicCabinet::panGains (-pan);
        EXPECT_NEAR (g[0], mirrored[1], 1e-6f);
    }
    const auto hardLeft = fpAudio::MicCabinet::panGains (-50.0f);
    // The tolerance is tight enough to tell 3.0 dB from a factor of sqrt(2), which is 3.0103 dB
    // and would fail.
    EXPECT_NEAR (20.0 * std::log10 (hardLeft[0]), 3.0, 0.01);
    EXPECT_EQ (hardLeft[1], 0.0f);
    // A pan beyond the range is held at its end, so -80 equals -50 exactly.
    EXPECT_EQ (fpAudio::MicCabinet::panGains (-80.0f), hardLeft);
    EXPECT_EQ (fpAudio::MicCabinet::panGains (0.0f), (std::array<float, 2>{ 1.0f, 1.0f }));

    // Through a render: pan -50 leaves the right output silent and the left 3 dB up.
    const auto grid = fpAudio::originalMicGrid (48000.0);
    ASSERT_NE (grid, nullptr);
    const auto x = cabinetFixtures::noise (4000, 0.5f, 9);
    MicCabinetSettings s;
    s.studio = true;
    // Two objects, so that the panned one starts at pan -50. Were one object reused, a glide from
    // the centre could leak into the right channel, which must be exactly silent from the first
    // sample.
    fpAudio::MicCabinet centre, side;
    centre.prepare (48000.0, grid, {});
    side.prepare (48000.0, grid, {});
    const auto c = renderMics (centre, x, x, s);
    s.A.pan = -50.0f;
    const auto l = renderMics (side, x, x, s);
    double centreEnergy = 0.0, leftEnergy = 0.0, rightEnergy = 0.0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        centreEnergy += (double) c[0][n] * c[0][n];
        leftEnergy += (double) l[0][n] * l[0][n];
        rightEnergy += (double) l[1][n] * l[1][n];
    }
    EXPECT_NEAR (10.0 * std::log10 (leftEnergy / centreEnergy), 3.0, 0.01);
    EXPECT_EQ (rightEnergy, 0.0);
}

// A change of cabinet, microphone type, position, distance, phase or studio switch glides: no
// sample-to-sample step in the output is larger than the steady signal's own, before or after.
// The input is one tone, so every blend of the two settings is a tone no louder than the
// louder of them.
TEST (CabinetStage, ChangesGlideWithoutAStep)
{
    const auto grid = fpAudio::originalMicGrid (48000.0);
    ASSERT_NE (grid, nullptr);
    // 300 ms at 48 kHz, with the change requested at 100 ms.
    const int length = 14400, change = 4800;
    std::vector<float> x ((size_t) length);
    for (int n = 0; n < length; ++n)
        x[(size_t) n] = (float) (0.5 * std::sin (2 * M_PI * 1000.0 * n / 48000.0));

    struct Setting
    {
        int cabinet = 1;
        MicCabinetSettings mic{};
    };
    Setting studio;
    studio.mic.studio = true;
    struct Case
    {
        const char* name;
        Setting before, after;
        bool hardSwitchSteps; // splicing the two steady outputs makes a step this test sees
    };
    // Takes the setting by value, so each case edits its own copy and the shared studio base stays
    // as it is.
    auto with = [] (Setting s, std::function<void (Setting&)> edit)
    {
        edit (s);
        return s;
    };
    const std::vector<Case> cases{
        { "plain cabinet", {}, with ({}, [] (Setting& s) { s.cabinet = 2; }), true },
        { "studio cabinet", studio, with (studio, [] (Setting& s) { s.cabinet = 3; }), true },
        { "microphone type", studio, with (studio, [] (Setting& s) { s.mic.A.type = 8; }), false },
        { "position", studio, with (studio, [] (Setting& s) { s.mic.A.position = 1.0f; }), false },
        { "distance", studio, with (studio, [] (Setting& s) { s.mic.A.distance = 0.0f; }), false },
        { "phase", studio, with (studio, [] (Setting& s) { s.mic.A.phase = true; }), true },
        { "studio on", {}, studio, true },
        { "studio off", studio, Setting{}, true },
    };

    // Renders the tone through a fresh stage. A switchAt of length keeps the first setting
    // throughout, and 0 uses the second from the start, which gives the two steady runs.
    auto run = [&] (const Setting& before, const Setting& after, int switchAt)
    {
        fpAudio::CabinetStage stage;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a lambda that returns one.
        EXPECT_TRUE (stage.prepare (48000.0, 128, grid).wasOk());
        std::array<std::vector<float>, 2> out{ x, x };
        for (int at = 0; at < length; at += 128)
        {
            // Settings change only at block starts: for 4800 the first block to use the new one
            // begins at 4864, which is 38 * 128.
            const auto& s = at < switchAt ? before : after;
            float* channels[] = { out[0].data() + at, out[1].data() + at };
            juce::AudioBuffer<float> block (channels, 2, std::min (128, length - at));
            stage.process (block, s.cabinet, s.mic);
        }
        return out;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto out = run (c.before, c.after, change);
        const auto steadyBefore = run (c.before, c.before, length);
        const auto steadyAfter = run (c.after, c.after, 0);
        for (int ch = 0; ch < 2; ++ch)
        {
            // The measure skips the first 2400 samples, where the filters are still filling. A
            // steady 1 kHz tone at 48 kHz steps by at most 0.131 times its amplitude, so the
            // louder setting fixes the limit.
            const double own = std::max (maxStep (steadyBefore[(size_t) ch], 2400, (size_t) length),
                                         maxStep (steadyAfter[(size_t) ch], 2400, (size_t) length));
            EXPECT_LE (maxStep (out[(size_t) ch], 2400, (size_t) length), 1.02 * own) << "channel " << ch;
            if (c.hardSwitchSteps)
            {
                // The measure does see a switch made without a glide (at its worst moment).
                size_t at = (size_t) change;
                // The tone repeats every 48 samples, so 96 samples cover each of its phases. The
                // search keeps the point where jumping from the old output to the new one is
                // largest, since a splice at a lucky phase might hardly step.
                for (size_t n = (size_t) change; n < (size_t) change + 96; ++n)
                    if (std::abs (steadyAfter[(size_t) ch][n] - steadyBefore[(size_t) ch][n - 1])
                        > std::abs (steadyAfter[(size_t) ch][at] - steadyBefore[(size_t) ch][at - 1]))
                        at = n;
                auto spliced = steadyBefore[(size_t) ch];
                std::copy (steadyAfter[(size_t) ch].begin() + (std::ptrdiff_t) at,
                           steadyAfter[(size_t) ch].end(), spliced.begin() + (std::ptrdiff_t) at);
                EXPECT_GT (maxStep (spliced, 2400, (size_t) length), 1.2 * own) << "channel " << ch;
            }
        }
    }
}

// Switching the studio off and on again starts the microphones from a cleared state: the
// output after the return equals a fresh studio's fed only from the return onwards.
TEST (CabinetStage, StudioReturnsFromAClearedState)
{
    const auto grid = fpAudio::originalMicGrid (48000.0);
    ASSERT_NE (grid, nullptr);
    const auto x = cabinetFixtures::noise (9600, 0.4f, 21);
    MicCabinetSettings on;
    on.studio = true;
    MicCabinetSettings off = on;
    off.studio = false;

    fpAudio::CabinetStage stage;
    ASSERT_TRUE (stage.prepare (48000.0, 128, grid).wasOk());
    fpAudio::MicCabinet fresh;
    fresh.prepare (48000.0, grid, {});
    MicCabinetSettings freshSettings = on;
    // MicCabinet takes its bank from the settings, while the stage below gets it from cabinet 1;
    // the two must match.
    freshSettings.bank = 1;

    std::vector<float> got, want;
    for (int at = 0; at < 9600; at += 128)
    {
        // Rounded to blocks, the studio is off from sample 2432 and returns at 4864. The fresh one
        // receives its first block there too, so any microphone history kept from before the pause
        // would show as a difference.
        const bool studioOn = at < 2400 || at >= 4800;
        std::vector<float> l (x.begin() + at, x.begin() + at + 128), r = l;
        float* channels[] = { l.data(), r.data() };
        juce::AudioBuffer<float> block (channels, 2, 128);
        stage.process (block, 1, studioOn ? on : off);
        if (at >= 4800)
        {
            std::vector<float> fl (x.begin() + at, x.begin() + at + 128), fr = fl;
            float* freshChannels[] = { fl.data(), fr.data() };
            juce::AudioBuffer<float> freshBlock (freshChannels, 2, 128);
            fresh.process (freshBlock, freshSettings);
            // After the 16 ms mix glide the stage plays the studio alone.
            if (at >= 4800 + 1024)
            {
                // Starts at sample 5888, 1024 samples after the return and so past the 768 samples
                // of a 16 ms glide. Left alone is enough, as both channels carry the same input.
                got.insert (got.end(), l.begin(), l.end());
                want.insert (want.end(), fl.begin(), fl.end());
            }
        }
    }
    // With nothing collected the loop below would pass without comparing a sample.
    ASSERT_FALSE (got.empty());
    for (size_t n = 0; n < got.size(); ++n)
        ASSERT_NEAR (got[n], want[n], 1e-6f) << n;
}

// An empty grid (no readable cabinet) keeps the studio inactive: the plain cabinet plays.
TEST (CabinetStage, MissingGridPlaysThePlainCabinet)
{
    const auto x = cabinetFixtures::noise (2048, 0.4f, 2);
    MicCabinetSettings on;
    on.studio = true;
    // Separate stages, because each keeps its own filter history; both get the same blocks, so the
    // outputs must match exactly.
    fpAudio::CabinetStage withoutGrid, plainOnly;
    ASSERT_TRUE (withoutGrid.prepare (48000.0, 256, nullptr).wasOk());
    ASSERT_TRUE (plainOnly.prepare (48000.0, 256, nullptr).wasOk());
    for (int at = 0; at < 2048; at += 256)
    {
        std::vector<float> a (x.begin() + at, x.begin() + at + 256), a2 = a, b = a, b2 = a;
        float* ca[] = { a.data(), a2.data() };
        float* cb[] = { b.data(), b2.data() };
        juce::AudioBuffer<float> ba (ca, 2, 256), bb (cb, 2, 256);
        withoutGrid.process (ba, 2, on);
        plainOnly.processPlain (bb, 2);
        ASSERT_EQ (a, b);
        EXPECT_FALSE (withoutGrid.studioAudible());
    }
}

// With the original voicings the studio's bank is the cabinet choice ("cabMicBank" is ignored);
// the private source has no grid, so choosing it plays the plain cabinet.
TEST (CabinetStage, BankFollowsTheCabinetChoiceAndThePrivateSourcePlaysPlain)
{
    const auto grid = fpAudio::originalMicGrid (48000.0);
    ASSERT_NE (grid, nullptr);
    const auto x = cabinetFixtures::noise (4800, 0.4f, 41);
    // The cabinet is 2 in both branches, so runs can differ only through the microphone settings
    // or the entry point. With plainOnly set, mic is not used.
    auto run = [&] (MicCabinetSettings mic, bool plainOnly)
    {
        fpAudio::CabinetStage stage;
        EXPECT_TRUE (stage.prepare (48000.0, 160, grid).wasOk());
        std::array<std::vector<float>, 2> out{ x, x };
        for (int at = 0; at < 4800; at += 160)
        {
            float* channels[] = { out[0].data() + at, out[1].data() + at };
            juce::AudioBuffer<float> block (channels, 2, 160);
            if (plainOnly)
                stage.processPlain (block, 2);
            else
                stage.process (block, 2, mic);
        }
        return out;
    };
    MicCabinetSettings mic;
    mic.studio = true;
    std::vector<std::array<std::vector<float>, 2>> byBank;
    for (int bank : { 0, 2, 5, 40 })
    {
        mic.bank = bank;
        byBank.push_back (run (mic, false));
    }
    for (size_t i = 1; i < byBank.size(); ++i)
        EXPECT_EQ (byBank[i][0], byBank[0][0]) << "bank setting " << i;

    const auto plain = run (mic, true);
    // Shows that the studio was really heard in the runs above; if they had all fallen back to the
    // plain cabinet, they would also have agreed with each other.
    EXPECT_NE (byBank[0][0], plain[0]);
    // The studio switch stays on here, so the source setting alone has to bring back the plain
    // cabinet.
    mic.source = true;
    const auto privateSource = run (mic, false);
    EXPECT_EQ (privateSource[0], plain[0]);
    EXPECT_EQ (privateSource[1], plain[1]);
}
