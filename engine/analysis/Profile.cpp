/*
 * Moves spectral profiles between memory and JSON. The readers for text and for files both parse
 * through the bounded JSON helpers and then share fromJson, which sets valid as its last step. The
 * writer emits the keys that fromJson looks up, along with notes that fromJson ignores.
 */
#include "engine/analysis/Profile.h"

#include "engine/analysis/Analysis.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/JsonText.h"

#include <cmath>

namespace fpAudio
{
namespace
{
// The position is the channel number that spectrumFor takes. Reordering one without the other
// would put a spectrum under the wrong key.
const char* const channelKeys[3] = { "linked", "left", "right" };

Spectrum& spectrumFor (Profile& p, int channel) noexcept
{
    return channel == 0 ? p.linked : (channel == 1 ? p.left : p.right);
}

const Spectrum& spectrumFor (const Profile& p, int channel) noexcept
{
    return channel == 0 ? p.linked : (channel == 1 ? p.left : p.right);
}

// Reads one spectrum array into `out`; false at the first element that is not a sound number.
bool readSpectrum (const juce::var& values, Spectrum& out)
{
    // getArray gives null for a var that is not an array, so a missing key ends here as well.
    const auto* array = values.getArray();
    if (array == nullptr || array->size() != numBands)
        return false;
    for (int i = 0; i < numBands; ++i)
    {
        const auto& element = array->getReference (i);
        // var turns strings and booleans into numbers silently; only real numbers count.
        if (!(element.isDouble() || element.isInt() || element.isInt64()))
            return false;
        // Range-checked as a double first: converting a double beyond float's range is undefined.
        const auto wide = static_cast<double> (element);
        // Negated so that NaN fails. This wider bound of 360 only guards the conversion; the exact
        // limit is tested on the float, so 180.000001, which rounds to 180, is accepted.
        if (!(std::abs (wide) <= 2.0 * Profile::maxMagnitudeDb))
            return false;
        const auto value = static_cast<float> (wide);
        if (!std::isfinite (value) || std::abs (value) > Profile::maxMagnitudeDb)
            return false;
        out[static_cast<size_t> (i)] = value;
    }
    return true;
}
} // namespace

Profile Profile::fromJson (const juce::var& json)
{
    Profile p;
    const auto& name = json["name"];
    if (!name.isString() || name.toString().isEmpty())
        return p;
    p.name = name.toString();

    const auto& channels = json["channel_profiles"];
    for (int c = 0; c < 3; ++c)
        if (!readSpectrum (channels[channelKeys[c]]["relative_spectrum_db"], spectrumFor (p, c)))
            return p;
    p.valid = true;
    return p;
}

Profile Profile::fromJsonText (const juce::String& text)
{
    juce::String error;
    const auto parsed = parseBoundedJson (text, error);
    // The parser's message is dropped here, so the caller learns of a refusal only through valid.
    return error.isEmpty() ? fromJson (parsed) : Profile{};
}

Profile Profile::fromJsonFile (const juce::File& file, juce::String& error, const juce::String& shownAs)
{
    const auto parsed = readBoundedJsonFile (file, error, maxFileBytes, defaultMaxJsonDepth, shownAs);
    // A failed read or parse has already put its sentence in error; the one below covers JSON that
    // parsed but does not hold a profile.
    if (error.isNotEmpty())
        return {};
    auto profile = fromJson (parsed);
    if (!profile.valid)
        error = "The file " + quotedFileName (file, shownAs)
                + " is not a valid profile: it needs a name and three spectra of 128 numbers within 180 dB.";
    return profile;
}

juce::String Profile::toJsonText() const
{
    std::array<double, numBands> centres{};
    for (int i = 0; i < numBands; ++i)
        centres[static_cast<size_t> (i)] = bandFrequency (i);

    const juce::String nl ("\r\n");
    juce::String out;
    out << "{" << nl;
    // JSON::toString quotes and escapes the name, so a quote or backslash in it cannot break the
    // text assembled by hand around it.
    out << "  \"name\": " << juce::JSON::toString (juce::var (name)) << "," << nl;
    out << "  \"frequencies_hz\": " << jsonNumberList (centres) << "," << nl;
    out << "  \"channel_profiles\": {" << nl;
    for (int c = 0; c < 3; ++c)
    {
        out << "    \"" << channelKeys[c] << "\": {" << nl;
        out << "      \"relative_spectrum_db\": " << jsonNumberList (spectrumFor (*this, c)) << nl;
        // JSON permits no comma after the last member, so only the first two channels get one.
        out << "    }" << (c < 2 ? "," : "") << nl;
    }
    out << "  }," << nl;
    out << "  \"analysis\": {" << nl;
    out << "    \"fft_size\": " << analysisFftSize << "," << nl;
    out << "    \"hop_samples\": " << analysisHop << "," << nl;
    out << "    \"frames_accepted\": " << frames << nl;
    out << "  }" << nl;
    out << "}" << nl;
    return out;
}

} // namespace fpAudio
