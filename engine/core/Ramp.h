#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace fpAudio
{

// True when two values are equal within one float epsilon of the larger magnitude (or within
// the smallest normal float of each other); non-finite values compare exactly.
inline bool nearlyEqual (float a, float b) noexcept
{
    if (!(std::isfinite (a) && std::isfinite (b)))
        return a == b;
    const float diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min()
           || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

// A linear smoothed value: after a new target it moves from its current value to the target in
// equal steps over `length` samples, then rests there. Arithmetic and stepping are those of the
// framework's linear SmoothedValue; a target that is nearly equal to the current target (see
// nearlyEqual) is ignored instead of restarting the ramp, so a control that jitters by a rounding
// error never re-triggers a glide. Plain value type, audio-thread safe.
class Ramp
{
public:
    // Sets the ramp length in samples and puts the ramp at rest on its current target.
    // A length below 1 makes every new target take effect at once.
    void setLength (int samples) noexcept
    {
        length = samples;
        setCurrentAndTarget (targetValue);
    }

    // Jumps to a value and rests there.
    void setCurrentAndTarget (float value) noexcept
    {
        targetValue = currentValue = value;
        countdown = 0;
    }

    // Starts a glide from the current value to `value` unless `value` is nearly the target.
    void setTarget (float value) noexcept
    {
        if (nearlyEqual (value, targetValue))
            return;
        if (length <= 0)
        {
            setCurrentAndTarget (value);
            return;
        }
        targetValue = value;
        countdown = length;
        step = (targetValue - currentValue) / static_cast<float> (countdown);
    }

    // Jumps to the current target.
    void finish() noexcept { setCurrentAndTarget (targetValue); }

    // Advances one sample and returns the new value.
    inline float next() noexcept
    {
        if (countdown <= 0)
            return targetValue;
        --countdown;
        currentValue = countdown > 0 ? currentValue + step : targetValue;
        return currentValue;
    }

    float current() const noexcept { return currentValue; }
    float target() const noexcept { return targetValue; }
    bool isMoving() const noexcept { return countdown > 0; }
    int lengthInSamples() const noexcept { return length; }

private:
    float currentValue = 0.0f;
    float targetValue = 0.0f;
    float step = 0.0f;
    int countdown = 0;
    int length = 0;
};

// Level in dB to linear gain; -100 dB or less is silence.
inline float dbToGain (float db) noexcept
{
    return db <= -100.0f ? 0.0f : std::pow (10.0f, db / 20.0f);
}

} // namespace fpAudio
