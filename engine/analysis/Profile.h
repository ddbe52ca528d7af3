#pragma once

#include "engine/core/BandGrid.h"

#include <juce_core/juce_core.h>

namespace fpAudio
{

// A named spectral profile: the long-term tonal balance of a guitar sound as three relative
// spectra in dB on the 128 analysis bands (linked = both channels' average power, left, right).
// Measured spectra have zero mean; only their shape counts. A plain value.
struct Profile
{
    juce::String name;
    Spectrum linked{};
    Spectrum left{};
    Spectrum right{};
    bool valid = false; // false until a measurement or a read succeeded completely
    int frames = 0;     // analysis frames that passed the loudness gate (0 when read from JSON)

    // Largest magnitude a stored spectrum value may have, in dB.
    static constexpr float maxMagnitudeDb = 180.0f;

    // Reads json["name"] (a non-empty string) and, for linked, left and right,
    // json["channel_profiles"][channel]["relative_spectrum_db"]: an array of exactly 128 numbers
    // (strings, booleans and other types are refused, not converted), each finite and at most
    // 180 dB in magnitude as a float. Stops at the first failure with `valid` false, keeping the
    // values stored before it. Every other key is ignored. Any thread.
    static Profile fromJson (const juce::var& json);

    // Parses profile JSON text with the size and nesting caps of parseBoundedJson, then reads it
    // as fromJson does. Any text gives a profile; it is invalid when the text was refused.
    static Profile fromJsonText (const juce::String& text);

    // Largest profile file read (the shipped ones are about 40 kB).
    static constexpr std::size_t maxFileBytes = 4u << 20;

    // Reads a profile file through the bounded reader (a regular file of at most maxFileBytes,
    // parsed as fromJsonText does). On failure the profile is invalid and `error` holds one
    // sentence naming the file: as `shownAs` when that is given, else by its file name.
    static Profile fromJsonFile (const juce::File& file, juce::String& error,
                                 const juce::String& shownAs = {});

    // The profile file format: "name", "frequencies_hz" (the band centres), "channel_profiles"
    // with the three "relative_spectrum_db" arrays, and "analysis" notes (FFT size, hop and the
    // accepted frame count); CRLF line ends, numbers with 15 decimal places.
    juce::String toJsonText() const;
};

} // namespace fpAudio
