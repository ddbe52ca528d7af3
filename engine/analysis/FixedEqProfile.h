#pragma once

#include "engine/analysis/Profile.h"

#include <array>

namespace fpAudio
{

// The profile as heard through the five-band post EQ with these gains (dB): the EQ's summed
// response at each analysis band is added to linked, left and right, then each spectrum is
// re-centred on zero mean. Returns an unchanged copy when the rate is below 22050 Hz, the profile
// is invalid, a gain is not finite or every gain is 0. Pure; analysis or message thread.
Profile withFixedPostEq (const Profile& profile, const std::array<float, 5>& gains, double sampleRate);

// The same for the ten-band graphic EQ.
Profile withFixedGraphicEq (const Profile& profile, const std::array<float, 10>& gains, double sampleRate);

} // namespace fpAudio
