#include "tests/processor/RoadKit.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

using namespace roadKit;

namespace
{
using P = FretprintProcessor;

// Sample i of channel ch of a signal that never repeats within a minute: every loop sample
// tells where it came from.
float marker (int ch, int i)
{
    return (float) (i % 100003) * 1.0e-5f + (ch == 0 ? 0.0f : 0.5f);
}

juce::AudioBuffer<float> markers (int start, int n)
{
    juce::AudioBuffer<float> b (2, n);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            b.setSample (ch, i, marker (ch, start + i));
    return b;
}

// Runs the looper over `n` samples of `source` (from its start) in blocks of 128, with a request
// before the first block; returns what the looper left in the blocks.
juce::AudioBuffer<float> loopOver (P& p, const juce::AudioBuffer<float>& source, int request = 0)
{
    if (request != 0)
        p.looperRequest = request;
    juce::AudioBuffer<float> out (source);
    for (int start = 0; start < out.getNumSamples(); start += 128)
    {
        const int n = std::min (128, out.getNumSamples() - start);
        juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), 2, start, n);
        p.processLooper (view, n);
    }
    return out;
}

void request (P& p, int r)
{
    auto none = silence (0);
    p.looperRequest = r;
    p.processLooper (none, 0);
}
} // namespace

// Every request in every state, from a loop of 500 samples at position 37 (recording: 37 samples
// taken so far; the close length is the position, at least 1).
TEST (Looper, RequestTable)
{
    const struct
    {
        int request, from, position, to, newPosition, newLength;
    } cases[] = {
        { P::looperRecordRequest, P::looperIdle, 37, P::looperRecording, 0, 0 },
        { P::looperRecordRequest, P::looperRecording, 37, P::looperPlaying, 0, 37 },
        { P::looperRecordRequest, P::looperRecording, 0, P::looperPlaying, 0, 1 },
        { P::looperRecordRequest, P::looperPlaying, 37, P::looperOverdubbing, 37, 500 },
        { P::looperRecordRequest, P::looperOverdubbing, 37, P::looperPlaying, 37, 500 },
        { P::looperRecordRequest, P::looperStopped, 37, P::looperOverdubbing, 0, 500 },
        { P::looperPlayRequest, P::looperRecording, 37, P::looperPlaying, 0, 37 },
        { P::looperPlayRequest, P::looperRecording, 0, P::looperPlaying, 0, 1 },
        { P::looperPlayRequest, P::looperOverdubbing, 37, P::looperPlaying, 37, 500 },
        { P::looperPlayRequest, P::looperStopped, 37, P::looperPlaying, 0, 500 },
        { P::looperPlayRequest, P::looperIdle, 37, P::looperIdle, 37, 500 },
        { P::looperPlayRequest, P::looperPlaying, 37, P::looperPlaying, 37, 500 },
        { P::looperStopRequest, P::looperIdle, 37, P::looperIdle, 0, 500 },
        { P::looperStopRequest, P::looperRecording, 37, P::looperStopped, 0, 37 },
        { P::looperStopRequest, P::looperRecording, 0, P::looperStopped, 0, 1 },
        { P::looperStopRequest, P::looperPlaying, 37, P::looperStopped, 0, 500 },
        { P::looperStopRequest, P::looperOverdubbing, 37, P::looperStopped, 0, 500 },
        { P::looperStopRequest, P::looperStopped, 37, P::looperStopped, 0, 500 },
        { P::looperClearRequest, P::looperIdle, 37, P::looperIdle, 0, 0 },
        { P::looperClearRequest, P::looperRecording, 37, P::looperIdle, 0, 0 },
        { P::looperClearRequest, P::looperPlaying, 37, P::looperIdle, 0, 0 },
        { P::looperClearRequest, P::looperOverdubbing, 37, P::looperIdle, 0, 0 },
        { P::looperClearRequest, P::looperStopped, 37, P::looperIdle, 0, 0 },
        { P::looperNoRequest, P::looperPlaying, 37, P::looperPlaying, 37, 500 },
    };
    auto p = prepared();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << "request " << c.request << " in state " << c.from << " at " << c.position);
        p->looperState = c.from;
        p->looperPosition = c.position;
        p->looperLength = 500;
        request (*p, c.request);
        EXPECT_EQ (p->looperState.load(), c.to);
        EXPECT_EQ (p->looperPosition.load(), c.newPosition);
        EXPECT_EQ (p->looperLength.load(), c.newLength);
        EXPECT_EQ (p->looperRequest.load(), P::looperNoRequest);
    }
}

// Recording for 2 s at 48 kHz and closing gives a loop of 96000 samples that plays from its
// first sample under the live signal, over and over.
TEST (Looper, TwoSecondLoopPlaysFromItsStart)
{
    auto p = prepared();
    const auto take = markers (0, 96000);
    const auto whileRecording = loopOver (*p, take, P::looperRecordRequest);
    EXPECT_EQ (p->looperState.load(), P::looperRecording);
    for (int i = 0; i < 96000; i += 131)
        ASSERT_EQ (whileRecording.getSample (0, i), take.getSample (0, i)) << "recording leaves the output";

    request (*p, P::looperRecordRequest);
    EXPECT_EQ (p->looperState.load(), P::looperPlaying);
    EXPECT_EQ (p->looperLength.load(), 96000);
    EXPECT_EQ (p->looperPosition.load(), 0);

    auto live = testSignals::sine (2, 2 * 96000 + 500, 200.0, rate, 0.1f);
    const auto out = loopOver (*p, live);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < out.getNumSamples(); i += 61)
            ASSERT_EQ (out.getSample (ch, i), live.getSample (ch, i) + marker (ch, i % 96000))
                << ch << ", " << i;
    EXPECT_EQ (p->looperPosition.load(), 500);
}

