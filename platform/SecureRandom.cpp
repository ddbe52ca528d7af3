#include "platform/SecureRandom.h"

#include <cerrno>
#include <cstdint>

#if defined(__linux__)
#include <sys/random.h>
#endif

namespace platform
{
bool fillSecureRandom (void* destination, std::size_t numBytes) noexcept
{
    if (numBytes == 0)
        return true;
    if (destination == nullptr)
        return false;

#if defined(__linux__)
    auto* out = static_cast<std::uint8_t*> (destination);
    std::size_t filled = 0;

    // getrandom may return fewer bytes than asked (large requests) or be interrupted by a
    // signal before it returns anything; keep asking until the buffer is full.
    while (filled < numBytes)
    {
        const auto got = ::getrandom (out + filled, numBytes - filled, 0);

        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }

        filled += static_cast<std::size_t> (got);
    }

    return true;
#else
    // No cryptographic source is wired up for this platform yet: report failure rather than
    // hand out predictable bytes.
    (void) destination;
    return false;
#endif
}
} // namespace platform
