#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <vector>

namespace fpAudio
{

constexpr int numCabinets = 5;

// One embedded cabinet impulse response: its resource name, its file name and the label of
// its "cab" choice. The index in `cabinetImpulses` is the value of "cab".
struct CabinetImpulseInfo
{
    const char* resourceName;
    const char* fileName;
    const char* label;
};

inline constexpr std::array<CabinetImpulseInfo, numCabinets> cabinetImpulses{ {
    { "Greenback606_wav", "Greenback606.wav", "Green Speakers / Six Oh Six IR" },
    { "Greenback57_wav", "Greenback57.wav", "Green Speakers / Fifty Seven IR" },
    { "Vintage3057_wav", "Vintage3057.wav", "Classic Thirty / Fifty Seven IR" },
    { "MesaV30SM57_wav", "MesaV30SM57.wav", "Plateau Thirty / Fifty Seven IR" },
    { "EVM12L4x12Blend_wav", "EVM12L4x12Blend.wav", "Twelve L 4x12 / Blend IR" },
} };

// The bytes of one WAV file held in memory and the name to report it by.
struct WavBytes
{
    const void* data = nullptr;
    size_t size = 0;
    juce::String fileName;
};

using CabinetWavs = std::array<WavBytes, numCabinets>;

// The five embedded cabinet WAVs in "cab" order (a missing resource has no data).
CabinetWavs embeddedCabinetWavs();

// Channel 0 of a WAV file and its sample rate.
struct ImpulseResponse
{
    std::vector<float> samples;
    double sampleRate = 0.0;
};

// Reads channel 0 of a WAV held in memory through the framework's WAV reader: every frame, or
// at most floor(maxSeconds x file rate) of them when maxSeconds > 0. Fails with a sentence
// naming the file when no reader can be made. Allocates: call from prepare, never per block.
juce::Result readImpulseResponse (const WavBytes& wav, ImpulseResponse& out, double maxSeconds = 0.0);

} // namespace fpAudio
