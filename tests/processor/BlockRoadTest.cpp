#include "processor/ToneRecord.h"
#include "tests/processor/RoadKit.h"
#include "tests/support/Spectrum.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace roadKit;

namespace
{
// A linear road: the clean preamp at +1 dB, no cabinet, no effects, no pedal, no gate, so the
// output keeps the input's pitch.
void makeLinear (FretprintProcessor& p)
{
    setParameter (p, "ampOn", 0.0f);
    setParameter (p, "cleanGain", 1.0f);
    setParameter (p, "cabOn", 0.0f);
    setParameter (p, "pedalOn", 0.0f);
    setParameter (p, "delayOn", 0.0f);
    setParameter (p, "reverbOn", 0.0f);
    setParameter (p, "chorusOn", 0.0f);
    setParameter (p, "output", 0.0f);
}

double rmsOf (const juce::AudioBuffer<float>& b, int channel, int start, int n)
{
    return b.getRMSLevel (channel, start, n);
}

// The first catalogue tone whose preset transpose is `semitones`.
int toneWithTranspose (int semitones)
{
    for (int i = 0; i < toneLibrary::catalogueSize; ++i)
        if (toneLibrary::toneRecord (i).presetTranspose == semitones)
            return i;
    ADD_FAILURE() << "no tone transposes by " << semitones;
    return 0;
}

// The pitch of the second half of the left channel.
double pitchOf (const juce::AudioBuffer<float>& b)
{
    const int half = b.getNumSamples() / 2;
    return testing_support::peakFrequency (b.getReadPointer (0) + half, half, rate, 100.0, 2000.0);
}

// A play head that reports a fixed position.
struct FixedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> position;
    juce::Optional<PositionInfo> getPosition() const override { return position; }
};
} // namespace

// The default rig turns a DI take into a finite, audible signal within the output clip; a hot
// setting meets the clip at exactly 0.98, and out-of-range or non-finite input stays finite.
TEST (BlockRoad, DefaultRigPlaysWithinTheClip)
{
    const auto take = diTake (3.0);
    const int tail = 96000; // the last two seconds

    auto p = prepared();
    const auto out = play (*p, take);
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (rmsOf (out, 0, out.getNumSamples() - tail, tail), 0.01);
    EXPECT_GT (rmsOf (out, 1, out.getNumSamples() - tail, tail), 0.01);
    EXPECT_LE (peak (out), 0.98f);
    // The meters hold the last host block's peaks.
    const int last = out.getNumSamples() - 128;
    EXPECT_FLOAT_EQ (p->inputPeak.load(), take.getMagnitude (0, last, 128));
    EXPECT_FLOAT_EQ (p->outputPeak.load(), peak (out, last, 128));

    auto hot = prepared();
    setParameter (*hot, "input", 24.0f);
    setParameter (*hot, "output", 6.0f);
    setParameter (*hot, "eq2200", 12.0f);
    const auto loud = play (*hot, take);
    EXPECT_TRUE (allFinite (loud));
    EXPECT_FLOAT_EQ (peak (loud), 0.98f);

    auto wild = prepared();
    auto broken = take;
    broken.applyGain (1000.0f);
    broken.setSample (0, 5000, std::numeric_limits<float>::quiet_NaN());
    broken.setSample (1, 7000, std::numeric_limits<float>::infinity());
    const auto survived = play (*wild, broken);
    EXPECT_TRUE (allFinite (survived));
    EXPECT_LE (peak (survived), 0.98f);
}

// Before the first prepareToPlay the processor outputs silence instead of running an
// unprepared rig.
TEST (BlockRoad, UnpreparedProcessorIsSilent)
{
    FretprintProcessor p;
    auto block = testSignals::sine (2, 512, 440.0, rate, 0.5f);
    juce::MidiBuffer midi;
    p.processBlock (block, midi);
    EXPECT_EQ (peak (block), 0.0f);
    EXPECT_EQ (p.outputPeak.load(), 0.0f);
}

