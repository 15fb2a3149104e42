#pragma once

#include <cstdint>

namespace render
{

// Software decoding of the block-compressed formats (ImageFormat DXT1, DXT3,
// DXT5). A block covers 4x4 pixels; the result is 16 pixels of B, G, R, A
// bytes, row by row from the top, each row from the left.
void DecodeDxtBlock(int format, const uint8_t* block, uint8_t pixels[64]);

// The parts, for tests and for decoders of their own.
// The 8-byte colour block: two 5:6:5 colours and 2-bit indices. With
// c0 > c1 four opaque colours; otherwise three, and index 3 is transparent
// black.
void DecodeColorBlock(const uint8_t* block, uint8_t pixels[64]);
// DXT3 alpha: 4 bits per pixel, scaled by 17.
void DecodeExplicitAlpha(const uint8_t* block, uint8_t pixels[64]);
// DXT5 alpha: two endpoints and 3-bit indices into 8 (or 6 plus 0 and 255)
// values between them.
void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t pixels[64]);

} // namespace render
