#include "Libs/psd/PackBits.h"

#include <cstring>

namespace psd
{

// Each packet starts with a header byte n read as signed: 0..127 copies the
// next n + 1 bytes, -127..-1 repeats the next byte 1 - n times, -128 is a
// no-op some encoders emit.
bool UnpackBits(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize)
{
    size_t in = 0;
    size_t out = 0;
    while (in < srcSize)
    {
        const int header = static_cast<int8_t>(src[in++]);
        if (header >= 0)
        {
            const size_t count = static_cast<size_t>(header) + 1;
            if (count > srcSize - in || count > dstSize - out)
            {
                return false;
            }
            std::memcpy(dst + out, src + in, count);
            in += count;
            out += count;
        }
        else if (header != -128)
        {
            const size_t count = static_cast<size_t>(1 - header);
            if (in >= srcSize || count > dstSize - out)
            {
                return false;
            }
            std::memset(dst + out, src[in++], count);
            out += count;
        }
    }
    return out == dstSize;
}

} // namespace psd
