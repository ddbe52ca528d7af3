/*
 * Computes a CRC-32 one byte at a time from a table built on the first call.
 */
#include "engine/neural/Crc32.h"

#include <array>

namespace svmodel
{
namespace
{
std::array<uint32_t, 256> makeTable() noexcept
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n)
    {
        uint32_t c = n;
        // Index 128 shifts down to 1 in seven steps, and the eighth yields 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
} // namespace

uint32_t crc32 (const uint8_t* data, size_t size) noexcept
{
    static const std::array<uint32_t, 256> table = makeTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    // With size 0 the two complements cancel and the result is 0.
    return c ^ 0xFFFFFFFFu;
}
} // namespace svmodel
