#include "processor/LevelMeasure.h"
#include "engine/input/RigPath.h"
#include "engine/synth/GuitarSynth.h"
#include "processor/SettingsSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;
const double twoPi = 2.0 * juce::MathConstants<double>::pi;

// Three plucked notes (decaying harmonics), stereo, `seconds` long, at peak amplitude `level`.
juce::AudioBuffer<float> pluckedTake (double seconds, float level)
{
    const int n = (int) (rate * seconds);
    juce::AudioBuffer<float> take (2, n);
    const double notes[] = { 82.4, 146.8, 329.6 };
    const int noteLength = n / 3 + 1;
    for (int i = 0; i < n; ++i)
    {
        const int note = i / noteLength;
        const double t = (i - note * noteLength) / rate;
        double x = 0.0;
        for (int h = 1; h <= 6; ++h)
            x += std::sin (twoPi * notes[note] * h * t) / h;
        const float v = (float) (level * 0.45 * x * std::exp (-1.5 * t));
        take.setSample (0, i, v);
        take.setSample (1, i, v);
    }
    return take;
}

// A rig: an amplifier model with its drive and master, on the analog path.
struct Rig
{
    int amp;
    float drive, master;
};

// The take through `rig` for `tone`, block by block; `s` receives the rig's settings.
juce::AudioBuffer<float> throughRig (const juce::AudioBuffer<float>& take, int tone, fpAudio::Settings& s,
                                     Rig rig = { 1, 0.65f, 0.5f })
{
    fpAudio::SnapshotContext context;
    context.tone = tone;
    auto values = fpAudio::defaultParameterValues();
    fpAudio::setParameterValue (values, "amp", (float) rig.amp);
    fpAudio::setParameterValue (values, "drive", rig.drive);
    fpAudio::setParameterValue (values, "master", rig.master);
    s = fpAudio::makeSettings (values, context);
    fpAudio::Engine engine;
    engine.prepare (rate, block);
    fpAudio::GuitarSynth synth;
    synth.prepare (rate);
    const auto synthSettings = fpAudio::makeSynthSettings (fpAudio::defaultParameterValues());
    juce::AudioBuffer<float> render (take);
    juce::AudioBuffer<float> work (2, block);
    for (int offset = 0; offset < render.getNumSamples(); offset += block)
    {
        const int n = std::min (block, render.getNumSamples() - offset);
        juce::AudioBuffer<float> part (work.getArrayOfWritePointers(), 2, 0, n);
        for (int ch = 0; ch < 2; ++ch)
            part.copyFrom (ch, 0, render, ch, offset, n);
        fpAudio::runRigPath (engine, nullptr, nullptr, synth, part, s, synthSettings, tone);
        for (int ch = 0; ch < 2; ++ch)
            render.copyFrom (ch, offset, part, ch, 0, n);
    }
    return render;
}

fpAudio::LevelMeasureSetup setupFor (const juce::String& referenceId)
{
    fpAudio::LevelMeasureSetup setup;
    setup.sampleRate = rate;
    setup.blockSize = block;
    setup.referenceId = referenceId;
    return setup;
}

} // namespace

// The measured trim follows the take's level dB for dB, for takes rendered through several
// rigs: quieter by 6 dB means 6 dB more trim, and the headroom grows by the same 6 dB. The rigs'
// own levels differ, and the trims bring them together: each trimmed take needs no more trim.
TEST (LevelMeasure, TrimFollowsTheLevelOfTakesThroughRigs)
{
    const Rig rigs[] = { { 0, 0.2f, 0.3f }, { 1, 0.65f, 0.5f }, { 3, 0.9f, 0.8f }, { 2, 0.4f, 0.2f } };
    const auto dry = pluckedTake (3.0, 0.3f);
    std::vector<float> trims;
    for (const auto& rig : rigs)
    {
        SCOPED_TRACE (rig.amp);
        fpAudio::Settings s;
        const auto render = throughRig (dry, 0, s, rig);
        auto quieter = render;
        quieter.applyGain (juce::Decibels::decibelsToGain (-6.0f));
        const auto setup = setupFor ("Plain_Tone");

        float headroom = 0.0f, quieterHeadroom = 0.0f;
        const float trim = fpAudio::measureToneLevelTrim (render, s, {}, false, setup, &headroom);
        const float quieterTrim =
            fpAudio::measureToneLevelTrim (quieter, s, {}, false, setup, &quieterHeadroom);
        ASSERT_TRUE (std::isfinite (trim));
        ASSERT_TRUE (std::isfinite (quieterTrim));
        EXPECT_NEAR (quieterHeadroom - headroom, 6.0f, 0.05f);
        if (trim > -29.0f && quieterTrim < 17.0f) // neither at the clamp
        {
            EXPECT_NEAR (quieterTrim - trim, 6.0f, 0.05f);
        }
        trims.push_back (trim);
    }
    // The rigs really differ in level (else the table shows nothing).
    EXPECT_GT (*std::max_element (trims.begin(), trims.end())
                   - *std::min_element (trims.begin(), trims.end()),
               3.0f);
}

