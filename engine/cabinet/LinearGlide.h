#pragma once

namespace fpAudio
{

// A value that moves to its target in a straight line over a fixed number of samples. A new
// target restarts the line from the current value; a length below 1 jumps at once.
struct LinearGlide
{
    float current = 0.0f;
    float target = 0.0f;
    int samplesLeft = 0;
    float step = 0.0f;
    int length = 0;

    void setLength (int samples) noexcept { length = samples; }

    // Current and target both become `value`, with no movement left.
    void jump (float value) noexcept
    {
        current = target = value;
        samplesLeft = 0;
        step = 0.0f;
    }

    void setTarget (float value) noexcept
    {
        if (value == target)
            return;
        target = value;
        if (length < 1)
        {
            jump (value);
            return;
        }
        samplesLeft = length;
        step = (target - current) / (float) length;
    }

    bool isMoving() const noexcept { return samplesLeft > 0; }

    // Advances one sample and returns the new value.
    float next() noexcept
    {
        if (samplesLeft > 0)
        {
            --samplesLeft;
            current = samplesLeft == 0 ? target : current + step;
        }
        return current;
    }
};

} // namespace fpAudio
