#pragma once

#include "engine/cabinet/CabinetImpulses.h"
#include "engine/cabinet/SharedInputConvolver.h"
#include "engine/core/Ramp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace fpAudio
{

// The plain cabinet: the five cabinet impulse responses, each convolved with the input, mixed
// by five weights that glide over 40 ms when the cabinet choice changes. All five share one
// input history, so the responses whose weight rests at zero cost nothing and a change of
// cabinet crossfades between exact convolutions.
class PlainCabinet
{
public:
    // Loads the five responses (mono, trimmed of silence below -80 dB at both ends, resampled
    // to sampleRate, scaled to an RMS sum of 0.125) and sizes everything for stereo blocks of up
    // to maxBlockSize samples. A response that cannot be read becomes a unit impulse of 0.125
    // and the result says which file failed; status() keeps saying so. Allocates.
    juce::Result prepare (double sampleRate, int maxBlockSize, const CabinetWavs& wavs);
    juce::Result prepare (double sampleRate, int maxBlockSize)
    {
        return prepare (sampleRate, maxBlockSize, embeddedCabinetWavs());
    }

    // Clears the input history; the weights keep their values. No allocation.
    void reset() noexcept;

    // Convolves the buffer (one or two channels, any length) in place with
    // the cabinet `cabinet` (clamped to 0..4), gliding from the previous choice. Audio thread.
    void process (juce::AudioBuffer<float>& buffer, int cabinet) noexcept;

    // Takes the buffer into the input history without rendering anything (the buffer is left
    // alone) and puts the weights straight on `cabinet`: for blocks in which the plain cabinet
    // is not heard, so that it can be heard again from any later sample, exactly.
    void listen (const juce::AudioBuffer<float>& buffer, int cabinet) noexcept;

    // Whether all five responses were read, and the sentence for the first one that was not.
    bool isComplete() const noexcept { return loadStatus.wasOk(); }
    const juce::Result& status() const noexcept { return loadStatus; }

    // The response a cabinet convolves with, as prepared (for checks and tools).
    const std::vector<float>& response (int cabinet) const { return responses[(size_t) cabinet]; }
    int partitionSize() const noexcept { return convolver.partitionSize(); }

    // Makes an impulse response ready to convolve: trims silence, resamples, normalises.
    static std::vector<float> prepareResponse (const ImpulseResponse& ir, double sampleRate);

private:
    void processChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples, int numChannels) noexcept;

    double rate = 44100.0;
    int maxBlock = 0;
    juce::Result loadStatus = juce::Result::ok();
    std::vector<std::vector<float>> responses;
    SharedInputConvolver convolver;
    std::array<Ramp, numCabinets> weights;
    std::array<bool, numCabinets> active{};
    std::vector<float> outputs; // cabinets x 2 channels x maxBlock
    std::array<std::array<float*, 2>, numCabinets> outputChannels{};
    std::array<float* const*, numCabinets> outputTable{};
};

} // namespace fpAudio