// With the input muted no guitar reaches the output, but the metronome's clicks and the
// looper's playback do.
TEST (BlockRoad, MutedInputKeepsClickAndLoop)
{
    const auto take = diTake (1.0);
    const int n = take.getNumSamples();

    auto p = prepared();
    p->inputMuted = true;
    const auto muted = play (*p, take);
    EXPECT_LT (peak (muted), 1.0e-4f);
    EXPECT_EQ (p->inputPeak.load(), 0.0f);

    setParameter (*p, "metronomeOn", 1.0f);
    const auto clicks = play (*p, take);
    EXPECT_NEAR (peak (clicks), tempoTools::Metronome::clickLevel, 0.01f);
    EXPECT_NEAR (testing_support::peakFrequency (clicks.getReadPointer (0), n, rate, 500.0, 4000.0),
                 tempoTools::Metronome::beatHz, 20.0);
    setParameter (*p, "metronomeOn", 0.0f);

    // A loop of a 330 Hz sine, recorded straight into the looper, plays under the muted input.
    auto loop = testSignals::sine (2, 24000, 330.0, rate, 0.4f);
    p->looperRequest = FretprintProcessor::looperRecordRequest;
    p->processLooper (loop, loop.getNumSamples());
    p->looperRequest = FretprintProcessor::looperRecordRequest; // close: plays from the start
    auto scratch = silence (0);
    p->processLooper (scratch, 0);
    ASSERT_EQ (p->looperLength.load(), 24000);

    const auto playback = play (*p, take);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; i += 997)
            EXPECT_NEAR (playback.getSample (ch, i), loop.getSample (ch, i % 24000), 1.0e-4f)
                << ch << ", " << i;
}

// A change of a control outside the tone signature keeps the match; a tone control clears it,
// advances the generation and raises the controls-changed notice unless a tone was just loaded.
TEST (BlockRoad, OnlyToneControlsMakeTheMatchStale)
{
    const struct
    {
        const char* id;
        float value;
        bool stale;
    } cases[] = {
        { "amount", 0.4f, false },     { "delay", 0.5f, false },    { "output", -3.0f, false },
        { "eq750", 4.0f, false },      { "gEq4000", -6.0f, false }, { "reverb", 0.6f, false },
        { "bass", 0.8f, true },        { "drive", 0.2f, true },     { "source", 1.0f, true },
        { "synthCutoff", 0.9f, true },
    };
    auto p = prepared();
    p->stopThread (-1); // nothing else may move the learn state
    const auto block = diTake (0.1);
    play (*p, block);
    for (const auto& c : cases)
    {
        const float original = p->value (c.id);
        ASSERT_NE (original, c.value) << c.id;
        for (const bool justLoaded : { false, true })
        {
            SCOPED_TRACE (testing::Message() << c.id << (justLoaded ? " after a tone load" : ""));
            p->matched = true;
            p->controlsChangedNotice = false;
            p->toneJustLoaded = justLoaded;
            const int generation = p->generation.load();
            setParameter (*p, c.id, justLoaded ? original : c.value);
            play (*p, block);
            EXPECT_EQ (p->matched.load(), !c.stale);
            EXPECT_EQ (p->generation.load(), generation + (c.stale ? 1 : 0));
            EXPECT_EQ (p->controlsChangedNotice.load(), c.stale && !justLoaded);
            EXPECT_FALSE (p->toneJustLoaded.load());
        }
    }
}

// A tone load re-applies the cached take only in song mode, with a take cached and the learn
// idle, and posts its status once.
TEST (BlockRoad, ToneLoadReappliesTheCachedTake)
{
    const struct
    {
        bool ampMode, cachedTake;
        int learnState;
        bool applies;
    } cases[] = {
        { false, true, FretprintProcessor::learnIdle, true },
        { true, true, FretprintProcessor::learnIdle, false },
        { false, false, FretprintProcessor::learnIdle, false },
        { false, true, FretprintProcessor::learnAnalysing, false },
    };
    const auto block = diTake (0.05);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "amp mode " << c.ampMode << ", cached " << c.cachedTake
                                         << ", state " << c.learnState);
        auto p = prepared();
        p->stopThread (-1);
        p->ampMode = c.ampMode;
        p->cachedTake = c.cachedTake;
        p->learnState = c.learnState;
        p->currentTone = 17;
        p->learnCancel = true;
        p->setStatus ("Before.");
        p->toneJustLoaded = true;
        play (*p, block);

        EXPECT_FALSE (p->toneJustLoaded.load());
        EXPECT_EQ (p->learnState.load(), c.applies ? FretprintProcessor::learnApplyCached : c.learnState);
        EXPECT_EQ (p->status(), c.applies ? "Applying your cached performance to this tone..." : "Before.");
        if (c.applies)
        {
            EXPECT_EQ (p->learnTone, 17);
            EXPECT_EQ (p->learnGeneration, p->generation.load());
            EXPECT_FALSE (p->learnCancel.load());
            p->setStatus ("Later.");
            play (*p, block);
            EXPECT_EQ (p->status(), "Later."); // posted once
        }
    }
}