// Recording past the 60-second capacity closes the loop by itself and plays it.
TEST (Looper, FullLoopClosesByItselfAtSixtySeconds)
{
    auto p = prepared();
    const int capacity = 60 * 48000;
    ASSERT_EQ (p->looperBufferLength(), capacity);
    const int extra = 1000;
    const auto out = loopOver (*p, markers (0, capacity + extra), P::looperRecordRequest);
    EXPECT_EQ (p->looperState.load(), P::looperPlaying);
    EXPECT_EQ (p->looperLength.load(), capacity);
    EXPECT_EQ (p->looperPosition.load(), extra);
    EXPECT_EQ (out.getSample (0, capacity - 1), marker (0, capacity - 1)); // the last one recorded
    for (int i = 0; i < extra; ++i)
        ASSERT_EQ (out.getSample (1, capacity + i), marker (1, capacity + i) + marker (1, i)) << i;
}

// Stop then record overdubs from the loop's start, adding the new layer; stop then play resumes
// from the start.
TEST (Looper, StopThenOverdubOrPlayStartsAtTheTop)
{
    auto p = prepared();
    loopOver (*p, markers (0, 4800), P::looperRecordRequest);
    request (*p, P::looperRecordRequest); // close: a loop of 4800
    loopOver (*p, silence (1000));
    EXPECT_EQ (p->looperPosition.load(), 1000);

    request (*p, P::looperStopRequest);
    const auto stopped = loopOver (*p, silence (700));
    EXPECT_EQ (peak (stopped), 0.0f);
    EXPECT_EQ (p->looperPosition.load(), 0);

    // An overdub of a constant layer over the whole loop, from its start.
    juce::AudioBuffer<float> layer (2, 4800);
    layer.clear();
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (layer.getWritePointer (ch), 0.25f, 4800);
    const auto dubbing = loopOver (*p, layer, P::looperRecordRequest);
    EXPECT_EQ (p->looperState.load(), P::looperOverdubbing);
    EXPECT_FLOAT_EQ (dubbing.getSample (0, 0), 0.25f + marker (0, 0));

    request (*p, P::looperStopRequest);
    request (*p, P::looperPlayRequest);
    EXPECT_EQ (p->looperState.load(), P::looperPlaying);
    const auto played = loopOver (*p, silence (4800));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4800; i += 37)
            ASSERT_FLOAT_EQ (played.getSample (ch, i), marker (ch, i) + 0.25f) << ch << ", " << i;
}

// Clear empties the loop from any state; the next recording replaces the old samples.
TEST (Looper, ClearEmptiesTheLoopAndANewTakeReplacesIt)
{
    auto p = prepared();
    for (const int state : { P::looperRecording, P::looperPlaying, P::looperOverdubbing, P::looperStopped })
    {
        SCOPED_TRACE (state);
        request (*p, P::looperClearRequest);
        loopOver (*p, markers (0, 3000), P::looperRecordRequest);
        if (state != P::looperRecording)
            request (*p, P::looperRecordRequest);
        if (state == P::looperOverdubbing)
            request (*p, P::looperRecordRequest);
        if (state == P::looperStopped)
            request (*p, P::looperStopRequest);
        ASSERT_EQ (p->looperState.load(), state);

        request (*p, P::looperClearRequest);
        EXPECT_EQ (p->looperState.load(), P::looperIdle);
        EXPECT_EQ (p->looperLength.load(), 0);
        EXPECT_EQ (p->looperPosition.load(), 0);
        EXPECT_EQ (peak (loopOver (*p, silence (500))), 0.0f);
    }

    // A shorter new take: the loop is the new 1000 samples only.
    const auto fresh = markers (50000, 1000);
    loopOver (*p, fresh, P::looperRecordRequest);
    request (*p, P::looperPlayRequest);
    EXPECT_EQ (p->looperLength.load(), 1000);
    const auto out = loopOver (*p, silence (3000));
    for (int i = 0; i < 3000; i += 7)
        ASSERT_EQ (out.getSample (0, i), fresh.getSample (0, i % 1000)) << i;
}

// Through the whole road: the loop takes the processed guitar before the metronome's click, so a
// loop recorded with the click on plays back without it; a device change empties it.
TEST (Looper, RoadRecordsBeforeTheClickAndPrepareEmptiesIt)
{
    auto p = prepared();
    p->inputMuted = true;
    setParameter (*p, "metronomeOn", 1.0f);
    p->looperRequest = P::looperRecordRequest;
    const auto recorded = play (*p, silence (48000));
    EXPECT_GT (peak (recorded), 0.05f); // the clicks sounded while recording
    p->looperRequest = P::looperRecordRequest;
    setParameter (*p, "metronomeOn", 0.0f);
    play (*p, silence (128));
    ASSERT_EQ (p->looperState.load(), P::looperPlaying);
    EXPECT_LT (peak (play (*p, silence (48000))), 1.0e-4f);

    // A loop of a sine, then a device change.
    request (*p, P::looperClearRequest);
    loopOver (*p, testSignals::sine (2, 4800, 300.0, rate, 0.5f), P::looperRecordRequest);
    request (*p, P::looperRecordRequest);
    ASSERT_GT (peak (play (*p, silence (4800))), 0.4f);
    p->prepareToPlay (rate, 128);
    EXPECT_EQ (p->looperState.load(), P::looperIdle);
    EXPECT_EQ (p->looperLength.load(), 0);
    request (*p, P::looperPlayRequest);
    EXPECT_LT (peak (play (*p, silence (4800))), 1.0e-4f);
}
