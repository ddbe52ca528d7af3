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
    inline float process (float grid) noexcept
    {
        shift = shiftCoefficient * shift + (1.0f - shiftCoefficient) * 0.15f * std::max (grid - 2.0f, 0.0f);
        const float y = transfer (grid - shift);
        return static_cast<float> (highPass.process (lowPass.process (y)));
    }

    // The curve alone, linearly interpolated; grids beyond +-24 V (and NaN, which reads as
    // -24 V) give the end points. The position is computed in double so that microvolt
    // signals around the quiescent point keep their resolution.
    inline float transfer (float grid) const noexcept
    {
        constexpr double scale = (TriodeCurve::points - 1) / TriodeCurve::gridSpan;
        constexpr double last = (TriodeCurve::points - 1) - 0.001;
        double p = (static_cast<double> (grid) - TriodeCurve::gridMin) * scale;
        p = p > 0.0 ? std::min (p, last) : 0.0;
        const int i = static_cast<int> (p);
        const float* t = curve->swing.data() + i;
        return t[0] + static_cast<float> (p - i) * (t[1] - t[0]);
    }

    const TriodeCurve& transferCurve() const noexcept { return *curve; }

private:
    std::shared_ptr<const TriodeCurve> curve;
    Biquad highPass;
    Biquad lowPass;
    float shift = 0.0f;
    float shiftCoefficient = 0.0f;
};

} // namespace fpAudio
