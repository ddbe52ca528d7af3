#include "platform/StoredState.h"

#include <cstring>

namespace strumvalePlatform
{
namespace
{
// The characters the framework's encoder writes, in value order.
constexpr const char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
constexpr int maxCountDigits = 10;

bool inAlphabet (char c) noexcept
{
    return c != 0 && std::strchr (alphabet, c) != nullptr;
}
} // namespace

bool decodeStoredState (const juce::String& text, std::size_t maxBytes, juce::MemoryBlock& bytes,
                        juce::String& error)
{
    bytes.reset();
    error = {};
    const char* p = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    const char* end = p + size;

    const char* digits = p;
    unsigned long long count = 0;
    while (p != end && *p >= '0' && *p <= '9' && p - digits < maxCountDigits)
        count = count * 10 + static_cast<unsigned long long> (*p++ - '0');
    if (p != end && *p >= '0' && *p <= '9')
        count = ~0ull; // more digits than any size a state may have
    if (p == digits || (count != ~0ull && (p == end || *p != '.')))
    {
        error = "The stored state does not begin with its size.";
        return false;
    }
    if (count > maxBytes)
    {
        error = "The stored state claims "
                + (count == ~0ull ? juce::String ("more") : juce::String ((juce::int64) count))
                + " bytes, more than the " + juce::String ((juce::int64) maxBytes) + " a state may have.";
        return false;
    }
    ++p;
    const auto characters = static_cast<std::size_t> (end - p);
    if (characters != (count * 8 + 5) / 6)
    {
        error = "The stored state is cut short or has extra characters.";
        return false;
    }
    for (const char* q = p; q != end; ++q)
        if (!inAlphabet (*q))
        {
            error = "The stored state holds characters that are not part of its encoding.";
            return false;
        }
    // The count and the characters are as the framework's encoder writes them, so its decoder
    // allocates exactly the count and writes inside it.
    if (!bytes.fromBase64Encoding (text))
    {
        error = "The stored state does not begin with its size.";
        return false;
    }
    return true;
}

} // namespace strumvalePlatform
