// The post-amplifier stage, second half: the reverb with its pre-delay and tone, then the mono
// sum, the post and graphic EQ, the output gain, the fade-in and the final clip.
#include "engine/core/Engine.h"

#include <cmath>

namespace fpAudio
{
namespace
{
// The reverb's room size for a decay time in seconds.
float roomSizeFor (float decaySeconds) noexcept
{
    const double e =
        decaySeconds >= 0.7f ? 1.5 / std::min (static_cast<double> (decaySeconds), 8.0) : 2.142857;
    return static_cast<float> (std::clamp ((std::pow (0.854, e) - 0.7) / 0.28, 0.0, 1.0));
}

// Runs a row of left/right section pairs over a chunk in double. A band designed at 0 dB whose
// state is clear passes its input unchanged (to rounding) and is skipped.
template <size_t N>
void runRow (std::array<StereoSection, N>& row, const std::array<float, N>& designed, double* xl, double* xr,
             int len) noexcept
{
    std::array<StereoSection*, N> active{};
    size_t count = 0;
    for (size_t j = 0; j < N; ++j)
        if (designed[j] != 0.0f || !row[j].isClear())
            active[count++] = &row[j];
    if (count == 0)
        return;
    for (int i = 0; i < len; ++i)
    {
        StereoSection::Pair x{ xl[i], xr[i] };
        for (size_t a = 0; a < count; ++a)
            x = active[a]->process (x);
        xl[i] = x[0];
        xr[i] = x[1];
    }
}
} // namespace

void Engine::reverbStage (Buffer& buffer, const Settings& s, int n) noexcept
{
    reverbMix.setTarget (s.reverbOn ? std::clamp (s.reverb, 0.0f, 0.8f) : 0.0f);
    if (reverbFirstBlock)
    {
        reverbMix.finish();
        reverbFirstBlock = false;
    }
    preDelay.setTarget (static_cast<float> (std::clamp (s.reverbPreDelay, 0.0f, 200.0f) / 1000.0 * rate));

    const double toneGain = 12.0 * (std::clamp (s.reverbTone, 0.0f, 1.0f) - 0.5);
    for (auto& peak : reverbTone)
        peak.peak (rate, std::min (0.4 * rate, 4000.0), 0.55, toneGain);

    // Pre-delay: write first, then read, so a zero pre-delay reads the sample just written.
    const int ringLength = preDelayRing.getNumSamples();
    float* ringL = preDelayRing.getWritePointer (0);
    float* ringR = preDelayRing.getWritePointer (1);
    float* inL = reverbInput.getWritePointer (0);
    float* inR = reverbInput.getWritePointer (1);
    const float* outL = buffer.getReadPointer (0);
    const float* outR = buffer.getReadPointer (1);
    for (int i = 0; i < n; ++i)
    {
        ringL[preDelayWrite] = outL[i];
        ringR[preDelayWrite] = outR[i];
        const float d = preDelay.next();
        inL[i] = readRing (ringL, ringLength, preDelayWrite, d);
        inR[i] = readRing (ringR, ringLength, preDelayWrite, d);
        preDelayWrite = preDelayWrite + 1 < ringLength ? preDelayWrite + 1 : 0;
    }

    juce::Reverb::Parameters p;
    p.roomSize = roomSizeFor (s.reverbDecay);
    p.damping = 0.6f;
    p.wetLevel = 0.45f;
    p.dryLevel = 0.0f;
    p.width = s.mode != 0 ? 1.0f : 0.0f;
    p.freezeMode = 0.0f;
    reverb.setParameters (p);
    reverb.processStereo (inL, inR, n);

    // The direct signal is doubled here whether or not the reverb is on; the level trims are
    // measured through this stage.
    float* l = buffer.getWritePointer (0);
    float* r = buffer.getWritePointer (1);
    for (int i = 0; i < n; ++i)
    {
        const float mix = reverbMix.next();
        l[i] = mix * static_cast<float> (reverbTone[0].process (inL[i])) + 2.0f * l[i];
        r[i] = mix * static_cast<float> (reverbTone[1].process (inR[i])) + 2.0f * r[i];
    }
}

void Engine::outputStage (Buffer& buffer, const Settings& s, int n) noexcept
{
    const std::array<float, postEQ::numBands> post{ s.eq90, s.eq250, s.eq750, s.eq2200, s.eq6500 };
    const std::array<float, graphicEQ::numBands> graphic{ s.gEq31,   s.gEq62,   s.gEq125,  s.gEq250,
                                                          s.gEq500,  s.gEq1000, s.gEq2000, s.gEq4000,
                                                          s.gEq8000, s.gEq16000 };
    for (size_t b = 0; b < post.size(); ++b)
        postEqGain[b].setTarget (post[b]);
    for (size_t b = 0; b < graphic.size(); ++b)
        graphicEqGain[b].setTarget (graphic[b]);

    const float ceiling = dbToGain (std::clamp (s.ceilingTrim, -30.0f, 0.0f));
    const double fadeLength = 0.07 * rate;
    playedSincePrepare = playedSincePrepare || n > 0;
    const bool mono = s.mode == 0;
    float* l = buffer.getWritePointer (0);
    float* r = buffer.getWritePointer (1);

    for (int start = 0; start < n; start += redesignInterval)
    {
        const int len = std::min (redesignInterval, n - start);

        // The gain ramps advance once per sample; the bands follow them at the chunk's first.
        const auto follow = [&] (auto& ramps, auto& designed, auto& rows, const auto& frequencies, double q)
        {
            for (size_t b = 0; b < ramps.size(); ++b)
            {
                const float g = ramps[b].next();
                for (int i = 1; i < len; ++i)
                    ramps[b].next();
                if (g != designed[b])
                {
                    Biquad design;
                    design.peak (rate, fixedBandFrequency (frequencies[b], rate), q, g);
                    rows[b].setCoefficients (0, design);
                    rows[b].setCoefficients (1, design);
                    designed[b] = g;
                }
            }
        };
        follow (postEqGain, postEqDesigned, postEq, postEQ::frequencies, postEQ::q);
        follow (graphicEqGain, graphicEqDesigned, graphicEq, graphicEQ::frequencies, graphicEQ::q);

        std::array<double, redesignInterval> xl{}, xr{};
        for (int i = 0; i < len; ++i)
        {
            float a = l[start + i], b = r[start + i];
            if (mono)
                a = b = 0.5f * (a + b);
            xl[static_cast<size_t> (i)] = a;
            xr[static_cast<size_t> (i)] = b;
        }
        runRow (postEq, postEqDesigned, xl.data(), xr.data(), len);
        runRow (graphicEq, graphicEqDesigned, xl.data(), xr.data(), len);

        for (int i = 0; i < len; ++i)
        {
            float g = outputGain.next();
            if (s.diFitTone != 0)
                g = std::min (g, outputGain.target()); // a lower level at once, a higher one glides
            float fade = 1.0f;
            if (fadeCountdown > 0)
            {
                --fadeCountdown;
                fade = static_cast<float> (std::clamp ((fadeLength - fadeCountdown) / fadeLength, 0.0, 1.0));
            }
            const float gain = ceiling * g * fade;
            const auto out = [gain] (double x)
            {
                const float y = std::clamp (gain * static_cast<float> (x), -0.98f, 0.98f);
                return std::isfinite (y) ? y : 0.0f;
            };
            l[start + i] = out (xl[static_cast<size_t> (i)]);
            r[start + i] = out (xr[static_cast<size_t> (i)]);
        }
    }
}

} // namespace fpAudio
