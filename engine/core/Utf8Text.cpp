/*
 * Decodes each sequence in one forward pass and stops at the first fault. parseBoundedXml calls it
 * before its markup scan.
 */
#include "engine/core/Utf8Text.h"

namespace fpAudio
{

bool isWellFormedUtf8 (const char* bytes, std::size_t size) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    const auto* end = p + size;
    while (p != end)
    {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        int more;
        unsigned long value;
        unsigned long smallest;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            more = 1;
            value = lead & 0x1F;
            smallest = 0x80;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            more = 2;
            value = lead & 0x0F;
            smallest = 0x800;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            more = 3;
            value = lead & 0x07;
            smallest = 0x10000;
        }
        else
            return false; // a continuation byte, or a lead of an overlong or too-large form
        // Checked before any continuation byte is read, so p[i] stays inside the buffer: E2 82 at
        // the end leaves one byte where two are needed.
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (p[i] & 0x3F);
        }
        p += more;
        // The lead ranges alone are not enough: E0 80 BC decodes to 0x3C, below 0x800, and ED A0
        // 80 to the surrogate 0xD800.
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
    }
    return true;
}

} // namespace fpAudio
