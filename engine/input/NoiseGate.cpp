// The noise gate around the rig: a peak detector with hysteresis and hold opens and closes each
// channel; the gate gain follows with a fast attack and a slow release. The gains are measured
// ahead of the rig and applied after it.
#include "engine/core/Engine.h"

#include <cmath>

namespace fpAudio
{

// Fills gateGains for a later applyCapturedGate and leaves the level of x ungated. The detector
// reads the signal before the high-pass, and each channel keeps its own state from block to block.
void Engine::gateCapturedInput (Buffer& buffer, const Settings& s, bool withHighPass) noexcept
{
    const int numChannels = std::min (channels, buffer.getNumChannels());
    const int n = buffer.getNumSamples();
    const int stored = std::min (n, gateGains.getNumSamples());

    for (int c = 0; c < numChannels; ++c)
    {
        float* x = buffer.getWritePointer (c);
        float* gains = gateGains.getWritePointer (c);
        auto& g = gate[static_cast<size_t> (c)];
        auto& hp = inputHighPass[static_cast<size_t> (c)];

        if (!s.gateOn)
        {
            g = GateChannel{ 0.0f, 1.0f, false, 0 };
            std::fill (gains, gains + stored, 1.0f);
            for (int i = 0; i < n; ++i)
            {
                // A NaN or infinity would stay in the recursive filter's state and spoil later
                // samples, so it becomes 0.
                const float v = std::isfinite (x[i]) ? x[i] : 0.0f;
                x[i] = withHighPass ? static_cast<float> (hp.process (v)) : v;
            }
            continue;
        }

        const float threshold = dbToGain (s.gate);
        for (int i = 0; i < n; ++i)
        {
            const float v = std::isfinite (x[i]) ? x[i] : 0.0f;
            g.envelope = std::max (std::abs (v), g.envelope * gateDecay);

            float target;
            // An open gate needs less level to stay open: with a threshold of 0.01 it opens above
            // 0.01 and holds until the envelope falls to 0.0072.
            if (g.envelope > (g.open ? threshold * 0.72f : threshold))
            {
                g.open = true;
                g.hold = gateHold;
                target = 1.0f;
            }
            else if (g.hold < 1)
            {
                g.open = false;
                target = 0.0f;
            }
            else
            {
                // Each sample below the level uses up one count, so the gate closes only after
                // gateHold such samples in a row.
                --g.hold;
                target = g.open ? 1.0f : 0.0f;
            }

            // k is the share of the old gain that is kept: at 0.9, a gain of 0 heading for 1 goes
            // to 0.1, then 0.19.
            const float k = target > g.gain ? gateAttack : gateRelease;
            g.gain = k * g.gain + (1.0f - k) * target;
            if (i < stored)
                gains[i] = g.gain;
            x[i] = withHighPass ? static_cast<float> (hp.process (v)) : v;
        }
    }
}

// Uses the gains of the latest gateCapturedInput, so it must follow that call on the same frame.
void Engine::applyCapturedGate (Buffer& buffer) noexcept
{
    const int numChannels = std::min (channels, buffer.getNumChannels());
    const int n = std::min (buffer.getNumSamples(), gateGains.getNumSamples());
    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (c), gateGains.getReadPointer (c), n);
}

} // namespace fpAudio
