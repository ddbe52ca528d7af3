#pragma once

#include <cstddef>

namespace fpAudio
{

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut short. JUCE's own check lets overlong forms through and its decoder
// turns them into ASCII ("\xc0\xbc" reads as '<'), which would let markup hide from a check
// that reads the bytes. Any thread.
bool isWellFormedUtf8 (const char* bytes, std::size_t size) noexcept;

} // namespace fpAudio