// A learn start skips the 250 ms pre-roll, then records both selected channels; the second
// click ends the capture at the next block; an input peak of 0.999 or more marks it clipped.
TEST (BlockRoad, CaptureSkipsPreRollAndMarksClipping)
{
    auto p = prepared();
    p->stopThread (-1);
    const auto take = diTake (0.5);
    p->learnState = FretprintProcessor::learnStartRequested;
    play (*p, take);
    ASSERT_EQ (p->learnState.load(), FretprintProcessor::learnCapturing);
    const int preRoll = 12000;
    EXPECT_EQ (p->captureProgress.load(), take.getNumSamples() - preRoll);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < take.getNumSamples() - preRoll; i += 101)
            ASSERT_EQ (p->captureBuffer.getSample (ch, i), take.getSample (ch, preRoll + i)) << i;
    EXPECT_FALSE (p->inputClipped);

    p->learnFinish = true;
    play (*p, take, 128);
    EXPECT_EQ (p->learnState.load(), FretprintProcessor::learnCaptured);
    EXPECT_EQ (p->captureProgress.load(), take.getNumSamples() - preRoll + 128);

    const struct
    {
        float peak;
        bool clipped;
    } cases[] = { { 0.9995f, true }, { 0.999f, true }, { 0.998f, false }, { 0.5f, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.peak);
        p->learnState = FretprintProcessor::learnStartRequested;
        auto block = testSignals::sine (2, 480, 100.0, rate, c.peak); // peaks at sample 120
        play (*p, block, 480);
        EXPECT_EQ (p->learnState.load(), FretprintProcessor::learnCapturing);
        EXPECT_EQ (p->inputClipped, c.clipped);
    }
}

// A capture ends without a take when it is cancelled, when the tone signature changes, or when
// the generation moves on.
TEST (BlockRoad, CaptureAbortsOnCancelOrChange)
{
    const auto block = diTake (0.05);
    for (int way = 0; way < 3; ++way)
    {
        SCOPED_TRACE (way);
        auto p = prepared();
        p->stopThread (-1);
        p->learnState = FretprintProcessor::learnStartRequested;
        play (*p, block);
        ASSERT_EQ (p->learnState.load(), FretprintProcessor::learnCapturing);
        if (way == 0)
            p->learnCancel = true;
        else if (way == 1)
            setParameter (*p, "treble", 0.9f);
        else
            ++p->generation;
        play (*p, block);
        EXPECT_EQ (p->learnState.load(), FretprintProcessor::learnIdle);
        EXPECT_EQ (p->matchMeter.load(), 0.0f);
    }
}

// Sources 0 and 1 feed one input to both channels, source 2 keeps the pair; on a one-input device
// every source takes that input. The tuner ring receives the selected first channel.
TEST (BlockRoad, SourceSelectsTheInputs)
{
    const struct
    {
        int inputs, source, left, right;
    } cases[] = {
        { 2, 0, 0, 0 }, { 2, 1, 1, 1 }, { 2, 2, 0, 1 }, { 1, 0, 0, 0 }, { 1, 1, 0, 0 }, { 1, 2, 0, 0 },
    };
    const int preRoll = 12000, n = preRoll + 2048;
    auto input = testSignals::whiteNoise (2, n, 0.1f, 5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.inputs << " inputs, source " << c.source);
        auto p = prepared (128, c.inputs);
        p->stopThread (-1);
        ASSERT_EQ (p->getTotalNumInputChannels(), c.inputs);
        setParameter (*p, "source", (float) c.source);
        play (*p, input); // the source change settles (it makes a capture stale)
        p->learnState = FretprintProcessor::learnStartRequested;
        play (*p, input);
        ASSERT_EQ (p->captureProgress.load(), n - preRoll);
        for (int i = 0; i < n - preRoll; i += 7)
        {
            ASSERT_EQ (p->captureBuffer.getSample (0, i), input.getSample (c.left, preRoll + i)) << i;
            ASSERT_EQ (p->captureBuffer.getSample (1, i), input.getSample (c.right, preRoll + i)) << i;
        }
        std::vector<float> tuner (100);
        p->tunerSnapshot (tuner.data(), (int) tuner.size());
        for (int k = 0; k < 100; ++k)
            ASSERT_EQ (tuner[(size_t) k], input.getSample (c.left, n - 100 + k)) << k;
    }
}

