#pragma once

#include <array>
#include <cstdint>

namespace fpAudio
{

// One extra pedal-board slot (slots 2 to 12). Plain values only: the record is copied whole.
struct PedalSlotSettings
{
    std::int32_t type = 0; // pedal type index, 0 = empty
    bool on = true;
    float drive = 0.5f;
    float level = 0.5f;
    float tone = 0.5f;
    float tight = 0.5f;
    float compression = 0.5f;
    float attack = 10.0f; // milliseconds
    float position = 0.5f;
};

// One virtual microphone of the cabinet studio.
struct MicSlotSettings
{
    bool on = true;
    bool phase = false;    // polarity inverted
    std::int32_t type = 0; // microphone model index
    std::int32_t speaker = 0;
    float position = 0.4f; // radial position across the speaker, 0..1
    float distance = 0.5f; // distance from the grille, 0..1
    float level = 0.0f;    // dB
    float pan = 0.0f;
};

struct MicCabinetSettings
{
    bool studio = false;   // the two-microphone cabinet studio is active
    bool source = false;   // "cabMicSource"
    std::int32_t bank = 0; // "cabMicBank"
    MicSlotSettings A{};
    MicSlotSettings B{ false, false, 8, 0, 0.7f, 0.25f, 0.0f, 0.0f };
};

// The per-block snapshot of everything the engine stages read. Filled from the parameter tree
// by the processor; the defaults are what a stage sees on a fresh record. Bools are true when
// their parameter is above 0.5, ints are truncated toward zero, floats are taken raw.
struct Settings
{
    static constexpr int numExtraSlots = 11;

    std::array<PedalSlotSettings, numExtraSlots> slots{};
    float input = 0.0f;   // dB
    float output = -9.0f; // dB
    float drive = 0.65f;
    float gate = -65.0f; // dB
    float amount = 1.0f;
    float link = 0.0f;
    float delay = 0.12f;
    float time = 300.0f; // ms
    float reverb = 0.12f;
    float doubler = 0.0f;
    float toneLevelTrim = 0.0f; // dB
    float ceilingTrim = 0.0f;   // dB
    std::int32_t diFitTone = 0;
    bool gateOn = false;
    bool doublerAdditive = false;
    float cleanGain = 0.0f;    // dB
    float cleanLowpass = 0.0f; // Hz, 0 = bypassed
    float delayFeedback = 0.28f;
    float delayTone = 0.75f;
    float globalBpm = 120.0f;
    float hostBpm = 0.0f;
    float chorusMix = 0.0f;
    float chorusRate = 1.2f; // Hz
    float chorusDepth = 0.5f;
    float wahPosition = 0.5f;
    std::int32_t amp = 1;
    std::int32_t cab = 1;
    std::int32_t pedal = 0;
    std::int32_t mode = 1;          // 0 Mono, 1 Stereo linked, 2 Stereo unlinked
    std::int32_t source = 0;        // 0 input 1, 1 input 2, 2 stereo input
    std::int32_t delayMode = 0;     // 0 Normal, 1 Slapback
    std::int32_t delayDivision = 1; // 0 quarter, 1 eighth, 2 dotted eighth, 3 sixteenth
    std::int32_t roomIr = 0;
    bool delaySync = false;
    bool wahOn = false;
    bool delayOn = true;
    bool chorusOn = true;
    bool reverbOn = true;
    float reverbDecay = 1.5f;
    float reverbPreDelay = 0.0f;
    float reverbTone = 0.5f;
    bool ampOn = true;
    bool cabOn = true;
    MicCabinetSettings mic{};
    bool pedalOn = true;
    float pedalDrive = 0.55f;
    float pedalLevel = 0.65f;
    float bass = 0.5f;
    float middle = 0.5f;
    float treble = 0.5f;
    float presence = 0.5f;
    float resonance = 0.5f;
    float master = 0.45f;
    float pedalTone = 0.5f;
    float boostTight = 0.5f;
    float compressAmount = 0.5f;
    float compressAttack = 10.0f; // ms
    float eq90 = 0.0f, eq250 = 0.0f, eq750 = 0.0f, eq2200 = 0.0f, eq6500 = 0.0f;
    float gEq31 = 0.0f, gEq62 = 0.0f, gEq125 = 0.0f, gEq250 = 0.0f, gEq500 = 0.0f;
    float gEq1000 = 0.0f, gEq2000 = 0.0f, gEq4000 = 0.0f, gEq8000 = 0.0f, gEq16000 = 0.0f;
    bool heavyVoice = false;
    bool blueBright = false, blueMidBoost = false, blueFet = false;
    bool progressiveAir = false, progressiveBright = false, progressiveBite = false;
    bool progressiveMidBoost = false, progressiveSoar = false;
    float ampTight = 0.5f;
    float ampLevel = 0.5f;
    std::int32_t ampTube = 1; // 0 6L6-style, 1 EL34-style
};

// The guitar-synth voice's eleven controls, always filled from their parameters.
struct SynthSettings
{
    float square;
    float sub;
    float poly;
    float drive;
    float cutoff;
    float resonance;
    float env;
    float decay;
    float attack;
    float release;
    float level;
};

} // namespace fpAudio
