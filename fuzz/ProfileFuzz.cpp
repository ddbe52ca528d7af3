// Profile JSON text: read or refused, and a valid profile holds only sound values.
#include "engine/analysis/Profile.h"
#include "fuzz/FuzzInput.h"

#include <cmath>

// Turns the input into text, parses it as a profile and aborts if one marked valid has no name or
// a bad value in its three spectra.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String text;
    if (!svfuzz::asText (data, size, text))
        return 0;
    const auto profile = fpAudio::Profile::fromJsonText (text);
    if (!profile.valid)
        return 0;
    if (profile.name.isEmpty())
        svfuzz::broken ("a valid profile has no name");
    // NaN needs the isfinite test, since comparing it with the limit is false.
    for (const auto* spectrum : { &profile.linked, &profile.left, &profile.right })
        for (const float v : *spectrum)
            if (!std::isfinite (v) || std::abs (v) > fpAudio::Profile::maxMagnitudeDb)
                svfuzz::broken ("a valid profile holds an unsound value");
    return 0;
}
