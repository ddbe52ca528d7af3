#pragma once

#include "engine/core/Biquad.h"
#include "engine/core/Ramp.h"
#include "engine/core/Settings.h"
#include "engine/neural/FactoryRigs.h"
#include "engine/pedals/OctaveBlend.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

namespace fpAudio
{

// The board's eleven extra pedal slots (2 to 12; slot 1 is the engine's main pedal), run in
// series, each with its own pedal type, switch and controls from the block's Settings. A slot
// that changes type starts clean, as after prepare: its captured models back at their warmed
// state, the compressor, the octave shifters and the filters cleared, and its controls on
// their targets. Switching a slot on or off fades it over 20 ms; controls glide on 20 ms
// ramps. Empty slots, and slots faded out, cost nothing and leave the audio untouched.
//
// One board per thread (the audio thread's, the analysis thread's). prepare() allocates;
// process() does not and takes no lock.
class PedalBoard
{
public:
    struct Stage
    {
        explicit Stage (const FactoryRigs::FileSource& files);

        FactoryRigs rigs; // pedals only: the captured drives and lead boosts
        std::array<Biquad, 2> lowPeak{}, highPeak{}, tightHighPass{}, wahPeak{};
        juce::dsp::Compressor<float> compressor;
        svTools::OctaveBlend octave;
        juce::AudioBuffer<float> work; // 2 x block
        Ramp wet, driveGain, levelGain, tone, tightness, compression, attack, position;
        int previousType = -1;
        bool firstBlock = true;
        bool freshlyPrepared = false; // prepared and not run since: captures warmed, state clear
    };

    // Stages whose banks load the embedded captures.
    PedalBoard();
    // Stages whose banks load their captures from `files` (tools and tests).
    explicit PedalBoard (const FactoryRigs::FileSource& files);
    ~PedalBoard();

    // Prepares every stage for blocks of up to blockSize samples: its bank (with
    // reuseWarmedState), work buffer, octave blend and compressor (ratio 4, release 120 ms);
    // ramps of floor(0.02 · sampleRate) samples at rest; every slot's type forgotten.
    void prepare (double sampleRate, int blockSize, bool reuseWarmedState);

    // Runs slots 2..12 in order over a one- or two-channel buffer in place. tone is the current
    // tone index, handed to the captured pedal models. Longer blocks than prepared run in pieces.
    void process (juce::AudioBuffer<float>& buffer, const Settings& settings, int tone) noexcept;

    static constexpr int slotCount = Settings::numExtraSlots;

private:
    void processSlot (Stage& stage, const PedalSlotSettings& s, juce::AudioBuffer<float>& buffer,
                      int tone) noexcept;

    std::array<std::unique_ptr<Stage>, slotCount> stages;
    double sampleRate = 44100.0;
    int maxBlock = 0;

    JUCE_DECLARE_NON_COPYABLE (PedalBoard)
};

} // namespace fpAudio
