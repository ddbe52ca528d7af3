/*
 * Checks what the processor answers the host, how prepareToPlay sizes and resets it, and how
 * parameters and atomics reach the settings snapshot. Tests that need a processor make their own;
 * its constructor alone already loads a tone and starts the analysis thread, so many checks run
 * without a prepare. Parameters are changed through setParameter, which takes raw values, while
 * learn, looper and tempo state is stored straight into the processor's fields. Audio is played in
 * one test only, through roadKit::play, to compare two processors sample for sample.
 */
#include "processor/Processor.h"
#include "processor/ToneRecord.h"
#include "tests/processor/RoadKit.h"

#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using roadKit::setParameter;

namespace
{
// A disabled set adds no bus at all, so disabled to stereo yields an empty inputBuses and one
// output bus, which is how the rule is asked about a missing side.
juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet in, juce::AudioChannelSet out)
{
    juce::AudioProcessor::BusesLayout layout;
    if (!in.isDisabled())
        layout.inputBuses.add (in);
    if (!out.isDisabled())
        layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (Processor, FrameworkAnswersAndBuses)
{
    FretprintProcessor p;
    EXPECT_EQ (p.getName(), "Strumvale");
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 8.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");

    // Asserted, not expected, because getBus (…, 0) is dereferenced below and gives a null pointer
    // when there is no such bus.
    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);
    EXPECT_TRUE (p.getBus (true, 0)->isEnabledByDefault());

    EXPECT_EQ (p.getParameters().size(), fpAudio::parameterCount);
    EXPECT_EQ (p.parameters.state.getType().toString(), "Strumvale");
    // The constructor loads the first listed tone for real.
    const int first = toneLibrary::firstListedTone();
    EXPECT_EQ (p.currentTone.load(), first);
    // Only the beginning is compared, so text after "calibrate." does not matter.
    EXPECT_TRUE (p.status().startsWith (FretprintProcessor::toneName (first)
                                        + " selected. Rig starting point loaded; play once to calibrate."));
    // The analysis thread runs from construction on, before any prepareToPlay.
    EXPECT_TRUE (p.isThreadRunning());
    EXPECT_EQ (p.getThreadName(), "Strumvale analysis");
}

