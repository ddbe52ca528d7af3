#include "tests/processor/RoadKit.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// This test executable counts the C++ heap operations that the calling thread makes while a
// block runs: the audio thread must neither allocate nor free.
namespace
{
thread_local bool counting = false;
thread_local int heapOperations = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++heapOperations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    if (counting && p != nullptr)
        ++heapOperations;
    std::free (p);
}
} // namespace

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void operator delete (void* p) noexcept
{
    release (p);
}
void operator delete[] (void* p) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    release (p);
}

using namespace roadKit;

// Every path of the road, with the capture, the tuner, the transpose, the looper, the metronome
// and the cached-take status post running, makes no heap operation on the audio thread.
TEST (BlockRoad, BlocksMakeNoHeapOperations)
{
    auto p = prepared (128);
    p->stopThread (-1);
    const auto input = testSignals::pinkNoise (2, 4096, 0.1f, 9);
    juce::MidiBuffer midi;
    auto run = [&] (int blocks)
    {
        int operations = 0;
        for (int k = 0; k < blocks; ++k)
        {
            juce::AudioBuffer<float> block (2, 384); // three sub-blocks of 128
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, input, ch, (k * 384) % 3072, 384);
            counting = true;
            heapOperations = 0;
            p->processBlock (block, midi);
            operations += heapOperations;
            counting = false;
        }
        return operations;
    };

    run (2); // the first blocks after prepare
    p->setStatus ("A sentence composed at run time, " + juce::String (42) + ".");
    p->cachedTake = true;
    p->toneJustLoaded = true; // the status post under the lock
    EXPECT_EQ (run (1), 0) << "status post";
    ASSERT_EQ (p->learnState.load(), FretprintProcessor::learnApplyCached);

    p->learnState = FretprintProcessor::learnStartRequested;
    p->looperRequest = FretprintProcessor::looperRecordRequest;
    EXPECT_EQ (run (20), 0) << "default rig, capture, looper recording";
    EXPECT_EQ (p->learnState.load(), FretprintProcessor::learnCapturing);

    const struct
    {
        const char* id;
        float value;
    } changes[] = {
        { "transpose", 5.0f },  { "metronomeOn", 1.0f }, { "amp", 8.0f },    { "ampOn", 0.0f },
        { "cleanGain", 6.0f },  { "ampOn", 1.0f },       { "amp", 3.0f },    { "pedal", 1.0f },
        { "board2Type", 6.0f }, { "cabMicMode", 1.0f },  { "source", 2.0f }, { "transpose", 0.0f },
    };
    p->looperRequest = FretprintProcessor::looperRecordRequest; // close: the loop plays
    for (const auto& c : changes)
    {
        setParameter (*p, c.id, c.value);
        EXPECT_EQ (run (6), 0) << c.id << " " << c.value;
    }
    p->ampMode = true;
    p->ampVoice = 4;
    p->looperRequest = FretprintProcessor::looperRecordRequest; // overdub
    EXPECT_EQ (run (6), 0) << "amp studio, heavy voice, overdub";
}
