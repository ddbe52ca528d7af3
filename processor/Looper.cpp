// The processor's one-track stereo looper: up to 60 s recorded from the processed guitar,
// played back under the live signal and overdubbed onto.

#include "processor/Processor.h"

#include <algorithm>

namespace
{
using P = FretprintProcessor;

struct LoopPlace
{
    int state;
    int position;
    int length;
};

// The editor's request applied to the looper's place. Requests that mean nothing in a state
// change nothing. Closing a loop (recording to playing or stopped) takes the recorded length,
// at least one sample.
LoopPlace applyRequest (int request, LoopPlace p) noexcept
{
    const int closeLength = std::max (1, p.position);
    switch (request)
    {
        case P::looperRecordRequest:
            switch (p.state)
            {
                case P::looperIdle:
                    return { P::looperRecording, 0, 0 };
                case P::looperRecording:
                    return { P::looperPlaying, 0, closeLength };
                case P::looperPlaying:
                    return { P::looperOverdubbing, p.position, p.length };
                case P::looperOverdubbing:
                    return { P::looperPlaying, p.position, p.length };
                case P::looperStopped:
                    return { P::looperOverdubbing, 0, p.length };
                default:
                    return p;
            }
        case P::looperPlayRequest:
            switch (p.state)
            {
                case P::looperRecording:
                    return { P::looperPlaying, 0, closeLength };
                case P::looperOverdubbing:
                    return { P::looperPlaying, p.position, p.length };
                case P::looperStopped:
                    return { P::looperPlaying, 0, p.length };
                default:
                    return p;
            }
        case P::looperStopRequest:
            switch (p.state)
            {
                case P::looperIdle:
                    return { P::looperIdle, 0, p.length };
                case P::looperRecording:
                    return { P::looperStopped, 0, closeLength };
                case P::looperPlaying:
                case P::looperOverdubbing:
                case P::looperStopped:
                    return { P::looperStopped, 0, p.length };
                default:
                    return p;
            }
        case P::looperClearRequest:
            return { P::looperIdle, 0, 0 };
        default:
            return p;
    }
}
} // namespace

void FretprintProcessor::processLooper (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    const int capacity = looperBuffer.getNumSamples();
    if (capacity <= 0)
        return;

    auto p = applyRequest (looperRequest.exchange (looperNoRequest),
                           { looperState.load(), looperPosition.load(), looperLength.load() });
    p.length = std::clamp (p.length, 0, capacity);

    // The loop is stereo: a buffer without two channels is left alone.
    const int n = buffer.getNumChannels() >= 2 ? std::clamp (numSamples, 0, buffer.getNumSamples()) : 0;
    float* const* live = buffer.getArrayOfWritePointers();
    float* const* loop = looperBuffer.getArrayOfWritePointers();

    for (int i = 0; i < n;)
    {
        if (p.state == looperRecording)
        {
            const int count = std::max (0, std::min (n - i, capacity - p.position));
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::copy (loop[ch] + p.position, live[ch] + i, count);
            p.position += count;
            i += count;
            if (p.position >= capacity) // full: the loop closes by itself and plays
                p = { looperPlaying, 0, capacity };
        }
        else if ((p.state == looperPlaying || p.state == looperOverdubbing) && p.length > 0)
        {
            if (p.position >= p.length)
                p.position = 0;
            const int count = std::min (n - i, p.length - p.position);
            for (int ch = 0; ch < 2; ++ch)
            {
                juce::FloatVectorOperations::add (live[ch] + i, loop[ch] + p.position, count);
                if (p.state == looperOverdubbing) // the new layer joins the loop
                    juce::FloatVectorOperations::copy (loop[ch] + p.position, live[ch] + i, count);
            }
            p.position += count;
            i += count;
            if (p.position >= p.length)
                p.position = 0;
        }
        else
        {
            break; // idle and stopped leave the signal alone
        }
    }

    looperLength = p.length;
    looperPosition = p.position;
    looperState = p.state;
}