TEST (Processor, BusLayoutRule)
{
    using Set = juce::AudioChannelSet;
    // Mono and stereo are accepted in all four pairings; a wider or missing side on either end is
    // refused.
    const struct
    {
        Set in, out;
        bool accepted;
    } cases[] = {
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::mono(), true },
        { Set::stereo(), Set::create5point1(), false },
        { Set::create5point1(), Set::stereo(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };
    FretprintProcessor p;
    for (const auto& c : cases)
        EXPECT_EQ (p.isBusesLayoutSupported (layoutOf (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

// The device's rate and block size become the prepared ones, with 48000 Hz for a missing rate
// and at least 32 samples; the capture and looper buffers are sized for 60 s at that rate.
TEST (Processor, PrepareSettlesRateAndBlock)
{
    // The first row, traced: 0 Hz with 16 samples becomes 48000 Hz and 32 samples, so the capture
    // buffer holds 2880001 samples and the looper buffer 2880000.
    const struct
    {
        double rate;
        int block;
        double preparedRate;
        int preparedBlock;
    } cases[] = {
        { 0.0, 16, 48000.0, 32 },         { -44100.0, 512, 48000.0, 512 }, { NAN, 0, 48000.0, 32 },
        { 44100.0, 256, 44100.0, 256 },   { 96000.0, 31, 96000.0, 32 },    { 48000.0, 32, 48000.0, 32 },
        { 22050.0, 4096, 22050.0, 4096 },
    };
    FretprintProcessor p;
    // The values before any prepare, so a row below cannot be mistaken for the default.
    EXPECT_DOUBLE_EQ (p.preparedSampleRate(), 44100.0);
    EXPECT_EQ (p.preparedBlockSize(), 512);
    // One processor goes through all the rows in order, so each prepare starts from the sizes the
    // row before left; that is why the size checks below allow more than the row's own block.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.block);
        p.prepareToPlay (c.rate, c.block);
        EXPECT_DOUBLE_EQ (p.preparedSampleRate(), c.preparedRate);
        EXPECT_EQ (p.preparedBlockSize(), c.preparedBlock);
        EXPECT_EQ (p.workBuffer.getNumChannels(), 2);
        EXPECT_GE (p.workBuffer.getNumSamples(), c.preparedBlock);
        EXPECT_EQ (p.captureBufferLength(), (int) (c.preparedRate * 60.0) + 1);
        EXPECT_EQ (p.looperBufferLength(), (int) (c.preparedRate * 60.0));
        EXPECT_EQ (p.captureBuffer.getNumChannels(), 2);
        EXPECT_EQ (p.looperBuffer.getNumChannels(), 2);
        EXPECT_TRUE (p.isThreadRunning());
        // The engine and the rig banks are prepared for the same rate and for blocks of at
        // least that size (a prepare with nothing played since keeps larger engines), and the
        // processor reports the engine's oversampling latency.
        EXPECT_DOUBLE_EQ (p.engine.sampleRate(), c.preparedRate);
        EXPECT_GE (p.engine.maximumBlockSize(), c.preparedBlock);
        // Compared with the engine's block size, not the row's: if the engine stays larger than
        // asked, both rig banks must have stayed equally large.
        EXPECT_EQ (p.rigs->preparedBlockSize(), p.engine.maximumBlockSize());
        EXPECT_EQ (p.analysisRigs->preparedBlockSize(), p.engine.maximumBlockSize());
        // Without this, the next check could pass with both latencies at zero.
        EXPECT_GT (p.engine.latencySamples(), 0);
        EXPECT_EQ (p.getLatencySamples(), p.engine.latencySamples());
        EXPECT_FALSE (p.shifterActive);
    }
}

// A processor prepared once for large blocks and then, with nothing played, for the device's
// small blocks plays exactly what a processor prepared only for the small blocks plays, before
// and after a further prepare.
TEST (Processor, RepeatedPrepareKeepsTheSound)
{
    // One input serves every render, so a difference can only come from the processors.
    const auto input = testSignals::pinkNoise (2, 48000, 0.1f, 3);
    // Rendering also moves the processor on: 48000 samples in blocks of 128 are 375 processBlock
    // calls, after which it counts as played.
    auto render = [&] (FretprintProcessor& p) { return roadKit::play (p, input, 128); };
    // The largest absolute difference over both channels. The length comes from the first buffer,
    // so the second must be at least as long.
    auto differs = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float most = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                most = std::max (most, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
        return most;
    };

    FretprintProcessor once;
    once.prepareToPlay (48000.0, 128);
    const auto reference = render (once);
    // Two silent outputs would also be equal, so the reference has to carry sound.
    ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 0.0f);

    FretprintProcessor warmed;
    warmed.prepareToPlay (48000.0, FretprintProcessor::warmUpBlockSize);
    warmed.prepareToPlay (48000.0, 128);
    EXPECT_EQ (warmed.preparedBlockSize(), 128);
    EXPECT_EQ (differs (render (warmed), reference), 0.0f);

    // After playing, a prepare makes everything again, for the larger blocks it was made for.
    once.prepareToPlay (48000.0, 128);
    // Both have played by now, so this pair covers the other case, a prepare after playing.
    warmed.prepareToPlay (48000.0, 128);
    EXPECT_EQ (differs (render (warmed), render (once)), 0.0f);
}

// prepareToPlay is a reset point: whatever learn, match or loop was there is gone.
TEST (Processor, PrepareResetsLearnMatchAndLooper)
{
    FretprintProcessor p;
    // Gives the buffers their length, so that the samples written below lie inside them. The
    // second prepare uses the same rate and block, so the reset must not depend on a change of
    // size.
    p.prepareToPlay (48000.0, 256);
    p.captureBuffer.setSample (0, 100, 0.5f);
    p.looperBuffer.setSample (1, 200, 0.25f);
    p.learnState = FretprintProcessor::learnCapturing;
    p.matched = true;
    p.cachedTake = true;
    p.matchMeter = 1.0f;
    p.captureProgress = 1234;
    p.looperState = FretprintProcessor::looperPlaying;
    p.looperRequest = FretprintProcessor::looperStopRequest;
    p.looperLength = 4800;
    p.looperPosition = 17;
    p.metronomeRestart = true;
    p.levelTrimValid = true;

    p.prepareToPlay (48000.0, 256);
    EXPECT_EQ (p.learnState.load(), FretprintProcessor::learnIdle);
    EXPECT_FALSE (p.matched.load());
    EXPECT_FALSE (p.cachedTake.load());
    EXPECT_EQ (p.matchMeter.load(), 0.0f);
    EXPECT_EQ (p.captureProgress.load(), 0);
    EXPECT_EQ (p.looperState.load(), FretprintProcessor::looperIdle);
    EXPECT_EQ (p.looperRequest.load(), FretprintProcessor::looperNoRequest);
    EXPECT_EQ (p.looperLength.load(), 0);
    EXPECT_EQ (p.looperPosition.load(), 0);
    EXPECT_FALSE (p.metronomeRestart.load());
    EXPECT_FALSE (p.levelTrimValid.load());
    EXPECT_EQ (p.captureBuffer.getMagnitude (0, p.captureBuffer.getNumSamples()), 0.0f);
    EXPECT_EQ (p.looperBuffer.getMagnitude (0, p.looperBuffer.getNumSamples()), 0.0f);
}

TEST (Processor, ReleaseResourcesCancelsTheLearn)
{
    FretprintProcessor p;
    // Shows that the flag is raised by releaseResources and was not set from the start.
    EXPECT_FALSE (p.learnCancel.load());
    p.releaseResources();
    EXPECT_TRUE (p.learnCancel.load());
}

TEST (Processor, StatusCrossesThreads)
{
    FretprintProcessor p;
    std::thread writer (
        [&p]
        {
            for (int i = 0; i < 200; ++i)
                p.setStatus ("Status " + juce::String (i));
        });
    // The writer may already have posted, so this is either the constructor's sentence or a
    // "Status n"; the loop accepts both.
    const auto initial = p.status();
    for (int i = 0; i < 200; ++i)
    {
        const auto s = p.status();
        // Expected, not asserted: leaving the test here would destroy a thread that is not joined,
        // which ends the program.
        EXPECT_TRUE (s.startsWith ("Status ") || s == initial) << s;
    }
    // Only after the join is the last post, i = 199, certain to be in place.
    writer.join();
    EXPECT_EQ (p.status(), "Status 199");
}

// The processor's snapshot follows its tree and its own atomics.
TEST (Processor, SnapshotFollowsTreeAndState)
{
    FretprintProcessor p;
    setParameter (p, "bass", 0.3f);
    setParameter (p, "amp", 5.0f);
    setParameter (p, "board6Drive", 0.9f);
    setParameter (p, "micBPosition", 0.2f);
    setParameter (p, "cabMicMode", 1.0f);
    setParameter (p, "synthLevel", 3.0f);
    p.hostBpm = 128.0f;

    // The raw value is converted to the 0 to 1 range and back, hence the tolerance.
    EXPECT_NEAR (p.value ("bass"), 0.3f, 1.0e-4f);
    // An unknown id reads as 0 and raises no error, so a mistyped id goes unnoticed.
    EXPECT_EQ (p.value ("noSuchParameter"), 0.0f);

    auto s = p.settings();
    EXPECT_NEAR (s.bass, 0.3f, 1.0e-4f);
    EXPECT_EQ (s.amp, 5);
    EXPECT_FALSE (s.cabOn); // amp 5 carries its own cabinet
    // Set through "board6Drive": the number in this id is two above the slot index.
    EXPECT_NEAR (s.slots[4].drive, 0.9f, 1.0e-4f);
    EXPECT_NEAR (s.mic.B.position, 0.2f, 1.0e-4f);
    EXPECT_FLOAT_EQ (s.hostBpm, 128.0f);
    EXPECT_FALSE (s.mic.studio); // song mode
    EXPECT_NEAR (p.synthSettings().level, 3.0f, 1.0e-4f);

    setParameter (p, "amp", 4.0f);
    p.ampMode = true;
    // s is a copy, so it has to be taken again to show the changes. cabMicMode has been 1 all
    // along, yet mic.studio becomes true only now, with ampMode on.
    s = p.settings();
    EXPECT_TRUE (s.cabOn);
    EXPECT_TRUE (s.mic.studio);
    EXPECT_EQ (s.diFitTone, 0);

    // Through the processor too, the signature follows tone controls only.
    const double before = p.toneSignature (p.settings());
    setParameter (p, "output", 2.0f);
    setParameter (p, "synthLevel", 5.0f);
    EXPECT_FALSE (fpAudio::signaturesDiffer (p.toneSignature (p.settings()), before));
    setParameter (p, "synthCutoff", 0.9f);
    // The reference still dates from before the output and synthLevel changes; as those were just
    // shown not to count, this difference comes from synthCutoff.
    EXPECT_TRUE (fpAudio::signaturesDiffer (p.toneSignature (p.settings()), before));
}

TEST (Processor, MatchStyleFollowsItsChoice)
{
    FretprintProcessor p;
    EXPECT_EQ (p.matchStyle(), fpAudio::MatchStyle::full); // default "Full (Logic-style)"
    setParameter (p, "matchStyle", 0.0f);
    EXPECT_EQ (p.matchStyle(), fpAudio::MatchStyle::gentle);
    // Coming back from gentle proves that the choice is read, as full is also the default.
    setParameter (p, "matchStyle", 1.0f);
    EXPECT_EQ (p.matchStyle(), fpAudio::MatchStyle::full);
}

TEST (Processor, StaticNames)
{
    EXPECT_EQ (FretprintProcessor::ampModelName (11), "Crunch Lab (experimental)");
    // An index below the list still yields a name.
    EXPECT_EQ (FretprintProcessor::ampModelName (-2), "Clean tube");
    EXPECT_EQ (FretprintProcessor::ampVoiceName (7), "Heavy Metal");
}

TEST (Processor, CreatePluginFilterMakesOurProcessor)
{
    // The factory returns a raw pointer that the caller owns; the unique_ptr deletes it.
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    EXPECT_NE (dynamic_cast<FretprintProcessor*> (p.get()), nullptr);
}
