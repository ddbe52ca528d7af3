#include "tests/processor/RoadKit.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

// This test executable counts the C++ heap operations and the mutex acquisitions that the
// calling thread makes while a block runs: the audio thread must neither allocate nor free, and
// takes no lock except the processor's own when it posts the cached-take status.
namespace
{
thread_local bool counting = false;
thread_local int heapOperations = 0;
thread_local int lockAcquisitions = 0;

void* allocate (std::size_t size) noexcept
{
    if (counting)
        ++heapOperations;
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateOrThrow (std::size_t size)
{
    if (void* p = allocate (size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    if (counting)
        ++heapOperations;
    const auto align = juce::jmax (sizeof (void*), static_cast<std::size_t> (alignment));
    void* p = nullptr;
    return posix_memalign (&p, align, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (void* p = allocateAligned (size, alignment))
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

// Every form of the global operators, so that no allocation bypasses the count and every
// deallocation matches its allocation (the sanitizers check that pairing).
void* operator new (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new[] (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void* operator new (std::size_t size, std::align_val_t a)
{
    return allocateAlignedOrThrow (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return allocateAlignedOrThrow (size, a);
}
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, a);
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
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (p);
}

#if !defined(__SANITIZE_THREAD__)
// Every juce::CriticalSection, std::mutex and other pthread mutex of the program is taken
// through pthread_mutex_lock or pthread_mutex_trylock; this executable's own definitions count
// the counting thread's calls and hand each on to the C library's.
#define SV_COUNTS_LOCKS 1
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using Lock = int (*) (pthread_mutex_t*);
    static const auto real = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    if (counting)
        ++lockAcquisitions;
    return real (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    using Lock = int (*) (pthread_mutex_t*);
    static const auto real = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_trylock"));
    if (counting)
        ++lockAcquisitions;
    return real (mutex);
}
#endif

using namespace roadKit;

namespace
{
// What the counting thread did while some blocks ran.
struct Counts
{
    int heap = 0;
    int locks = 0;
};

// Plays `blocks` host blocks of 384 samples (three sub-blocks of the prepared 128) of a steady
// pink noise, counting the heap operations and mutex acquisitions made inside processBlock.
class CountingPlayer
{
public:
    explicit CountingPlayer (FretprintProcessor& processor)
        : p (processor)
        , input (testSignals::pinkNoise (2, 4096, 0.1f, 9))
    {
    }

    Counts run (int blocks)
    {
        Counts counts;
        juce::AudioBuffer<float> block (2, 384);
        for (int k = 0; k < blocks; ++k)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, input, ch, (position * 384) % 3072, 384);
            ++position;
            counting = true;
            heapOperations = 0;
            lockAcquisitions = 0;
            p.processBlock (block, midi);
            counts.heap += heapOperations;
            counts.locks += lockAcquisitions;
            counting = false;
        }
        return counts;
    }

private:
    FretprintProcessor& p;
    juce::AudioBuffer<float> input;
    juce::MidiBuffer midi;
    int position = 0;
};
} // namespace

// The counters see what they should: an allocation and a lock taken inside the counted window
// are counted, so a zero below means none happened.
TEST (BlockRoad, CountersSeeHeapAndLocks)
{
    counting = true;
    heapOperations = 0;
    lockAcquisitions = 0;
    auto* made = new int (3);
    delete made;
    {
        juce::CriticalSection section;
        const juce::ScopedLock hold (section);
    }
    counting = false;
    EXPECT_EQ (heapOperations, 2);
#if SV_COUNTS_LOCKS
    EXPECT_GE (lockAcquisitions, 1);
#endif
}

// Every path of the road, with the capture, the tuner, the transpose, the looper, the metronome
// and the cached-take status post running, makes no heap operation on the audio thread, and
// takes a lock only for the status post.
TEST (BlockRoad, BlocksMakeNoHeapOperations)
{
    auto p = prepared (128);
    p->stopThread (-1);
    CountingPlayer player (*p);

    EXPECT_EQ (player.run (2).heap, 0) << "the first blocks after prepare";
    p->setStatus ("A sentence composed at run time, " + juce::String (42) + ".");
    p->cachedTake = true;
    p->toneJustLoaded = true; // the status post under the lock
    EXPECT_EQ (player.run (1).heap, 0) << "status post";
    ASSERT_EQ (p->learnState.load(), FretprintProcessor::learnApplyCached);

    p->learnState = FretprintProcessor::learnStartRequested;
    p->looperRequest = FretprintProcessor::looperRecordRequest;
    const auto capturing = player.run (20);
    EXPECT_EQ (capturing.heap, 0) << "default rig, capture, looper recording";
    EXPECT_EQ (capturing.locks, 0) << "default rig, capture, looper recording";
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
        const auto counts = player.run (6);
        EXPECT_EQ (counts.heap, 0) << c.id << " " << c.value;
        EXPECT_EQ (counts.locks, 0) << c.id << " " << c.value;
    }
    p->ampMode = true;
    p->ampVoice = 4;
    p->looperRequest = FretprintProcessor::looperRecordRequest; // overdub
    const auto studio = player.run (6);
    EXPECT_EQ (studio.heap, 0) << "amp studio, heavy voice, overdub";
    EXPECT_EQ (studio.locks, 0) << "amp studio, heavy voice, overdub";
}

// Every listed tone, loaded on this (message) thread between blocks, plays without a heap
// operation or a lock on the audio thread, with the looper playing, the tuner ring fed and a
// learn capture running across the loads.
TEST (BlockRoad, EveryListedToneMakesNoHeapOperations)
{
    auto p = prepared (128);
    p->stopThread (-1);
    CountingPlayer player (*p);
    player.run (2);
    p->looperRequest = FretprintProcessor::looperRecordRequest;
    player.run (4);
    p->looperRequest = FretprintProcessor::looperRecordRequest; // the loop plays from here

    for (int tone = 0; tone < FretprintProcessor::toneCount(); ++tone)
    {
        if (!FretprintProcessor::toneListed (tone))
            continue;
        p->learnState = FretprintProcessor::learnIdle;
        p->loadTone (tone);
        const auto counts = player.run (3);
        EXPECT_EQ (counts.heap, 0) << "tone " << tone;
        EXPECT_EQ (counts.locks, 0) << "tone " << tone;
        // A capture starts with the next block and is aborted by the next load's changes.
        p->learnState = FretprintProcessor::learnStartRequested;
        const auto capture = player.run (2);
        EXPECT_EQ (capture.heap, 0) << "capture on tone " << tone;
        EXPECT_EQ (capture.locks, 0) << "capture on tone " << tone;
    }
}
