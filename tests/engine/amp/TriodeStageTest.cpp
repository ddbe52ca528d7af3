#include "engine/amp/TriodeStage.h"
#include "engine/amp/AmpCircuits.h"
#include "engine/amp/TriodeCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using fpAudio::TriodeCircuit;
using fpAudio::TriodeCurve;

namespace
{
// The triode equation written out independently of the model: plate current in amperes.
double tubeCurrent (double vgk, double vpk)
{
    if (vpk <= 0.0)
        return 0.0;
    double e = (vgk + vpk / 100.0) / 0.15;
    e = std::max (-80.0, std::min (80.0, e));
    return 6.5e-4 * std::pow (0.15 * std::log (1.0 + std::exp (e)), 1.5) * (1.0 - std::exp (-vpk / 25.0));
}

// Current the load line carries at plate voltage vp.
double loadLineCurrent (double vp, double rp)
{
    return (300.0 - vp) / rp;
}

std::vector<TriodeCircuit> allCircuits()
{
    std::vector<TriodeCircuit> circuits;
    for (const auto& s : fpAudio::ampStageCircuits())
        circuits.push_back (s.triode);
    circuits.push_back ({ 150000.0, 1500.0, true }); // outside the amplifier set: built on its own
    circuits.push_back ({ 68000.0, 820.0, false });
    return circuits;
}
} // namespace

// At every tabulated point the plate voltage is where the load line and the triode equation
// carry the same current, with the cathode at its bias (bypassed) or at I * Rk (unbypassed).
TEST (TriodeCurve, EveryPointLiesOnTheLoadLine)
{
    for (const auto& circuit : allCircuits())
    {
        const auto curve = fpAudio::triode::sharedCurve (circuit);
        double worst = 0.0;
        for (int i = 0; i < TriodeCurve::points; ++i)
        {
            double g = -24.0 + i * 48.0 / 4096.0;
            if (g > curve->bias)
                g = curve->bias + 0.25 * std::log (1.0 + (g - curve->bias));
            const double vp = curve->quiescentPlate + curve->swing[static_cast<size_t> (i)];
            const double current = loadLineCurrent (vp, circuit.plateResistor);
            const double vk = circuit.cathodeBypassed ? curve->bias : current * circuit.cathodeResistor;
            worst = std::max (worst, std::abs (current - tubeCurrent (g - vk, vp - vk)));
        }
        // The swing is stored as float: a few ulps of ~200 V move the current by ~1e-9 A.
        EXPECT_LT (worst, 2.0e-8) << "Rp " << circuit.plateResistor << " Rk " << circuit.cathodeResistor;
    }
}

// The bias is the self-biased operating point at zero grid, and the quiescent plate voltage is
// the zero-grid solution; both sit on the load line.
TEST (TriodeCurve, BiasAndQuiescentPointAreTheZeroGridSolution)
{
    for (const auto& circuit : allCircuits())
    {
        const auto curve = fpAudio::triode::sharedCurve (circuit);
        const double selfBiasCurrent = curve->bias / circuit.cathodeResistor;
        const double selfBiasPlate = 300.0 - selfBiasCurrent * circuit.plateResistor;
        EXPECT_NEAR (tubeCurrent (-curve->bias, selfBiasPlate - curve->bias), selfBiasCurrent, 1.0e-9);
        EXPECT_GT (curve->bias, 0.1);
        EXPECT_LT (curve->bias, 20.0);

        const double q = curve->quiescentPlate;
        const double iq = loadLineCurrent (q, circuit.plateResistor);
        const double vk = circuit.cathodeBypassed ? curve->bias : iq * circuit.cathodeResistor;
        EXPECT_NEAR (iq, tubeCurrent (-vk, q - vk), 1.0e-9);
        EXPECT_GT (iq, 1.0e-6) << "the stage must conduct at rest";
        EXPECT_LT (q, 300.0);

        EXPECT_EQ (curve->swing[2048], 0.0f) << "zero grid must give zero swing";
    }
}

// More grid voltage draws more plate current, so the plate falls: the curve never rises, spans
// from near cutoff (plate near the supply) down to heavy conduction, and is steep around zero.
TEST (TriodeCurve, IsMonotoneFromCutoffToSaturation)
{
    for (const auto& circuit : allCircuits())
    {
        const auto curve = fpAudio::triode::sharedCurve (circuit);
        for (int i = 1; i < TriodeCurve::points; ++i)
            ASSERT_LE (curve->swing[static_cast<size_t> (i)], curve->swing[static_cast<size_t> (i - 1)])
                << "point " << i;

        EXPECT_NEAR (curve->swing.front(), 300.0 - curve->quiescentPlate, 1.0); // cut off
        EXPECT_LT (curve->swing.back(), 0.0f);                                  // conducting harder
        EXPECT_LT (curve->swing[2049], curve->swing[2048]);                     // live at the bias point
        EXPECT_LT (curve->swing[2048], curve->swing[2047]);
    }
}

