#include "engine/amp/TriodeCurve.h"

#include "engine/amp/AmpCircuits.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace fpAudio
{
namespace triode
{
double plateCurrent (double gridToCathode, double plateToCathode) noexcept
{
    if (plateToCathode <= 0.0)
        return 0.0;

    const double e = std::clamp ((gridToCathode + plateToCathode / 100.0) / 0.15, -80.0, 80.0);
    const double softplus = 0.15 * std::log1p (std::exp (e));
    return 6.5e-4 * softplus * std::sqrt (softplus) * (1.0 - std::exp (-plateToCathode / 25.0));
}

double solvePlate (double grid, const TriodeCircuit& circuit, double fixedBias) noexcept
{
    double lo = 0.0;
    double hi = TriodeCurve::supply;
    for (int halving = 0; halving < 48; ++halving)
    {
        const double vp = 0.5 * (lo + hi);
        const double current = (TriodeCurve::supply - vp) / circuit.plateResistor;
        const double vk = circuit.cathodeBypassed ? fixedBias : current * circuit.cathodeResistor;
        if (current > plateCurrent (grid - vk, vp - vk))
            lo = vp;
        else
            hi = vp;
    }
    return 0.5 * (lo + hi);
}

TriodeCurve buildCurve (const TriodeCircuit& circuit)
{
    TriodeCurve curve;
    curve.circuit = circuit;

    // The bias is the cathode voltage the unbypassed stage settles at with the grid at 0 V;
    // a bypassed cathode holds it fixed.
    TriodeCircuit selfBiased = circuit;
    selfBiased.cathodeBypassed = false;
    const double biasPlate = solvePlate (0.0, selfBiased, 0.0);
    curve.bias = (TriodeCurve::supply - biasPlate) / circuit.plateResistor * circuit.cathodeResistor;
    curve.quiescentPlate = solvePlate (0.0, circuit, curve.bias);

    for (int i = 0; i < TriodeCurve::points; ++i)
    {
        double g = TriodeCurve::gridAt (i);
        if (g > curve.bias)
            g = curve.bias + 0.25 * std::log1p (g - curve.bias); // grid conduction
        curve.swing[static_cast<size_t> (i)] =
            static_cast<float> (solvePlate (g, circuit, curve.bias) - curve.quiescentPlate);
    }
    return curve;
}

namespace
{
// Every distinct circuit of the amplifier stages, built once. The circuits are independent, so
// they are built side by side (one thread each) to keep the first prepare short; if a thread
// cannot be started, that curve is built on the calling thread. Either way the curves are the
// same numbers.
struct CurveCache
{
    std::vector<std::shared_ptr<const TriodeCurve>> curves;

    CurveCache()
    {
        std::vector<TriodeCircuit> distinct;
        for (const auto& stage : ampStageCircuits())
            if (std::find (distinct.begin(), distinct.end(), stage.triode) == distinct.end())
                distinct.push_back (stage.triode);

        std::vector<TriodeCurve> built (distinct.size());
        std::vector<std::thread> workers;
        for (size_t i = 1; i < distinct.size(); ++i)
        {
            try
            {
                workers.emplace_back ([&built, &distinct, i] { built[i] = buildCurve (distinct[i]); });
            }
            catch (const std::system_error&)
            {
                built[i] = buildCurve (distinct[i]);
            }
        }
        built[0] = buildCurve (distinct[0]);
        for (auto& w : workers)
            w.join();

        for (auto& c : built)
            curves.push_back (std::make_shared<const TriodeCurve> (std::move (c)));
    }
};
} // namespace

std::shared_ptr<const TriodeCurve> sharedCurve (const TriodeCircuit& circuit)
{
    static const CurveCache cache; // thread-safe one-time construction
    for (const auto& c : cache.curves)
        if (c->circuit == circuit)
            return c;
    return std::make_shared<const TriodeCurve> (buildCurve (circuit));
}

std::shared_ptr<const TriodeCurve> silentCurve()
{
    static const auto silent = std::make_shared<const TriodeCurve>();
    return silent;
}
} // namespace triode
} // namespace fpAudio
