#pragma once

#include "engine/amp/TriodeCurve.h"
#include "engine/core/Biquad.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace fpAudio
{

// One triode gain stage: the tabulated plate-voltage curve of its circuit, a slow grid-bias
// shift that follows grid conduction, and the stage's coupling high-pass and treble low-pass.
// A plain value type; the curve is shared and immutable (see triode::sharedCurve).
class TriodeStage
{
public:
    TriodeStage()
        : curve (triode::silentCurve())
    {
    }

    // Looks up (or builds) the circuit's curve and designs the filters. May allocate and
    // block on the first use of a circuit; never call on the audio thread.
    void prepare (double sampleRate, double plateResistor, double cathodeResistor, bool cathodeBypassed,
                  double highPassHz, double lowPassHz);

    // Clears the filters' state and the bias shift.
    void reset() noexcept;

    // One sample: grid voltage in, plate-voltage swing out (volts). Audio-thread safe.
    inline float process (float grid) noexcept { return static_cast<float> (processSample (grid)); }

    // The same in double precision, for chains of stages that stay in double between stages.
    inline double processSample (double grid) noexcept
    {
        // The grid-current bias shift: it follows the part of the grid swing above +2 V.
        const double over = grid - 2.0;
        const double conduction = over > 0.0 ? over : 0.0;
        shift = shiftCoefficient * shift + shiftInput * conduction;
        return highPass.process (lowPass.process (transfer (grid - shift)));
    }

    // The curve alone, linearly interpolated; grids beyond +-24 V (and NaN, which reads as
    // -24 V) give the end points. The position is computed in double so that microvolt
    // signals around the quiescent point keep their resolution.
    inline double transfer (double grid) const noexcept
    {
        constexpr double scale = (TriodeCurve::points - 1) / TriodeCurve::gridSpan;
        constexpr double offset = -TriodeCurve::gridMin * scale;
        constexpr double last = (TriodeCurve::points - 1) - 0.001;
        double p = grid * scale + offset;
        p = p > 0.0 ? p : 0.0; // NaN reads as the first point
        p = p < last ? p : last;
        const int i = static_cast<int> (p);
        const float* t = curve->swing.data() + i;
        const double t0 = t[0];
        return t0 + (p - i) * (static_cast<double> (t[1]) - t0);
    }

    const TriodeCurve& transferCurve() const noexcept { return *curve; }

private:
    friend class TubeAmplifierPair; // runs this design two channels at a time

    std::shared_ptr<const TriodeCurve> curve;
    Biquad highPass;
    Biquad lowPass;
    double shift = 0.0;
    double shiftCoefficient = 0.0;
    double shiftInput = 0.0; // (1 - coefficient) * 0.15
};

} // namespace fpAudio
