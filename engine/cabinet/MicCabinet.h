#pragma once

#include "engine/cabinet/MicGrid.h"
#include "engine/cabinet/SharedInputConvolver.h"
#include "engine/core/Ramp.h"
#include "engine/core/Settings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace fpAudio
{

// The microphone studio: two virtual microphones (A and B), each rendering the chosen cabinet
// as a time-domain FIR whose taps are interpolated from the microphone grid by the
// microphone's radial position and distance. Level, pan and kernel changes glide over 16 ms,
// position and distance over 512 samples at 48 kHz; a change of cabinet, type or speaker
// crossfades the kernel coefficients, never two convolutions. Kernels are re-interpolated
// every 32 samples while something moves; the output then blends from the old kernel to the
// new one over those 32 samples (the old one runs on only while it is blended out).
//
// The FIR of each kernel runs as a partitioned convolution with partitions of 32 samples, on
// the 32-sample grid the kernels change on: the first 32 taps sample by sample, the rest from
// a shared history of input spectra, which is exactly the time-domain FIR of the kernel that
// holds for each 32 samples.
class MicCabinet
{
public:
    static constexpr int maxTaps = 8192;
    static constexpr int kernelInterval = 32; // samples between kernel re-interpolations

    struct Slot
    {
        const MicGridBank* bank = nullptr;
        int type = 0;
        int speaker = 0;
        int placementCountdown = 0;
        float receivedPosition = -1.0f, receivedDistance = -1.0f; // the last placement received
        float usedPosition = -1.0f, usedDistance = -1.0f, usedCrossfade = -1.0f; // kernel inputs
        Ramp position, distance, gain, pan, crossfade;
        std::vector<float> kernel;         // time-reversed: element taps-1-k holds tap k
        std::vector<float> previousKernel; // the kernel when bank, type or speaker last changed
        // For the 32 samples after a rebuild the output moves linearly from the old kernel's
        // output to the new one's, so a kernel that changes in 32-sample steps still gives a
        // continuous output.
        int stepSamplesLeft = 0;
        // The convolution spectra of the 18 placements of the slot's bank, type and speaker
        // (each transformed when first needed) and of previousKernel: a kernel's spectra are the
        // same blend of these as the kernel is of its responses, so a rebuild needs no FFT.
        std::vector<float> placementRe, placementIm;
        std::array<bool, micVariantsPerType> placementReady{};
        std::vector<float> previousRe, previousIm;
        std::vector<float> spectrumRe, spectrumIm; // the kernel's spectra being built
    };

    // Takes over both grid sets (either may be empty), sizes everything and resets all state.
    // Allocates.
    void prepare (double sampleRate, std::shared_ptr<const MicGridSet> original,
                  std::shared_ptr<const MicGridSet> privateGrids);

    // Clears the history and both slots, as prepare does; the next block takes every setting
    // at once. No allocation.
    void reset() noexcept;

    // Renders both microphones into the buffer in place (one or two channels). Audio thread.
    void process (juce::AudioBuffer<float>& buffer, const MicCabinetSettings& settings) noexcept;

    // Rebuilds the slot's kernel from its smoothed position, distance and crossfade, unless
    // they equal the values it was last built from.
    static void makeKernel (Slot& slot, const MicGridBank* bank, int taps) noexcept;

    // Left and right gains of the pan law at a pan of -50..50 (equal power, +3 dB at the sides).
    static std::array<float, 2> panGains (float pan) noexcept;

    const Slot& slot (int index) const noexcept { return slots[(size_t) index]; }

private:
    void clearState() noexcept;
    void prepareSlot (Slot& s, const MicSlotSettings& settings, const MicGridBank& bank) noexcept;

    double sampleRate = 48000.0;
    std::shared_ptr<const MicGridSet> originalGrid, privateGrid;
    std::array<Slot, 2> slots;
    void advanceSlot (int index, bool rebuild, int taps) noexcept;
    // Hands slot `index`'s kernel (just built by makeKernel) to its convolution.
    void loadKernel (int index, int taps) noexcept;

    // The convolutions of the two microphones: filter 2i is slot i's kernel, 2i + 1 the kernel
    // it had before its last rebuild.
    SharedInputConvolver convolver;
    int historyTaps = 0; // the taps the history was cleared for
    std::int64_t sampleCounter = 0;
    bool resetPending = true;
    int placementDelay = 1;
};

} // namespace fpAudio
