#pragma once

#include <cstdint>

namespace render
{

// Software decoding of the block-compressed formats (ImageFormat DXT1, DXT3,
// DXT5; any other format is read as DXT1). A block covers 4x4 pixels; the
// result is 16 pixels of B, G, R, A bytes, row by row from the top, each row
// from the left. The graphics device's own decoder does the work, so the hit
// mask sees the alpha the device would draw.
void DecodeDxtBlock(int format, const uint8_t* block, uint8_t pixels[64]);

} // namespace render
