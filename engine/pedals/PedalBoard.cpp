/*
 * Runs audio through a chain of pedal stages in place, the output of one slot being the input of
 * the next. prepare() must come first: it sizes the work buffers, and process() then cuts long
 * blocks into pieces that fit them. For a piece, a slot sets its ramp targets from the settings,
 * processes a stereo copy and mixes the result back over the dry signal. Filters, compressor,
 * octave shifters and ramps live in the stage and carry their state from piece to piece until
 * prepare() or a change of type.
 */
#include "engine/pedals/PedalBoard.h"

#include "engine/pedals/PedalTypes.h"

#include <algorithm>
#include <cmath>

namespace fpAudio
{
namespace
{
// At 48 kHz a 20 ms ramp of 960 samples is followed in 30 steps.
constexpr int redesignInterval = 32; // samples between re-designs of the gliding filters
} // namespace

PedalBoard::Stage::Stage (const FactoryRigs::FileSource& files)
    : rigs (true, files)
{
}

PedalBoard::PedalBoard()
    : PedalBoard (FactoryRigs::FileSource (&FactoryRigs::embeddedFile))
{
}

PedalBoard::PedalBoard (const FactoryRigs::FileSource& files)
{
    // Filled here because prepare() and process() dereference these pointers without a null check.
    for (auto& stage : stages)
        stage = std::make_unique<Stage> (files);
}

PedalBoard::~PedalBoard() = default;

void PedalBoard::prepare (double newSampleRate, int blockSize, bool reuseWarmedState)
{
    sampleRate = newSampleRate;
    // At least 1, because process() steps by this value and reads 0 as not yet prepared.
    maxBlock = std::max (blockSize, 1);
    const int rampLength = static_cast<int> (std::floor (0.02 * sampleRate));
    for (auto& stage : stages)
    {
        Stage& st = *stage;
        st.rigs.prepare (sampleRate, maxBlock, reuseWarmedState);
        st.work.setSize (2, maxBlock, false, true, false);
        st.work.clear();
        st.octave.prepare (sampleRate, maxBlock);
        st.compressor.prepare ({ sampleRate, static_cast<juce::uint32> (maxBlock), 2 });
        st.compressor.reset();
        st.compressor.setRatio (4.0f);
        st.compressor.setRelease (120.0f);
        for (auto* ramp : { &st.wet, &st.driveGain, &st.levelGain, &st.tone, &st.tightness, &st.compression,
                            &st.attack, &st.position })
            ramp->setLength (rampLength);
        for (auto* filters : { &st.lowPeak, &st.highPeak, &st.tightHighPass, &st.wahPeak })
            for (auto& f : *filters)
                f = Biquad{};
        // Matches none of the pedal types, so the slot's first run takes the type-change branch in
        // processSlot().
        st.previousType = -1;
        st.firstBlock = true;
        st.freshlyPrepared = true;
    }
}

void PedalBoard::process (juce::AudioBuffer<float>& buffer, const Settings& settings, int tone) noexcept
{
    if (maxBlock == 0)
        return;
    const int n = buffer.getNumSamples();
    const int channels = std::min (buffer.getNumChannels(), 2);
    if (n == 0 || channels == 0)
        return;
    // With maxBlock 512, a block of 1200 samples runs as 512, 512 and 176. The whole chain
    // finishes one piece before the next begins.
    for (int start = 0; start < n; start += maxBlock)
    {
        // Refers to the caller's memory, so the slots write straight into the output.
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), channels, start,
                                        std::min (maxBlock, n - start));
        for (int slot = 0; slot < slotCount; ++slot)
            processSlot (*stages[static_cast<size_t> (slot)], settings.slots[static_cast<size_t> (slot)],
                         piece, tone);
    }
}

