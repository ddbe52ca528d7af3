// The wah and the main pedal's controls: the wah's swept peak, and for the other pedal types
// the boost's tight high-pass, the drives' tone peaks, the compressor and the level.
#include "engine/core/Engine.h"
#include "engine/pedals/PedalTypes.h"

#include <cmath>

namespace fpAudio
{
namespace
{
constexpr int wahPedal = pedalType::wah;
constexpr int boostPedal = pedalType::boost;
constexpr int compressorPedal = pedalType::compressor;
constexpr int octavePedal = pedalType::octave;
} // namespace

// The peak filters run even while the wah is off, with the mix heading for 0. Their state keeps
// following the input, so switching the wah moves the mix between two running signals.
void Engine::processWahOnly (Buffer& buffer, const Settings& s) noexcept
{
    wahPosition.setTarget (std::clamp (s.wahPosition, 0.0f, 1.0f));
    wahMix.setTarget (s.wahOn || (s.pedalOn && s.pedal == wahPedal) ? 1.0f : 0.0f);

    const int numChannels = std::min (channels, buffer.getNumChannels());
    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float position = wahPosition.next();
        const float mix = wahMix.next();
        // The smoothed position advances each sample, but the coefficients are redesigned only
        // every redesignInterval samples, counted from the start of the block. Sample 0 qualifies,
        // so each non-empty block starts with a fresh design.
        if (i % redesignInterval == 0)
            for (auto& peak : wahPeak)
                peak.peak (rate, wahFrequency (position), 1.35, 17.0);
        for (int c = 0; c < numChannels; ++c)
        {
            const float v = x[c][i];
            const auto p = static_cast<float> (wahPeak[static_cast<size_t> (c)].process (v));
            // A linear blend: mix 0 returns the dry v, 1 the filtered p, and 0.5 their average.
            x[c][i] = v + mix * (p - v);
        }
    }
}

void Engine::processPedalControls (Buffer& buffer, const Settings& s) noexcept
{
    if (!s.pedalOn || s.pedal == 0)
    {
        // Clearing the compressor while no pedal is on keeps its next use from starting with an
        // envelope left by older audio.
        compressor.reset();
        return;
    }
    // The octave takes drive, tone and level itself, so it returns before the shared gain below
    // could apply a level a second time.
    if (s.pedal == octavePedal)
    {
        octave.process (buffer, s.pedalDrive, s.pedalTone, s.pedalLevel);
        return;
    }

    // The boost maps drive 0..1 to 0..18 dB. The wah stays at unity because processWahOnly does
    // its work. Other types centre on 0.5: a level of 0.75 gives +6 dB and 0.25 gives -6 dB.
    const float level = s.pedal == boostPedal ? dbToGain (18.0f * s.pedalDrive)
                        : s.pedal == wahPedal ? 1.0f
                                              : dbToGain (24.0f * (s.pedalLevel - 0.5f));
    pedalLevelGain.setTarget (level);
    pedalTone.setTarget (s.pedalTone);
    pedalTight.setTarget (s.boostTight);
    compressAmount.setTarget (s.compressAmount);
    compressAttack.setTarget (s.compressAttack);

    const int numChannels = std::min (channels, buffer.getNumChannels());
    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float gain = pedalLevelGain.next();
        const float tone = pedalTone.next();
        const float tight = pedalTight.next();
        const float amount = compressAmount.next();
        const float attack = compressAttack.next();
        if (i % redesignInterval == 0)
        {
            for (int c = 0; c < channels; ++c)
            {
                // The two peaks move in opposite directions and tilt the sound: tone 0.75 gives -3
                // dB at 500 Hz and +3 dB at 3200 Hz, while 0.5 leaves both flat.
                pedalLowPeak[c].peak (rate, 500.0, 0.7, -12.0 * (tone - 0.5));
                pedalHighPeak[c].peak (rate, 3200.0, 0.7, 12.0 * (tone - 0.5));
                // Tight 0..1 moves the corner from 30 to 180 Hz.
                pedalTightHighPass[c].highpass (rate, 30.0 + 150.0 * tight, 0.707);
            }
            // More amount lowers the threshold: 0 gives -6, 0.5 gives -21 and 1 gives -36.
            compressor.setThreshold (-6.0f - 30.0f * amount);
            compressor.setAttack (attack);
        }

        for (int c = 0; c < numChannels; ++c)
        {
            const float v = x[c][i];
            const auto k = static_cast<size_t> (c);
            float y;
            switch (s.pedal)
            {
                case boostPedal:
                    y = static_cast<float> (pedalTightHighPass[k].process (v));
                    break;
                case 4:
                case 5:
                    y = static_cast<float> (pedalHighPeak[k].process (pedalLowPeak[k].process (v)));
                    break;
                case compressorPedal:
                    y = compressor.processSample (c, v);
                    break;
                // Types with no filter here, the wah among them, get the gain alone.
                default:
                    y = v;
                    break;
            }
            x[c][i] = gain * y;
        }
    }
}

} // namespace fpAudio
