#pragma once

#include <cstddef>
#include <cstdint>

namespace psd
{

// Decodes one PackBits (Apple RLE) compressed row. The source must decode to
// exactly dstSize bytes: a row that stops short, runs past dstSize or ends in
// the middle of a packet is refused (false), and nothing past either buffer
// is touched.
bool UnpackBits(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize);

// The fewest bytes that can encode a row of width bytes: one two-byte packet
// per 128 output bytes.
inline size_t MinPackedRowSize(size_t width)
{
    return (width + 127) / 128 * 2;
}

} // namespace psd
