#include "Core/Render/DxtDecode.h"

#include "Core/Render/ImageData.h"

namespace render
{

namespace
{

struct Bgra
{
    int b, g, r, a;
};

Bgra Expand565(unsigned c)
{
    const int b5 = int(c & 31);
    const int g6 = int((c >> 5) & 63);
    const int r5 = int((c >> 11) & 31);
    return {(b5 << 3) | (b5 >> 2), (g6 << 2) | (g6 >> 4), (r5 << 3) | (r5 >> 2), 255};
}

Bgra Mix(const Bgra& p, int wp, const Bgra& q, int wq, int divisor)
{
    return {(wp * p.b + wq * q.b) / divisor, (wp * p.g + wq * q.g) / divisor,
            (wp * p.r + wq * q.r) / divisor, 255};
}

} // namespace

void DecodeColorBlock(const uint8_t* block, uint8_t pixels[64])
{
    const unsigned c0 = unsigned(block[0]) | (unsigned(block[1]) << 8);
    const unsigned c1 = unsigned(block[2]) | (unsigned(block[3]) << 8);
    Bgra palette[4];
    palette[0] = Expand565(c0);
    palette[1] = Expand565(c1);
    if (c1 < c0)
    {
        palette[2] = Mix(palette[0], 2, palette[1], 1, 3);
        palette[3] = Mix(palette[0], 1, palette[1], 2, 3);
    }
    else
    {
        palette[2] = Mix(palette[0], 1, palette[1], 1, 2);
        palette[3] = {0, 0, 0, 0};
    }
    const uint32_t indices = uint32_t(block[4]) | (uint32_t(block[5]) << 8) |
                             (uint32_t(block[6]) << 16) | (uint32_t(block[7]) << 24);
    for (int i = 0; i < 16; ++i)
    {
        const Bgra& c = palette[(indices >> (2 * i)) & 3];
        uint8_t* p = pixels + 4 * i;
        p[0] = uint8_t(c.b);
        p[1] = uint8_t(c.g);
        p[2] = uint8_t(c.r);
        p[3] = uint8_t(c.a);
    }
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t pixels[64])
{
    for (int i = 0; i < 16; ++i)
    {
        const int nibble = (block[i / 2] >> (4 * (i % 2))) & 15;
        pixels[4 * i + 3] = uint8_t(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t pixels[64])
{
    const int a0 = block[0];
    const int a1 = block[1];
    int palette[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
    if (a1 < a0)
    {
        for (int k = 1; k <= 6; ++k)
        {
            palette[k + 1] = ((7 - k) * a0 + k * a1) / 7;
        }
    }
    else
    {
        for (int k = 1; k <= 4; ++k)
        {
            palette[k + 1] = ((5 - k) * a0 + k * a1) / 5;
        }
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
    {
        indices |= uint64_t(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i)
    {
        pixels[4 * i + 3] = uint8_t(palette[(indices >> (3 * i)) & 7]);
    }
}

void DecodeDxtBlock(int format, const uint8_t* block, uint8_t pixels[64])
{
    switch (format)
    {
    case kImageFormatDxt3:
        DecodeColorBlock(block + 8, pixels);
        DecodeExplicitAlpha(block, pixels);
        break;
    case kImageFormatDxt5:
        DecodeColorBlock(block + 8, pixels);
        DecodeInterpolatedAlpha(block, pixels);
        break;
    default:
        DecodeColorBlock(block, pixels);
        break;
    }
}

} // namespace render
