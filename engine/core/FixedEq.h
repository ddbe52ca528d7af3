#pragma once

#include <algorithm>
#include <array>

// The two fixed user EQs: the five-band post EQ and the ten-band graphic EQ. The engine, the
// fit's fixed-EQ adjustment of a profile and the editor's response view all design their peaking
// sections (Biquad::peak) from these tables, so that every user hears and draws the same bands.
namespace fpAudio
{

// Every user of a fixed-EQ band caps its centre at 0.45 x the sample rate before designing it.
inline double fixedBandFrequency (double frequency, double sampleRate) noexcept
{
    return std::min (frequency, 0.45 * sampleRate);
}

namespace postEQ
{
constexpr int numBands = 5;
constexpr double q = 0.8;
inline constexpr std::array<double, numBands> frequencies{ 90.0, 250.0, 750.0, 2200.0, 6500.0 };
inline constexpr std::array<const char*, numBands> ids{ "eq90", "eq250", "eq750", "eq2200", "eq6500" };
} // namespace postEQ

namespace graphicEQ
{
constexpr int numBands = 10;
constexpr double q = 1.4142135623730951; // sqrt(2)
inline constexpr std::array<double, numBands> frequencies{ 31.25,  62.5,   125.0,  250.0,  500.0,
                                                           1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };
inline constexpr std::array<const char*, numBands> ids{
    "gEq31", "gEq62", "gEq125", "gEq250", "gEq500", "gEq1000", "gEq2000", "gEq4000", "gEq8000", "gEq16000"
};
inline constexpr std::array<const char*, numBands> labels{ "31.25 Hz", "62.5 Hz", "125 Hz", "250 Hz",
                                                           "500 Hz",   "1 kHz",   "2 kHz",  "4 kHz",
                                                           "8 kHz",    "16 kHz" };
} // namespace graphicEQ

} // namespace fpAudio
