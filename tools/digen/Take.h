#pragma once

#include "tools/digen/Guitar.h"
#include "tools/digen/Performance.h"

#include <string>
#include <vector>

namespace digen
{

// Everything that decides a take; the same spec always gives the same samples.
struct TakeSpec
{
    TakeKind kind = TakeKind::mixed;
    Dynamic level = Dynamic::mf;
    PickupPosition pickup = PickupPosition::bridge;
    double seconds = 10.0;
    double sampleRate = 48000.0;
    std::uint64_t seed = 1;
    double tempo = 0.0;       // BPM; 0 lets the seed choose
    double notePitch = 110.0; // Hz, for TakeKind::note
};

// Renders the take in memory: mono, full scale 1.
std::vector<float> renderTake (const TakeSpec& spec);

enum class SampleFormat
{
    int24,
    float32
};

// Writes mono samples as a WAV file (24-bit PCM or 32-bit float). Returns an empty string on
// success, otherwise a sentence saying what went wrong.
std::string writeWav (const std::string& path, const std::vector<float>& samples, double sampleRate,
                      SampleFormat format);

// Peak and RMS level of samples in dBFS (-inf for silence).
double peakDb (const std::vector<float>& samples) noexcept;
double rmsDb (const std::vector<float>& samples) noexcept;

} // namespace digen
