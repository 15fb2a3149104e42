#pragma once

// Software decoding of DXT1, DXT3 and DXT5 blocks, for drivers without S3TC
// texture compression. A block covers 4x4 pixels; decoded pixels are B, G, R,
// A bytes, as 32-bit A8R8G8B8 texels are in memory.

#include "Platform/D3D9/GraphicsDevice.h"

#include <cstdint>

namespace platform
{

// Bytes of one 4x4 block: 8 for DXT1, 16 for DXT3 and DXT5, 0 otherwise.
unsigned DxtBlockBytes(TextureFormat format);

// One block to 16 pixels, row by row from the top.
void DecompressDxtBlock(TextureFormat format, const uint8_t* block, uint8_t pixels[64]);

// A whole level: rows of blocks pitch bytes apart to width x height pixels of
// 4 bytes, rows from the top, tightly packed. Blocks reaching past the edge
// are cut.
void DecompressDxt(TextureFormat format, const uint8_t* blocks, unsigned pitch, unsigned width,
                   unsigned height, uint8_t* pixels);

} // namespace platform
