/*
 * Readies a triode stage for its sample rate by fetching the shared curve, designing both filters
 * and deriving the bias-shift smoothing.
 */
#include "engine/amp/TriodeStage.h"

namespace fpAudio
{

void TriodeStage::prepare (double sampleRate, double plateResistor, double cathodeResistor,
                           bool cathodeBypassed, double highPassHz, double lowPassHz)
{
    curve = triode::sharedCurve ({ plateResistor, cathodeResistor, cathodeBypassed });
    highPass.highpass (sampleRate, highPassHz, 0.707);
    lowPass.lowpass (sampleRate, lowPassHz, 0.707);
    shiftCoefficient = std::exp (-1.0 / (0.045 * sampleRate));
    // The smoother's steady gain is thus 0.15: a grid held at +4 V settles to a 0.3 V shift.
    shiftInput = (1.0 - shiftCoefficient) * 0.15;
    reset();
}

void TriodeStage::reset() noexcept
{
    highPass.reset();
    lowPass.reset();
    shift = 0.0;
}

} // namespace fpAudio
