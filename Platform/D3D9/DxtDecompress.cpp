/*
 * Decodes S3TC-compressed blocks into 4-byte pixels on the CPU. DecompressDxt walks a level block
 * by block, decodes each into a 64-byte scratch array through DecompressDxtBlock, and copies out
 * the part that lies inside the image. For a DXT3 or DXT5 block the colour half is decoded first
 * and the alpha half then overwrites the alpha bytes, so those two steps must keep their order.
 * Nothing is kept between calls.
 */
#include "Platform/D3D9/DxtDecompress.h"

#include <algorithm>
#include <cstring>

namespace platform
{

namespace
{

uint16_t ReadU16(const uint8_t* bytes)
{
    // Built byte by byte, low byte first, so the block needs no alignment.
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

// A 5:6:5 colour as B, G, R bytes.
void Expand565(uint16_t color, uint8_t out[3])
{
    const unsigned blue = color & 31;
    const unsigned green = (color >> 5) & 63;
    const unsigned red = color >> 11;
    // Copying the top bits into the low ones stretches the range fully: blue 31 gives 248 | 7 =
    // 255 and blue 16 gives 128 | 4 = 132.
    out[0] = uint8_t((blue << 3) | (blue >> 2));
    out[1] = uint8_t((green << 2) | (green >> 4));
    out[2] = uint8_t((red << 3) | (red >> 2));
}

// The colour half of a block. DXT1 blocks whose first colour is not above the
// second hold three colours and a transparent black; DXT3 and DXT5 blocks
// always hold four colours.
void DecodeColors(const uint8_t* block, bool allowTransparent, uint8_t pixels[64])
{
    const uint16_t c0 = ReadU16(block);
    const uint16_t c1 = ReadU16(block + 2);
    uint8_t palette[4][4] = {};
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    const bool fourColors = c0 > c1 || !allowTransparent;
    for (int channel = 0; channel < 3; ++channel)
    {
        const unsigned a = palette[0][channel];
        const unsigned b = palette[1][channel];
        if (fourColors)
        {
            palette[2][channel] = uint8_t((2 * a + b) / 3);
            palette[3][channel] = uint8_t((a + 2 * b) / 3);
        }
        else
        {
            palette[2][channel] = uint8_t((a + b) / 2);
            palette[3][channel] = 0;
        }
    }
    palette[0][3] = palette[1][3] = palette[2][3] = 255;
    palette[3][3] = fourColors ? 255 : 0;
    uint32_t indices = 0;
    // Pixel 0 sits in the lowest two bits, which relies on a little-endian host.
    std::memcpy(&indices, block + 4, 4);
    for (int i = 0; i < 16; ++i)
    {
        std::memcpy(pixels + i * 4, palette[(indices >> (2 * i)) & 3], 4);
    }
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t pixels[64])
{
    for (int i = 0; i < 16; ++i)
    {
        // Even pixels take the low nibble of their byte. Times 17 maps 0..15 onto 0..255: 8
        // becomes 136.
        const unsigned nibble = (block[i / 2] >> ((i % 2) * 4)) & 15;
        pixels[i * 4 + 3] = uint8_t(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t pixels[64])
{
    const unsigned a0 = block[0];
    const unsigned a1 = block[1];
    unsigned palette[8] = {a0, a1};
    // The order of the end points picks the ramp: 210 and 0 give six values between them, starting
    // at 6 * 210 / 7 = 180; 50 and 100 give four, starting at (4 * 50 + 100) / 5 = 60, plus a
    // fixed 0 and 255.
    if (a0 > a1)
    {
        for (unsigned i = 1; i < 7; ++i)
        {
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    }
    else
    {
        for (unsigned i = 1; i < 5; ++i)
        {
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
    {
        // Sixteen 3-bit indices fill 48 bits, hence the 64-bit accumulator.
        indices |= uint64_t(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i)
    {
        pixels[i * 4 + 3] = uint8_t(palette[(indices >> (3 * i)) & 7]);
    }
}

} // namespace

unsigned DxtBlockBytes(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::Dxt1:
        return 8;
    case TextureFormat::Dxt3:
    case TextureFormat::Dxt5:
        return 16;
    default:
        return 0;
    }
}

void DecompressDxtBlock(TextureFormat format, const uint8_t* block, uint8_t pixels[64])
{
    switch (format)
    {
    case TextureFormat::Dxt1:
        DecodeColors(block, true, pixels);
        break;
    case TextureFormat::Dxt3:
        DecodeColors(block + 8, false, pixels);
        DecodeExplicitAlpha(block, pixels);
        break;
    case TextureFormat::Dxt5:
        DecodeColors(block + 8, false, pixels);
        DecodeInterpolatedAlpha(block, pixels);
        break;
    default:
        std::memset(pixels, 0, 64);
        break;
    }
}

void DecompressDxt(TextureFormat format, const uint8_t* blocks, unsigned pitch, unsigned width,
                   unsigned height, uint8_t* pixels)
{
    const unsigned blockBytes = DxtBlockBytes(format);
    uint8_t decoded[64];
    for (unsigned by = 0; by * 4 < height; ++by)
    {
        for (unsigned bx = 0; bx * 4 < width; ++bx)
        {
            DecompressDxtBlock(format, blocks + size_t(by) * pitch + size_t(bx) * blockBytes,
                               decoded);
            // An image 6 pixels wide has two blocks per row and takes only 2 columns from the
            // second, so nothing is written past the row.
            const unsigned rows = std::min(4u, height - by * 4);
            const unsigned columns = std::min(4u, width - bx * 4);
            for (unsigned row = 0; row < rows; ++row)
            {
                uint8_t* to = pixels + (size_t(by * 4 + row) * width + bx * 4) * 4;
                std::memcpy(to, decoded + row * 16, columns * 4);
            }
        }
    }
}

} // namespace platform
