#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The lettering identities of the amp faces: one font family, style, two sizes and a letter
// spacing per face. The families are chosen among the installed fonts when first used.
namespace ampTypography
{
constexpr int identityCount = 16;
constexpr int heavyMetalIdentity = 11;

struct Identity
{
    juce::String logo;   // the lettering on the amp face
    juce::String family; // the first installed candidate, else the default serif or sans family
    int style = 0;       // juce::Font style flags: 0 plain, 1 bold, 2 italic
    float largeSize = 0.0f;
    float smallSize = 0.0f;
    float kerning = 0.0f; // extra letter spacing as a fraction of the font height

    // A font of the identity's family, style and large or small size, with its kerning.
    juce::Font font (bool large) const;
};

// All sixteen identities, built once on first use (thread-safe) and kept for the program's life.
const std::array<Identity, identityCount>& identities();

// The identity of an amp face: 11 when heavyVoice; else ampIndex + 1 for 11..14; else ampIndex
// clamped to 0..10.
int identityIndex (int ampIndex, bool heavyVoice) noexcept;
const Identity& forAmp (int ampIndex, bool heavyVoice);

// The first of `count` candidates that is an installed font family (the installed list is read
// once and kept), else the framework's default serif family when `serif`, else its default
// sans-serif family.
juce::String family (const char* const* candidates, int count, bool serif);
} // namespace ampTypography