// Expects a piece of one or two channels and 1 to maxBlock samples, which is what st.work can
// hold. The buffer keeps the dry signal until the final mix, as the processing runs on the copy.
void PedalBoard::processSlot (Stage& st, const PedalSlotSettings& s, juce::AudioBuffer<float>& buffer,
                              int toneIndex) noexcept
{
    const int type = s.type;

    // 1. A new type starts clean: its captures at their warmed state (not cold, which would
    //    bring back the start-up transient the warm-up exists to prevent), the compressor, the
    //    octave shifters and every filter cleared.
    //    Right after prepare the captures already are at their warmed state; restoring them
    //    again would copy every model's state on the audio thread for nothing.
    if (type != st.previousType)
    {
        if (!st.freshlyPrepared)
            st.rigs.restoreWarmedPedals();
        st.compressor.reset();
        st.octave.reset();
        for (auto* filters : { &st.lowPeak, &st.highPeak, &st.tightHighPass, &st.wahPeak })
            for (auto& f : *filters)
                f.reset();
        st.previousType = type;
        st.firstBlock = true;
    }
    // Cleared even when the slot is empty or off, so a type change on any later run restores the
    // captures.
    st.freshlyPrepared = false;

    // 2. Targets; the first block after a type change or prepare starts on them.
    st.wet.setTarget (type > 0 && s.on ? 1.0f : 0.0f);
    // Drive 0.5 is 0 dB; 0 and 1 give -6 and +6 dB.
    st.driveGain.setTarget (dbToGain (12.0f * (s.drive - 0.5f)));
    // Wah and octave stay at unity; the octave uses s.level as its dry amount instead. Boost takes
    // 0 to 18 dB from drive, the others -12 to +12 dB from level.
    st.levelGain.setTarget (type == pedalType::wah || type == pedalType::octave ? 1.0f
                            : type == pedalType::boost                          ? dbToGain (18.0f * s.drive)
                                                       : dbToGain (24.0f * (s.level - 0.5f)));
    st.tone.setTarget (s.tone);
    st.tightness.setTarget (s.tight);
    st.compression.setTarget (s.compression);
    st.attack.setTarget (s.attack);
    st.position.setTarget (s.position);
    // This has to follow the setTarget() calls, since it ends the glides to the targets just set.
    // It includes wet, so a newly chosen pedal that is on starts fully mixed in rather than fading
    // in.
    if (st.firstBlock)
    {
        for (auto* ramp : { &st.wet, &st.driveGain, &st.levelGain, &st.tone, &st.tightness, &st.compression,
                            &st.attack, &st.position })
            ramp->finish();
        st.firstBlock = false;
    }

    // 3. Nothing to do for an empty slot or one that has faded out.
    if (type == pedalType::empty || (st.wet.current() == 0.0f && !st.wet.isMoving()))
        return;

    // 4. The work copy: a mono buffer feeds both work channels.
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    // A view of the first n samples of the stage's own buffer.
    juce::AudioBuffer<float> work (st.work.getArrayOfWritePointers(), 2, 0, n);
    work.copyFrom (0, 0, buffer, 0, 0, n);
    work.copyFrom (1, 0, buffer, channels > 1 ? 1 : 0, 0, n);

    // 5. The octave blend, or the captured pedal behind the drive gain.
    const bool captured = pedalType::isCaptured (type);
    if (type == pedalType::octave)
    {
        // Here drive sets the octave up, tone the octave down and level the dry signal. The raw
        // settings are passed because the blend ramps its own levels.
        st.octave.process (work, s.drive, s.tone, s.level);
    }
    else if (captured)
    {
        float* const* w = work.getArrayOfWritePointers();
        for (int i = 0; i < n; ++i)
        {
            // One step per sample, shared by both channels so that they get the same gain.
            const float g = st.driveGain.next();
            w[0][i] *= g;
            w[1][i] *= g;
        }
        st.rigs.processPedalOnly (type, work, toneIndex, 1.0f, 1.0f);
    }

    // 6 and 7. Per sample: the filters follow their ramps every 32 samples (only those the
    // type uses are designed), then the slot's own stage and the wet mix.
    float* const* x = buffer.getArrayOfWritePointers();
    float* const* w = work.getArrayOfWritePointers();
    for (int i = 0; i < n; ++i)
    {
        const float wet = st.wet.next();
        // Captured types already stepped this ramp above; a second step would make it glide twice
        // as fast.
        if (!captured)
            st.driveGain.next();
        const float level = st.levelGain.next();
        const float tone = st.tone.next();
        const float tight = st.tightness.next();
        const float amount = st.compression.next();
        const float attack = st.attack.next();
        const float position = st.position.next();

        // i starts at 0 in each piece, so a filter is designed before its first sample. A piece of
        // 100 samples re-designs at 0, 32, 64 and 96.
        if (i % redesignInterval == 0)
        {
            switch (type)
            {
                case pedalType::boost:
                    // 30 Hz at tight 0, 105 Hz at 0.5 and 180 Hz at 1.
                    for (auto& f : st.tightHighPass)
                        f.highpass (sampleRate, 30.0 + 150.0 * tight, 0.707);
                    break;
                case pedalType::wah:
                    // Position 0.5 gives 350 · sqrt(44/7), about 877 Hz.
                    for (auto& f : st.wahPeak)
                        f.peak (sampleRate, wahFrequency (position), 1.35, 17.0);
                    break;
                case pedalType::leadBoostA:
                case pedalType::leadBoostB:
                    for (int c = 0; c < 2; ++c)
                    {
                        // The two peaks tilt against each other: tone 1 gives -6 at 500 Hz and +6
                        // at 3200 Hz, tone 0 the reverse, and 0.5 gives 0 for both.
                        st.lowPeak[static_cast<size_t> (c)].peak (sampleRate, 500.0, 0.7,
                                                                  -12.0 * (tone - 0.5));
                        st.highPeak[static_cast<size_t> (c)].peak (sampleRate, 3200.0, 0.7,
                                                                   12.0 * (tone - 0.5));
                    }
                    break;
                case pedalType::compressor:
                    // -6 dB at amount 0, -21 dB at 0.5 and -36 dB at 1.
                    st.compressor.setThreshold (-6.0f - 30.0f * amount);
                    st.compressor.setAttack (attack);
                    break;
                default:
                    break;
            }
        }

        for (int c = 0; c < channels; ++c)
        {
            const auto k = static_cast<size_t> (c);
            float v = w[c][i];
            switch (type)
            {
                case pedalType::wah:
                    v = static_cast<float> (st.wahPeak[k].process (v));
                    break;
                case pedalType::boost:
                    v = static_cast<float> (st.tightHighPass[k].process (v));
                    break;
                case pedalType::leadBoostA:
                case pedalType::leadBoostB:
                    v = static_cast<float> (st.highPeak[k].process (st.lowPeak[k].process (v)));
                    break;
                case pedalType::compressor:
                    v = st.compressor.processSample (c, v);
                    break;
                // Captured drive and octave are already finished in the work copy and get just the
                // level and the mix.
                default:
                    break;
            }
            const float dry = x[c][i];
            // Wet 0 leaves the dry sample and wet 1 gives level · v. With dry 0.4, v 0.6, level
            // 0.5 and wet 0.5 the result is 0.4 + 0.5 · (0.3 - 0.4) = 0.35.
            x[c][i] = dry + wet * (level * v - dry);
        }
    }
}

} // namespace fpAudio
