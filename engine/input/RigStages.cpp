// The filters around the amplifier: the heavy voicing's tightness high-pass and tube filters,
// the tone-control peaks that shape a captured amplifier, and the clean preamp's bandwidth.
#include "engine/core/Engine.h"

#include <cmath>

namespace fpAudio
{
namespace
{
// Shared by processAmpInput and processAmpVoicing, so the filters before and after the amplifier
// switch on the same condition.
bool heavyVoicingActive (const Settings& s) noexcept
{
    return s.heavyVoice && s.ampOn;
}
} // namespace

void Engine::processAmpInput (Buffer& buffer, const Settings& s) noexcept
{
    if (!heavyVoicingActive (s))
    {
        // While the voicing is off, the filters stay cleared and the corner rests at 30 Hz. When
        // it comes on, the high-pass starts without old samples and its corner moves up from the
        // lowest setting.
        for (auto& hp : ampInputHighPass)
            hp.reset();
        ampInputCorner.setCurrentAndTarget (30.0f);
        return;
    }

    // Tightness 0..1 maps to 30..200 Hz, so 0.5 aims for 115 Hz. The clamp keeps settings outside
    // that range from pushing the corner further.
    ampInputCorner.setTarget (30.0f + 170.0f * std::clamp (s.ampTight, 0.0f, 1.0f));
    const int numChannels = std::min (channels, buffer.getNumChannels());
    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float corner = ampInputCorner.next();
        if (i % redesignInterval == 0)
            for (auto& hp : ampInputHighPass)
                hp.highpass (rate, std::min (static_cast<double> (corner), 0.2 * rate), 0.707);
        for (int c = 0; c < numChannels; ++c)
            x[c][i] = static_cast<float> (ampInputHighPass[static_cast<size_t> (c)].process (x[c][i]));
    }
}

void Engine::processAmpVoicing (Buffer& buffer, const Settings& s) noexcept
{
    if (!heavyVoicingActive (s))
    {
        for (int c = 0; c < channels; ++c)
        {
            voicingLow[c].reset();
            voicingHigh[c].reset();
        }
        tubeVoicing.setCurrentAndTarget (static_cast<float> (s.ampTube));
        // Level rests at unity while the voicing is off, so switching it on moves from the
        // unchanged gain towards the set one.
        ampLevel.setCurrentAndTarget (1.0f);
        return;
    }

    tubeVoicing.setTarget (s.ampTube >= 1 ? 1.0f : 0.0f);
    // Level 0.5 is unity and the ends are 12 dB either way: 0.75 gives +6 dB.
    ampLevel.setTarget (dbToGain (24.0f * (std::clamp (s.ampLevel, 0.0f, 1.0f) - 0.5f)));
    const int numChannels = std::min (channels, buffer.getNumChannels());
    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float tube = tubeVoicing.next();
        const float level = ampLevel.next();
        for (int c = 0; c < numChannels; ++c)
        {
            const double v = x[c][i];
            const auto k = static_cast<size_t> (c);
            // Both filters process the same input whichever is heard, so each has current state
            // when the blend moves. A tube value of 0 yields the first, 1 the second.
            const double a = voicingLow[k].process (v);
            const double b = voicingHigh[k].process (v);
            x[c][i] = static_cast<float> (level * (a + tube * (b - a)));
        }
    }
}

void Engine::shapeCapturedRig (Buffer& buffer, const Settings& s) noexcept
{
    const auto tone = ToneControls::of (s);
    // The peaks are redesigned only when a tone control differs from the last design or that
    // design is marked invalid. Anything else that changes their coefficients, such as a new rate,
    // needs shapingValid cleared, or the old design stays in use.
    if (!shapingValid || tone != shapingTone)
    {
        for (auto& row : shaping)
        {
            // Each control spans -6 to +6 dB around a flat 0.5, so bass at 0.75 lifts 150 Hz by 3
            // dB.
            row[0].peak (rate, 90.0, 0.7, 12.0 * (tone.resonance - 0.5));
            row[1].peak (rate, 150.0, 0.75, 12.0 * (tone.bass - 0.5));
            row[2].peak (rate, 700.0, 1.0, 12.0 * (tone.middle - 0.5));
            row[3].peak (rate, 2600.0, 0.8, 12.0 * (tone.treble - 0.5));
            row[4].peak (rate, 5200.0, 0.7, 12.0 * (tone.presence - 0.5));
        }
        shapingTone = tone;
        shapingValid = true;
    }

    shapingMaster.setTarget (dbToGain (12.0f * (s.master - 0.5f)));
    const int numChannels = std::min (channels, buffer.getNumChannels());
    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float gain = shapingMaster.next();
        for (int c = 0; c < numChannels; ++c)
        {
            double v = x[c][i];
            // The five peaks run in series, so where their bands overlap the gains in decibels add
            // up.
            for (auto& peak : shaping[static_cast<size_t> (c)])
                v = peak.process (v);
            x[c][i] = static_cast<float> (gain * v);
        }
    }

    // The voicing comes after the shaping and master gain, and leaves the samples alone when it is
    // inactive.
    processAmpVoicing (buffer, s);
}

void Engine::processCleanBandwidth (Buffer& buffer, const Settings& s) noexcept
{
    // Written as a negation so that NaN also counts as off, along with zero and negative values.
    if (!(s.cleanLowpass > 0.0f))
    {
        for (auto& lp : cleanLowpass)
            lp.reset();
        return;
    }

    // The cap keeps the corner below half the sample rate, which the filter design needs: at 48000
    // Hz a setting of 30000 becomes 21600.
    const double corner = std::min (static_cast<double> (s.cleanLowpass), 0.45 * rate);
    const int numChannels = std::min (channels, buffer.getNumChannels());
    for (int c = 0; c < numChannels; ++c)
    {
        auto& lp = cleanLowpass[static_cast<size_t> (c)];
        lp.lowpass (rate, corner, 0.707);
        float* x = buffer.getWritePointer (c);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            x[i] = static_cast<float> (lp.process (x[i]));
    }
}

} // namespace fpAudio
