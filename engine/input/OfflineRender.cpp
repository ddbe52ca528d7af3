/*
 * Builds a private engine, synthesizer and pitch shifter, then walks the buffer in blocks and
 * sends each through the transpose and the selected rig. The three objects outlive the loop, so
 * their state carries over from one block to the next.
 */
#include "engine/input/OfflineRender.h"

#include "engine/core/Engine.h"
#include "engine/input/RigPath.h"
#include "engine/pitch/Transpose.h"
#include "engine/synth/GuitarSynth.h"

#include <algorithm>
#include <memory>

namespace fpAudio
{

void renderRigOffline (juce::AudioBuffer<float>& buffer, int length, const Settings& settings,
                       const SynthSettings& synthSettings, FactoryRigs* rigs, PedalBoard* board, int tone,
                       int transpose, double sampleRate, int blockSize)
{
    length = juce::jlimit (0, buffer.getNumSamples(), length);
    // A block size of zero or less would never advance offset, and the loop would not end.
    blockSize = std::max (1, blockSize);

    auto engine = std::make_unique<Engine>();
    engine->prepare (sampleRate, blockSize);
    auto voice = std::make_unique<GuitarSynth>();
    voice->prepare (sampleRate);
    auto pitch = std::make_unique<svTools::PitchShifter>();
    bool pitchActive = false;
    if (transpose != 0)
        pitch->prepare (sampleRate);

    for (int offset = 0; offset < length; offset += blockSize)
    {
        // The last block may be short: length 1000 with blocks of 512 gives 512, then 488.
        const int n = std::min (blockSize, length - offset);
        // This buffer refers to the caller's channels from offset on, so processing it writes
        // straight into buffer.
        juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), offset, n);
        if (transpose != 0)
            svTools::applyTranspose (*pitch, pitchActive, part, n, transpose);
        engine->beginRecordedDiTone (settings);
        runRigPath (*engine, rigs, board, *voice, part, settings, synthSettings, tone);
    }
}

} // namespace fpAudio
