#pragma once

#include "engine/cabinet/CabinetImpulses.h"
#include "engine/cabinet/MicTypes.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace fpAudio
{

// The rendered responses of one cabinet: for each speaker, microphone type, distance step and
// position step one response of `taps` samples.
struct MicGridBank
{
    juce::String name;
    int speakerCount = 1;
    int taps = 0; // 1..8192
    std::array<bool, numMicTypes> typeAvailable{};
    std::vector<float> responses; // speakerCount x 11 x 3 x 6 responses of `taps` samples

    // Index of the first sample of one response in `responses`.
    static constexpr size_t responseIndex (int speaker, int type, int distanceStep, int positionStep,
                                           int taps) noexcept
    {
        return ((size_t) (speaker * numMicTypes + type) * micVariantsPerType
                + (size_t) (distanceStep * numMicPositions + positionStep))
               * (size_t) taps;
    }

    const float* response (int speaker, int type, int distanceStep, int positionStep) const noexcept
    {
        return responses.data() + responseIndex (speaker, type, distanceStep, positionStep, taps);
    }
};

// Every bank of one grid, rendered for one sample rate. Immutable once built; shared by every
// engine prepared at that rate.
struct MicGridSet
{
    double sampleRate = 0.0;
    std::vector<MicGridBank> banks;
};

// The number of taps of every response at a rate: min(round(rate x 2048 / 48000), 8192).
int micGridTaps (double sampleRate) noexcept;

// The microphone grid of the five embedded cabinets at a sample rate. The last set built is
// remembered through a weak reference, so engines prepared at the same rate share one copy
// and a prepare after the first costs a look-up. Empty when a cabinet WAV cannot be read.
// Thread-safe (serialised by a static mutex); allocates: call from prepare.
std::shared_ptr<const MicGridSet> originalMicGrid (double sampleRate);

// Builds a grid from the given five WAVs with no caching (an empty pointer when one of them
// cannot be read); `problem` receives the reason.
std::shared_ptr<const MicGridSet> buildMicGrid (double sampleRate, const CabinetWavs& wavs,
                                                juce::Result* problem = nullptr);

// The rate-independent part of a grid: the same responses rendered at 48000 Hz (2048 taps).
// Every other rate is resampled from it.
std::shared_ptr<const MicGridSet> buildBaseMicGrid (const CabinetWavs& wavs, juce::Result* problem = nullptr);

// Resamples a 48000 Hz grid (as built by buildBaseMicGrid) to another rate.
std::shared_ptr<const MicGridSet> resampleMicGrid (const MicGridSet& base, double sampleRate);

} // namespace fpAudio