TEST (TriodeCurve, IsBuiltOnceAndSharedAcrossThreadsAndRates)
{
    const auto& stages = fpAudio::ampStageCircuits();
    std::vector<const TriodeCurve*> seen (8, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back ([&, t] { seen[t] = fpAudio::triode::sharedCurve (stages[2].triode).get(); });
    for (auto& t : threads)
        t.join();
    for (const auto* p : seen)
        EXPECT_EQ (p, seen.front());

    // The shared curve is exactly the one a fresh build gives.
    const auto fresh = fpAudio::triode::buildCurve (stages[2].triode);
    EXPECT_TRUE (fresh.swing == seen.front()->swing);
    EXPECT_EQ (fresh.bias, seen.front()->bias);

    // Stages 0 and 3 are the same circuit and share one curve; other circuits do not.
    EXPECT_EQ (fpAudio::triode::sharedCurve (stages[0].triode),
               fpAudio::triode::sharedCurve (stages[3].triode));
    EXPECT_NE (fpAudio::triode::sharedCurve (stages[0].triode),
               fpAudio::triode::sharedCurve (stages[1].triode));

    fpAudio::TriodeStage a, b;
    const auto& c = stages[4];
    a.prepare (176400.0, c.triode.plateResistor, c.triode.cathodeResistor, c.triode.cathodeBypassed, 22,
               9000);
    b.prepare (192000.0, c.triode.plateResistor, c.triode.cathodeResistor, c.triode.cathodeBypassed, 22,
               9000);
    EXPECT_EQ (&a.transferCurve(), &b.transferCurve());
}

TEST (TriodeStage, TransferInterpolatesAndHoldsTheEndsBeyondTwentyFourVolts)
{
    const auto& c = fpAudio::ampStageCircuits()[1];
    fpAudio::TriodeStage stage;
    stage.prepare (192000.0, c.triode.plateResistor, c.triode.cathodeResistor, c.triode.cathodeBypassed,
                   c.highPassHz, c.lowPassHz);
    const auto& swing = stage.transferCurve().swing;
    const float step = 48.0f / 4096.0f;

    EXPECT_FLOAT_EQ (stage.transfer (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (stage.transfer (-12.0f), swing[1024]);
    EXPECT_NEAR (stage.transfer (0.5f * step), 0.5f * (swing[2048] + swing[2049]), 1e-4f);

    const float inf = std::numeric_limits<float>::infinity();
    for (float beyond : { -24.0f, -24.5f, -100.0f, -1.0e30f, -inf, std::nanf ("") })
        EXPECT_EQ (stage.transfer (beyond), swing.front()) << beyond;
    for (float beyond : { 24.5f, 100.0f, 1.0e30f, inf })
    {
        EXPECT_EQ (stage.transfer (beyond), stage.transfer (24.0f)) << beyond;
        EXPECT_NEAR (stage.transfer (beyond), swing.back(),
                     1.0e-3f * std::abs (swing[4095] - swing[4096]) + 1e-6f);
    }
}

// The curve stores swings about the quiescent point, so silence in gives silence out, also
// after a hard, grid-conducting burst has pushed the bias shift and the filters around.
TEST (TriodeStage, ZeroInputSettlesToZero)
{
    constexpr double rate = 192000.0;
    for (const auto& c : fpAudio::ampStageCircuits())
    {
        fpAudio::TriodeStage stage;
        stage.prepare (rate, c.triode.plateResistor, c.triode.cathodeResistor, c.triode.cathodeBypassed,
                       c.highPassHz, c.lowPassHz);
        for (int n = 0; n < 1000; ++n)
            ASSERT_EQ (stage.process (0.0f), 0.0f);

        float peak = 0.0f;
        for (int n = 0; n < static_cast<int> (0.3 * rate); ++n)
            peak =
                std::max (peak, std::abs (stage.process (10.0f * std::sin (6.283185f * 220.0f * n / rate))));
        EXPECT_GT (peak, 5.0f);

        float tail = 0.0f;
        for (int n = 0; n < static_cast<int> (2.0 * rate); ++n)
        {
            const float y = stage.process (0.0f);
            if (n > static_cast<int> (1.5 * rate))
                tail = std::max (tail, std::abs (y));
        }
        EXPECT_LT (tail, 1.0e-4f) << "high-pass " << c.highPassHz;
    }
}
