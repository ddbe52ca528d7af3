#pragma once

#include <cstddef>

namespace platform
{
// Fills `destination` with `numBytes` bytes from the operating system's cryptographic random
// source. Returns false when the source cannot deliver them; the buffer's contents are then
// unspecified and must not be used. Safe to call from any thread; may block only until the
// system's entropy pool is first initialised after boot.
bool fillSecureRandom (void* destination, std::size_t numBytes) noexcept;
} // namespace platform
