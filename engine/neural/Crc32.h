#pragma once

#include <cstddef>
#include <cstdint>

namespace svmodel
{
// CRC-32 with the zlib / IEEE 802.3 polynomial (reflected 0xEDB88320, initial value all ones,
// final complement), as stored in ".svmodel" headers.
uint32_t crc32 (const uint8_t* data, size_t size) noexcept;
} // namespace svmodel
