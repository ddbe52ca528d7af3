#pragma once

#include "engine/core/BandGrid.h"

#include <array>

namespace fpAudio
{

// Gentle: a robust, bounded fit of a few dB. Full: a regularised least-squares fit of up to
// 30 dB per band within a summed limit of 15 dB.
enum class MatchStyle
{
    gentle = 0,
    full = 1
};

// The "matchStyle" choice: a value above 0.5 is Full.
inline MatchStyle matchStyleFromChoice (float value) noexcept
{
    return value > 0.5f ? MatchStyle::full : MatchStyle::gentle;
}

using CorrectionGains = std::array<float, numEqBands>;

// Quality factor of every correction section.
constexpr double correctionQ = 5.0;

// Gains in dB of the 40 correction sections (peaks of Q 5 at eqFrequency) that bring `current`
// (the player's measured spectrum) toward `target` (the reference), both relative spectra on the
// 128 analysis bands. Never fails: without reliable bands, or for a sample rate that is not a
// positive number, it returns all zeros (no correction). Pure; analysis or message thread.
CorrectionGains fitCorrection (const Spectrum& target, const Spectrum& current, double sampleRate,
                               MatchStyle style);

// Summed response in dB of the 40 correction sections with these gains at `frequency`.
float responseDb (const CorrectionGains& gains, float frequency, double sampleRate);

// Gentle-fit bounds of one band's gain (and of the summed response) at a frequency in Hz.
struct GentleLimits
{
    float cut;   // most negative gain, dB
    float boost; // most positive gain, dB
};
GentleLimits gentleLimits (float frequency) noexcept;

} // namespace fpAudio