// A take whose output peak is far under its loudness ceiling lands exactly at the target: after
// the measured trim, the post stage's gated loudness equals target - 24 dB (checked by measuring
// the trimmed take again, which must now need no trim).
TEST (LevelMeasure, TrimmedTakeNeedsNoFurtherTrim)
{
    fpAudio::Settings s;
    const auto render = throughRig (pluckedTake (3.0, 0.3f), 0, s);
    const auto setup = setupFor ("Plain_Tone");
    float headroom = 0.0f;
    const float trim = fpAudio::measureToneLevelTrim (render, s, {}, false, setup, &headroom);
    ASSERT_TRUE (std::isfinite (trim));
    ASSERT_GT (trim, -29.0f);
    ASSERT_LT (trim, 17.0f);

    auto trimmed = render;
    trimmed.applyGain (juce::Decibels::decibelsToGain (trim));
    float trimmedHeadroom = 0.0f;
    const float again = fpAudio::measureToneLevelTrim (trimmed, s, {}, false, setup, &trimmedHeadroom);
    EXPECT_NEAR (again, 0.0f, 0.05f);
    EXPECT_NEAR (trimmedHeadroom, headroom - trim, 0.05f);
}

// The headroom is taken to the family's ceiling, and the trim's range is wider for DI-fit tones: a
// very quiet take needs far more than 18 dB, which only a "DIFit_" tone may get.
TEST (LevelMeasure, CeilingAndRangeFollowTheToneFamily)
{
    fpAudio::Settings s;
    const auto render = throughRig (pluckedTake (3.0, 0.3f), 0, s);
    float plainHeadroom = 0.0f;
    ASSERT_TRUE (std::isfinite (
        fpAudio::measureToneLevelTrim (render, s, {}, false, setupFor ("Plain_Tone"), &plainHeadroom)));

    const struct
    {
        const char* referenceId;
        float ceilingAboveDefault;
    } families[] = { { "DIFit_Clean", 2.0f },
                     { "LibraryV2_Lead", 2.0f },
                     { "YouthfireV2_Riff", -6.0f },
                     { "ArcV2_Solo", 0.0f } };
    for (const auto& family : families)
    {
        SCOPED_TRACE (family.referenceId);
        float headroom = 0.0f;
        ASSERT_TRUE (std::isfinite (
            fpAudio::measureToneLevelTrim (render, s, {}, false, setupFor (family.referenceId), &headroom)));
        EXPECT_NEAR (headroom - plainHeadroom, family.ceilingAboveDefault, 1.0e-3f);
    }

    // 50 dB quieter: the loudness wants about 50 dB more trim than the level take.
    auto quiet = render;
    quiet.applyGain (juce::Decibels::decibelsToGain (-50.0f));
    const float plain = fpAudio::measureToneLevelTrim (quiet, s, {}, false, setupFor ("Plain_Tone"));
    float diHeadroom = 0.0f;
    const float di =
        fpAudio::measureToneLevelTrim (quiet, s, {}, false, setupFor ("DIFit_Clean"), &diHeadroom);
    EXPECT_FLOAT_EQ (plain, 18.0f);
    ASSERT_TRUE (std::isfinite (di));
    EXPECT_GT (di, 30.0f);
    EXPECT_LE (di, std::min (72.0f, diHeadroom));
}

// Takes that cannot be measured give not a number and leave the headroom untouched.
TEST (LevelMeasure, UnmeasurableTakes)
{
    fpAudio::Settings s;
    const auto render = throughRig (pluckedTake (3.0, 0.3f), 0, s);
    juce::AudioBuffer<float> shortTake (2, (int) (rate * 0.5));
    for (int ch = 0; ch < 2; ++ch)
        shortTake.copyFrom (ch, 0, render, ch, 0, shortTake.getNumSamples());
    juce::AudioBuffer<float> silent (2, (int) (rate * 2.0));
    silent.clear();
    auto overloaded = render; // at -48 dB output the post stage's peak must still reach 0.979
    overloaded.applyGain (1.0f / std::max (render.getMagnitude (0, render.getNumSamples()), 1.0e-9f)
                          * 1000.0f);

    const struct
    {
        const char* what;
        const juce::AudioBuffer<float>* take;
    } cases[] = { { "half a second", &shortTake },
                  { "silence", &silent },
                  { "peak past 0.979", &overloaded } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        float headroom = 123.0f;
        EXPECT_TRUE (std::isnan (
            fpAudio::measureToneLevelTrim (*c.take, s, {}, false, setupFor ("Plain_Tone"), &headroom)));
        EXPECT_EQ (headroom, 123.0f);
    }
}

// The loudness target of a calibration document: the file's value inside -70..-30, else -42,
// whatever the text holds.
TEST (LevelMeasure, TargetFromCalibrationText)
{
    const struct
    {
        const char* json;
        float target;
    } cases[] = {
        { R"({"targetDb": -40.5, "tones": []})", -40.5f },
        { R"({"targetDb": -70})", -70.0f },
        { R"({"targetDb": -20})", -42.0f },
        { R"({"targetDb": -71})", -42.0f },
        { R"({"targetDb": "-40"})", -42.0f },
        { R"({"targetDb": null})", -42.0f },
        { R"({"tones": []})", -42.0f },
        { R"([-40])", -42.0f },
        { R"({"targetDb": -40)", -42.0f },
        { "", -42.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        EXPECT_FLOAT_EQ (fpAudio::levelTargetDbFromJson (c.json), c.target);
    }
    juce::String deep;
    for (int i = 0; i < 10000; ++i)
        deep << "[";
    EXPECT_FLOAT_EQ (fpAudio::levelTargetDbFromJson (deep), -42.0f);
}