// A device with one output gets the mono sum of the road: both input channels of a stereo
// source reach it, where a stereo device's left output carries the left input alone.
TEST (BlockRoad, OneOutputPlaysTheMonoSum)
{
    const int n = 24000;
    juce::AudioBuffer<float> input (2, n);
    const auto left = testSignals::sine (1, n, 300.0, rate, 0.2f);
    const auto right = testSignals::sine (1, n, 500.0, rate, 0.2f);
    input.copyFrom (0, 0, left, 0, 0, n);
    input.copyFrom (1, 0, right, 0, 0, n);
    for (const int outputs : { 1, 2 })
    {
        SCOPED_TRACE (outputs);
        auto p = prepared (128, 2, outputs);
        ASSERT_EQ (p->getTotalNumOutputChannels(), outputs);
        makeLinear (*p);
        setParameter (*p, "source", 2.0f);
        setParameter (*p, "mode", 2.0f); // stereo unlinked, unless the device has one output
        const auto out = play (*p, input);
        const double fromRight =
            testing_support::relativeLevelNear (out.getReadPointer (0) + n / 2, n / 2, rate, 500.0, 10.0);
        if (outputs == 1)
            EXPECT_GT (fromRight, 0.5);
        else
            EXPECT_LT (fromRight, 0.01);
    }
}

// The tuner copy: the newest samples, oldest first, never more than the ring holds.
TEST (BlockRoad, TunerSnapshotCopiesTheNewestSamples)
{
    auto p = prepared();
    const int n = 10000;
    juce::AudioBuffer<float> ramp (2, n);
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 2; ++ch)
            ramp.setSample (ch, i, (float) i * 1.0e-4f);
    play (*p, ramp, 480);

    const float untouched = -7.0f;
    const struct
    {
        int count, written;
    } cases[] = { { 0, 0 }, { -5, 0 }, { 1, 1 }, { 300, 300 }, { 8192, 8192 }, { 9000, 8192 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.count);
        std::vector<float> dest (9000, untouched);
        p->tunerSnapshot (dest.data(), c.count);
        for (int k = 0; k < (int) dest.size(); ++k)
        {
            const float expected = k < c.written ? (float) (n - c.written + k) * 1.0e-4f : untouched;
            ASSERT_EQ (dest[(size_t) k], expected) << k;
        }
    }
}

// A transpose of 0 leaves the shifter off and the pitch unchanged; other amounts shift the
// played pitch by that many semitones.
TEST (BlockRoad, TransposeShiftsThePitchAndZeroTurnsItOff)
{
    auto p = prepared();
    makeLinear (*p);
    p->currentTone = toneWithTranspose (0);
    const int n = 24000;
    const auto tone = testSignals::sine (2, n, 440.0, rate, 0.2f);
    for (const int semitones : { 0, 12, 0, -12, 7, -5, 0 })
    {
        SCOPED_TRACE (semitones);
        setParameter (*p, "transpose", (float) semitones);
        EXPECT_EQ (p->effectiveTranspose(), semitones);
        const auto out = play (*p, tone);
        EXPECT_EQ (p->shifterActive, semitones != 0);
        EXPECT_NEAR (pitchOf (out), 440.0 * std::pow (2.0, semitones / 12.0), 4.4);
    }

    // A tone's preset transpose joins the control in song mode: -1 and +1 make no shift at all.
    p->currentTone = toneWithTranspose (-1);
    setParameter (*p, "transpose", 1.0f);
    auto out = play (*p, tone);
    EXPECT_FALSE (p->shifterActive);
    EXPECT_NEAR (pitchOf (out), 440.0, 4.4);
    setParameter (*p, "transpose", 0.0f);
    out = play (*p, tone);
    EXPECT_TRUE (p->shifterActive);
    EXPECT_NEAR (pitchOf (out), 440.0 * std::pow (2.0, -1.0 / 12.0), 4.2);
}

// The effective transpose: the control plus, in song mode, the tone's preset, within -12..12.
TEST (BlockRoad, TransposeSumsTheToneAndClamps)
{
    const int down12 = toneWithTranspose (-12), down1 = toneWithTranspose (-1), plain = toneWithTranspose (0);
    const int last = toneLibrary::catalogueSize - 1;
    const struct
    {
        int tone;
        bool ampMode;
        int control, expected;
    } cases[] = {
        { down12, false, -3, -12 },
        { down12, false, 5, -7 },
        { down12, false, 12, 0 },
        { down12, true, -3, -3 },
        { down1, false, 1, 0 },
        { down1, false, -12, -12 },
        { down1, false, 12, 11 },
        { plain, false, 12, 12 },
        { plain, false, -12, -12 },
        { 5000, false, 2, std::clamp (2 + toneLibrary::toneRecord (last).presetTranspose, -12, 12) },
        { -3, false, 2, std::clamp (2 + toneLibrary::toneRecord (0).presetTranspose, -12, 12) },
    };
    FretprintProcessor p;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << "tone " << c.tone << (c.ampMode ? " in amp mode" : "") << ", control " << c.control);
        p.currentTone = c.tone;
        p.ampMode = c.ampMode;
        setParameter (p, "transpose", (float) c.control);
        EXPECT_EQ (p.effectiveTranspose(), c.expected);
    }
}

