#pragma once

#include <array>

namespace fpAudio
{

// The virtual microphones of the cabinet studio and the grid they are rendered on.
constexpr int numMicTypes = 11;
constexpr int numMicDistances = 3; // distance steps 0 (close) .. 2 (far)
constexpr int numMicPositions = 6; // radial steps 0 (centre of the cone) .. 5 (edge)
constexpr int micVariantsPerType = numMicDistances * numMicPositions;

// One microphone type: its choice label and the two voicing constants the grid applies (a low
// shelf at 220 Hz and a presence peak at 3200 Hz, in dB before the placement terms).
struct MicType
{
    const char* label;
    float lowShelfBaseDb;
    float presencePeakBaseDb;
};

inline constexpr std::array<MicType, numMicTypes> micTypes{ {
    { "Fifty Seven", 0.0f, 0.0f },
    { "Fifty Seven angled", -0.7f, -1.5f },
    { "Dynamic 409", 1.5f, -1.0f },
    { "Four Twenty One", 1.0f, -1.8f },
    { "Condenser 184", -1.2f, -1.2f },
    { "Condenser 414", 2.5f, -3.0f },
    { "Condenser 4006", 0.4f, -3.5f },
    { "Condenser 67", 1.2f, -2.5f },
    { "Ribbon 121", 3.8f, -2.8f },
    { "Ribbon 121 sideways", 3.3f, -1.5f },
    { "Ribbon 160", 2.2f, -0.5f },
} };

// The voicing of one grid point: the gains of the three sections, in dB.
struct MicVoicing
{
    float lowShelfDb;  // 220 Hz, Q 0.707
    float peakDb;      // 3200 Hz, Q 0.65
    float highShelfDb; // 6200 Hz, Q 0.707
};

constexpr double micLowShelfHz = 220.0, micLowShelfQ = 0.707;
constexpr double micPeakHz = 3200.0, micPeakQ = 0.65;
constexpr double micHighShelfHz = 6200.0, micHighShelfQ = 0.707;

// Moving away from the cone (distance) loses proximity bass and gains a little presence;
// moving towards the edge (position) darkens the presence and the top.
constexpr MicVoicing micVoicing (int type, int distanceStep, int positionStep)
{
    return { micTypes[(size_t) type].lowShelfBaseDb - 1.3f * (float) distanceStep,
             micTypes[(size_t) type].presencePeakBaseDb - 0.9f * (float) positionStep
                 + 0.5f * (float) distanceStep,
             -0.5f * (float) positionStep };
}

} // namespace fpAudio
