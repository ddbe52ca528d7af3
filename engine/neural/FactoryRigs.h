#pragma once

#include "engine/neural/Model.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fpAudio
{

// The bank of captured amplifiers and pedals: thirteen slots, each a stereo pair of networks loaded
// from the embedded ".svmodel" files. It answers whether the captured chain for a tone, amplifier
// and pedal type can run, and runs the captured pedal, the captured amplifier, or both, over a
// stereo block. A bank belongs to one thread; prepare it off the audio thread.
class FactoryRigs
{
public:
    static constexpr int slotCount = 13;
    // Slots in resource order (see chainFor for which amp or pedal selects each).
    static const std::array<const char*, slotCount> resourceNames; // BinaryData names
    static const std::array<const char*, slotCount> fileNames;     // the ".svmodel" files

    struct StereoModel
    {
        std::unique_ptr<svmodel::Model> left, right; // null when not loaded
        bool ready = false;                          // both loaded
    };

    struct Chain
    {
        int pedalSlot = -1; // -1: none
        int ampSlot = -1;
    };

    // Loads every slot (with pedalsOnly, only the overdrive and lead-boost slots 0, 1, 10, 11). A
    // file that fails to load leaves its slot empty; missingSlots() lists them.
    explicit FactoryRigs (bool pedalsOnly);

    // The bytes of one slot's file (null when there is none).
    using FileSource = std::function<std::pair<const void*, size_t> (int slot)>;
    // Loads the slots from `files` instead of the embedded resources.
    FactoryRigs (bool pedalsOnly, const FileSource& files);
    // The embedded resource of a slot.
    static std::pair<const void*, size_t> embeddedFile (int slot);
    ~FactoryRigs();

    // Stores max(32, blockSize), sizes and zeroes the scratch buffers and prepares every loaded
    // model (warm-up included). Not for the audio thread.
    void prepare (double sampleRate, int blockSize, bool reuseWarmedState);

    // Clears the state of every loaded model, in all thirteen slots. No allocation.
    void resetPedals() noexcept;

    // Puts every loaded model, in all thirteen slots, back to the warmed state of the last
    // prepare: a fresh start without the cold start-up transient. No allocation, no lock.
    void restoreWarmedPedals() noexcept;

    // The (pedal slot, amp slot) pair: pedal type 1 -> slot 1 on tone 6, else 0; 4 -> 10; 5 -> 11;
    // 6 -> 12; amp 1..7 -> slots 2, 3, 5, 4, 7, 8, 9.
    static Chain chainFor (int tone, int amp, int pedalType) noexcept;

    // Whether the captured chain can run: every slot it names is ready, and amp > 0 (an amp above
    // 7 then runs its pedal alone, or nothing).
    bool readyFor (int tone, int amp, int pedalType) const noexcept;

    // Whether the chain names a slot whose capture failed to load, so the caller falls back to the
    // analog path although a captured rig was asked for.
    bool capturedRigMissing (int tone, int amp, int pedalType) const noexcept;

    // The file names of the slots this bank's mode includes that are not ready.
    std::vector<const char*> missingSlots() const;

    bool slotReady (int slot) const noexcept
    {
        return slot >= 0 && slot < slotCount && rigs[size_t (slot)].ready;
    }
    int preparedBlockSize() const noexcept { return blockSize; }

    // Runs the pedal model of pedalType (1, 4, 5 or 6) on the first two channels: input clamped to
    // +-8 after inputGain, output times outputGain. Leaves the buffer unchanged for other types, a
    // slot that is not ready, or a block longer than the prepared size. Audio-thread safe.
    void processPedalOnly (int pedalType, juce::AudioBuffer<float>& buffer, int tone, float inputGain,
                           float outputGain) noexcept;

    // Runs the captured chain on the first two channels (channel 0 through the left models, 1 through
    // the right): input clamped to +-8 after inputGain; with includePedal the pedal then the amp,
    // without it the amp alone (or the pedal when there is no amp slot). Leaves the buffer unchanged
    // when the chain is not ready or the block is longer than the prepared size. Audio-thread safe.
    void process (int tone, int amp, int pedalType, juce::AudioBuffer<float>& buffer, bool includePedal,
                  float inputGain) noexcept;

    // When set, a stereo block runs the left models only and channel 1 receives channel 0's result.
    // Starts false; nothing sets it.
    static std::atomic<bool> offlineMonoInput;

private:
    std::array<StereoModel, slotCount> rigs;
    std::vector<float> inLeft, inRight, outLeft, outRight;
    int blockSize = 0;
    bool pedalsOnlyMode;

    static bool inMode (int slot, bool pedalsOnly) noexcept;
    static int pedalSlotFor (int tone, int pedalType) noexcept;
    static void clampInto (const float* src, float* dst, int n, float gain) noexcept;
    // For each of the first two channels: clamp the scaled input into scratch, let `run` produce
    // the result, write it back times outputGain (channel 1 copies channel 0 under offlineMonoInput).
    template <typename RunChannel>
    void forEachChannel (juce::AudioBuffer<float>& buffer, float inputGain, float outputGain,
                         RunChannel&& run) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactoryRigs)
};

} // namespace fpAudio
