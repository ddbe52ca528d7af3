#pragma once

#include "engine/cabinet/MicCabinet.h"
#include "engine/cabinet/PlainCabinet.h"
#include "engine/core/Ramp.h"
#include "engine/core/Settings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace fpAudio
{

// The whole cabinet stage: the plain cabinet, and the microphone studio blended over it by a
// 16 ms glide when the studio is switched on or off.
class CabinetStage
{
public:
    // Loads the plain cabinet's responses and prepares the studio with the grid set (which may
    // be empty: the studio then never becomes active). The result reports a cabinet WAV that
    // could not be read. Allocates.
    juce::Result prepare (double sampleRate, int maxBlockSize, std::shared_ptr<const MicGridSet> originalGrid,
                          const CabinetWavs& wavs);
    juce::Result prepare (double sampleRate, int maxBlockSize, std::shared_ptr<const MicGridSet> originalGrid)
    {
        return prepare (sampleRate, maxBlockSize, std::move (originalGrid), embeddedCabinetWavs());
    }

    // The whole stage for one block: cabinet choice `cabinet`, studio settings `mic`.
    void process (juce::AudioBuffer<float>& buffer, int cabinet, const MicCabinetSettings& mic) noexcept;

    // The plain cabinet alone.
    void processPlain (juce::AudioBuffer<float>& buffer, int cabinet) noexcept
    {
        plain.process (buffer, cabinet);
    }

    // Whether every cabinet response was read, and the sentence when one was not.
    bool isComplete() const noexcept { return plain.isComplete(); }
    const juce::Result& status() const noexcept { return plain.status(); }

    // Whether the microphone studio is heard in the current block (or still fading out).
    bool studioAudible() const noexcept { return studioWasActive || mix.current() != 0.0f; }

    const PlainCabinet& plainCabinet() const noexcept { return plain; }
    const MicCabinet& micCabinet() const noexcept { return studio; }

private:
    PlainCabinet plain;
    MicCabinet studio;
    std::shared_ptr<const MicGridSet> grid;
    Ramp mix;
    bool studioWasActive = false;
    juce::AudioBuffer<float> scratch;
};

} // namespace fpAudio
