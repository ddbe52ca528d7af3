#include "engine/synth/GuitarSynth.h"
#include "tests/support/Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;

fpAudio::SynthSettings voice (float square, float sub, float poly = 0.0f, float cutoff = 1.0f)
{
    // square, sub, poly, drive, cutoff, resonance, env, decay, attack, release, level
    return { square, sub, poly, 0.3f, cutoff, 0.0f, 0.0f, 0.5f, 0.0f, 0.3f, 1.0f };
}

// Plucked notes: harmonics at 1/k, each note struck and decaying over its stretch.
std::vector<float> pluckedNotes (const std::vector<double>& notes, int samplesPerNote)
{
    std::vector<float> x;
    for (double f : notes)
        for (int i = 0; i < samplesPerNote; ++i)
        {
            const double t = i / rate;
            double v = 0.0;
            for (int k = 1; k <= 10 && k * f < 0.45 * rate; ++k)
                v += std::sin (twoPi * k * f * t + 0.4 * k) / k;
            x.push_back (static_cast<float> (0.25 * v * std::exp (-1.5 * t) * std::min (1.0, t / 0.002)));
        }
    return x;
}

std::vector<float> play (fpAudio::GuitarSynth& synth, const std::vector<float>& input,
                         const fpAudio::SynthSettings& s, int block = 256)
{
    std::vector<float> out (input);
    float* p = out.data();
    for (int start = 0; start < static_cast<int> (out.size()); start += block)
    {
        const int n = std::min (block, static_cast<int> (out.size()) - start);
        juce::AudioBuffer<float> view (&p, 1, start, n);
        synth.process (view, n, s);
    }
    return out;
}
} // namespace

// The square sits on the played fundamental and the sub an octave below, note after note.
TEST (GuitarSynth, SquareAndSubFollowThePlayedNote)
{
    const std::vector<double> notes{ 110.0, 164.81, 246.94, 82.41, 329.63 };
    const int perNote = 24000;
    const auto input = pluckedNotes (notes, perNote);
    for (bool sub : { false, true })
    {
        fpAudio::GuitarSynth synth;
        synth.prepare (rate);
        const auto out = play (synth, input, voice (sub ? 0.0f : 1.0f, sub ? 1.0f : 0.0f));
        for (size_t n = 0; n < notes.size(); ++n)
        {
            const int from = static_cast<int> (n) * perNote + 2400; // past the attack
            const int count = perNote - 4800;
            const double expected = sub ? notes[n] / 2.0 : notes[n];
            const double found =
                testing_support::peakFrequency (out.data() + from, count, rate, 30.0, 2000.0);
            EXPECT_NEAR (found / expected, 1.0, 0.01)
                << (sub ? "sub" : "square") << " on " << notes[n] << " Hz";
        }
    }
}

// A square wave has only odd harmonics at 1/k; with the filter wide open its third harmonic
// stands a third of the fundamental, and an 80 Hz second-order low-pass takes it down by a
// further ninth relative to the fundamental.
TEST (GuitarSynth, CutoffShapesTheSquare)
{
    const double f = 220.0;
    const auto input = pluckedNotes ({ f }, 48000);
    for (float cutoff : { 1.0f, 0.0f })
    {
        fpAudio::GuitarSynth synth;
        synth.prepare (rate);
        const auto out = play (synth, input, voice (1.0f, 0.0f, 0.0f, cutoff));
        const float* from = out.data() + 4800;
        const int count = 24000;
        const double fundamental = testing_support::relativeLevelNear (from, count, rate, f, 5.0);
        const double third = testing_support::relativeLevelNear (from, count, rate, 3.0 * f, 5.0);
        const double second = testing_support::relativeLevelNear (from, count, rate, 2.0 * f, 5.0);
        if (cutoff == 1.0f)
        {
            EXPECT_NEAR (third / fundamental, 1.0 / 3.0, 0.05);
        }
        else
        {
            EXPECT_LT (third / fundamental, 1.0 / 3.0 / 9.0 * 1.3);
            EXPECT_GT (third / fundamental, 1.0 / 3.0 / 9.0 * 0.7);
        }
        EXPECT_LT (second / fundamental, 0.05); // the square is symmetric
    }
}