// Amp 8 with the amplifier on plays the guitar synthesizer, whose sub-octave voice puts energy an
// octave below the string; the analog and captured amplifiers never do.
TEST (BlockRoad, AmpEightPlaysTheSynthesizer)
{
    const int n = 48000;
    const auto string = testSignals::sine (2, n, 220.0, rate, 0.3f);
    auto subOctaveLevel = [&] (int amp, bool ampOn)
    {
        auto p = prepared();
        setParameter (*p, "amp", (float) amp);
        setParameter (*p, "ampOn", ampOn ? 1.0f : 0.0f);
        setParameter (*p, "synthSub", 1.0f);
        setParameter (*p, "pedal", 1.0f); // a captured drive: the bank could run amp 8's pedal alone
        setParameter (*p, "delayOn", 0.0f);
        setParameter (*p, "reverbOn", 0.0f);
        const auto out = play (*p, string);
        return testing_support::relativeLevelNear (out.getReadPointer (0) + n / 2, n / 2, rate, 110.0, 5.0);
    };
    EXPECT_GT (subOctaveLevel (8, true), 0.1);
    EXPECT_LT (subOctaveLevel (8, false), 0.01);
    EXPECT_LT (subOctaveLevel (1, true), 0.01);
}

// The host's tempo is taken when it is positive and finite; the global tempo falls back to
// "globalBpm" without one.
TEST (BlockRoad, HostTempoAndGlobalTempo)
{
    auto p = prepared();
    setParameter (*p, "globalBpm", 97.0f);
    const auto block = silence (256);
    FixedPlayHead head;
    p->setPlayHead (&head);
    const struct
    {
        bool hasPosition, hasBpm;
        double bpm;
        float expected;
    } cases[] = {
        { true, true, 133.0, 133.0f }, { true, true, 0.0, 0.0f },      { true, true, -10.0, 0.0f },
        { true, true, NAN, 0.0f },     { true, true, INFINITY, 0.0f }, { true, true, 1.0e300, 0.0f },
        { true, false, 0.0, 0.0f },    { false, false, 0.0, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.hasPosition << c.hasBpm << " " << c.bpm);
        head.position = {};
        if (c.hasPosition)
        {
            juce::AudioPlayHead::PositionInfo info;
            if (c.hasBpm)
                info.setBpm (c.bpm);
            head.position = info;
        }
        p->hostBpm = 55.0f;
        play (*p, block);
        EXPECT_EQ (p->hostBpm.load(), c.expected);
        EXPECT_EQ (p->globalTempo(), c.expected > 0.0f ? c.expected : 97.0f);
    }
    p->setPlayHead (nullptr);
    play (*p, block);
    EXPECT_EQ (p->hostBpm.load(), 0.0f);
}

// The metronome's beat unit choice sets the click spacing: at 120 BPM a half note lasts 1 s,
// a quarter 0.5 s, an eighth 0.25 s and a sixteenth 0.125 s.
TEST (BlockRoad, MetronomeUnitSetsTheClickSpacing)
{
    const struct
    {
        int choice;
        double seconds;
    } cases[] = { { 0, 1.0 }, { 1, 0.5 }, { 2, 0.25 }, { 3, 0.125 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.choice);
        auto p = prepared();
        setParameter (*p, "metronomeOn", 1.0f);
        setParameter (*p, "globalBpm", 120.0f);
        setParameter (*p, "metronomeUnit", (float) c.choice);
        auto clicks = silence (3 * 48000);
        for (int start = 0; start < clicks.getNumSamples(); start += 128)
        {
            juce::AudioBuffer<float> view (clicks.getArrayOfWritePointers(), 2, start, 128);
            p->processMetronome (view);
        }
        std::vector<int> onsets;
        for (int i = 1; i < clicks.getNumSamples(); ++i)
            if (clicks.getSample (0, i) != 0.0f && (onsets.empty() || i - onsets.back() > 2000))
                onsets.push_back (i);
        ASSERT_GE (onsets.size(), 3u);
        EXPECT_NEAR ((onsets[2] - onsets[1]) / rate, c.seconds, 2.0 / rate);
    }
    auto p = prepared();
    auto empty = silence (0);
    p->processMetronome (empty); // nothing to do, nothing to break
}