// The trapezoidal state-variable low-pass has the gain 1/k at its cutoff.
TEST (GuitarSynth, StateVariableLowpassHasGainOneOverDampingAtCutoff)
{
    for (double fc : { 200.0, 2000.0, 12000.0 })
        for (float k : { 2.0f, 1.0f, 0.04f })
        {
            fpAudio::GuitarSynth::Svf svf;
            const float g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * fc / rate));
            const int length = k < 0.1f ? 480000 : 48000; // strong resonance rings for a while
            double peak = 0.0;
            for (int i = 0; i < length; ++i)
            {
                const float y = svf.lowpass (static_cast<float> (std::sin (twoPi * fc * i / rate)), g, k);
                if (i > length - 9600)
                    peak = std::max (peak, static_cast<double> (std::abs (y)));
            }
            EXPECT_NEAR (peak * k, 1.0, 0.01) << fc << " Hz, k " << k;
        }
}

TEST (GuitarSynth, SilenceDecaysToSilenceAndStereoIsSummed)
{
    fpAudio::GuitarSynth synth;
    synth.prepare (rate);
    auto input = pluckedNotes ({ 196.0 }, 24000);
    input.resize (24000 + 48000, 0.0f);
    const auto mono = play (synth, input, voice (1.0f, 0.5f, 0.5f));
    float tail = 0.0f;
    for (size_t i = input.size() - 4800; i < input.size(); ++i)
        tail = std::max (tail, std::abs (mono[i]));
    EXPECT_LT (tail, 1e-4f);

    // The same note split evenly over two channels gives the same voice on both.
    fpAudio::GuitarSynth stereoSynth;
    stereoSynth.prepare (rate);
    juce::AudioBuffer<float> buffer (2, 256);
    double worst = 0.0;
    for (int start = 0; start + 256 <= 24000; start += 256)
    {
        for (int i = 0; i < 256; ++i)
        {
            const float x = input[static_cast<size_t> (start + i)];
            buffer.setSample (0, i, 1.5f * x);
            buffer.setSample (1, i, 0.5f * x);
        }
        stereoSynth.process (buffer, 256, voice (1.0f, 0.5f, 0.5f));
        for (int i = 0; i < 256; ++i)
        {
            ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));
            worst = std::max (worst, std::abs (static_cast<double> (buffer.getSample (0, i))
                                               - mono[static_cast<size_t> (start + i)]));
        }
    }
    EXPECT_LT (worst, 1e-4);
}

// The voice has no gate in front of it: a NaN or infinite sample must act as silence, leaving
// the voice exactly as if a zero had been played.
TEST (GuitarSynth, NonFiniteInputActsAsSilence)
{
    const auto clean = pluckedNotes ({ 146.83 }, 24000);
    auto spoiled = clean;
    auto zeroed = clean;
    for (int i = 6000; i < 6040; ++i)
    {
        spoiled[static_cast<size_t> (i)] = i % 3 == 0   ? std::numeric_limits<float>::quiet_NaN()
                                           : i % 3 == 1 ? std::numeric_limits<float>::infinity()
                                                        : -std::numeric_limits<float>::infinity();
        zeroed[static_cast<size_t> (i)] = 0.0f;
    }
    fpAudio::GuitarSynth a, b;
    a.prepare (rate);
    b.prepare (rate);
    const auto s = voice (1.0f, 0.5f, 0.7f);
    const auto outSpoiled = play (a, spoiled, s);
    const auto outZeroed = play (b, zeroed, s);
    for (size_t i = 0; i < outSpoiled.size(); ++i)
        ASSERT_EQ (outSpoiled[i], outZeroed[i]) << i;
    EXPECT_GT (*std::max_element (outSpoiled.begin() + 7000, outSpoiled.end()), 0.01f);
}
