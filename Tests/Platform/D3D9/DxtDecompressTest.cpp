#include "Platform/D3D9/DxtDecompress.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using platform::TextureFormat;

struct Pixel
{
    uint8_t b, g, r, a;
};

Pixel At(const uint8_t pixels[64], int i)
{
    return Pixel{pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2], pixels[i * 4 + 3]};
}

TEST(DxtDecompress, Dxt1BlocksHoldFourColoursOrThreeAndTransparentBlack)
{
    // c0 = white, c1 = black: four opaque colours, indices 0 1 2 3 in row 0.
    const uint8_t four[8] = {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0x00, 0x00, 0x00};
    uint8_t pixels[64];
    platform::DecompressDxtBlock(TextureFormat::Dxt1, four, pixels);
    EXPECT_EQ(At(pixels, 0).r, 255);
    EXPECT_EQ(At(pixels, 1).r, 0);
    EXPECT_EQ(At(pixels, 2).r, 170);
    EXPECT_EQ(At(pixels, 3).r, 85);
    EXPECT_EQ(At(pixels, 3).a, 255);

    // c0 <= c1: index 2 is the mean, index 3 transparent black.
    const uint8_t three[8] = {0x00, 0x00, 0xFF, 0xFF, 0xE4, 0x00, 0x00, 0x00};
    platform::DecompressDxtBlock(TextureFormat::Dxt1, three, pixels);
    EXPECT_EQ(At(pixels, 2).g, 127);
    EXPECT_EQ(At(pixels, 2).a, 255);
    EXPECT_EQ(At(pixels, 3).a, 0);
    EXPECT_EQ(At(pixels, 3).r, 0);
}

TEST(DxtDecompress, Dxt3AndDxt5CarryTheirAlpha)
{
    uint8_t pixels[64];
    // DXT3: 4 bits per pixel, times 17; a black colour block.
    uint8_t explicitAlpha[16] = {0x1F};
    platform::DecompressDxtBlock(TextureFormat::Dxt3, explicitAlpha, pixels);
    EXPECT_EQ(At(pixels, 0).a, 255);
    EXPECT_EQ(At(pixels, 1).a, 17);
    EXPECT_EQ(At(pixels, 2).a, 0);
    EXPECT_EQ(At(pixels, 0).r, 0);

    // DXT5, a0 > a1: eight values; pixels 0 to 3 take indices 0, 1, 2, 7.
    uint8_t eight[16] = {200, 100, 0x88, 0x0E};
    platform::DecompressDxtBlock(TextureFormat::Dxt5, eight, pixels);
    EXPECT_EQ(At(pixels, 0).a, 200);
    EXPECT_EQ(At(pixels, 1).a, 100);
    EXPECT_EQ(At(pixels, 2).a, (6 * 200 + 100) / 7);
    EXPECT_EQ(At(pixels, 3).a, (200 + 6 * 100) / 7);

    // a0 <= a1: six values, then 0 and 255 at indices 6 and 7.
    uint8_t six[16] = {100, 200, 0x88, 0x0C};
    platform::DecompressDxtBlock(TextureFormat::Dxt5, six, pixels);
    EXPECT_EQ(At(pixels, 2).a, (4 * 100 + 200) / 5);
    EXPECT_EQ(At(pixels, 3).a, 0);
    uint8_t opaque[16] = {100, 200, 0x88, 0x0E};
    platform::DecompressDxtBlock(TextureFormat::Dxt5, opaque, pixels);
    EXPECT_EQ(At(pixels, 3).a, 255);
}

// A level smaller than a block keeps the block's top-left pixels.
TEST(DxtDecompress, LevelsCutBlocksAtTheirEdges)
{
    const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x50, 0x50, 0x50, 0x50};
    uint8_t pixels[3 * 2 * 4];
    std::memset(pixels, 0xAA, sizeof(pixels));
    platform::DecompressDxt(TextureFormat::Dxt1, block, 8, 3, 2, pixels);
    const uint8_t* row1 = pixels + 3 * 4;
    EXPECT_EQ(pixels[2], 255);     // (0, 0) red
    EXPECT_EQ(pixels[2 * 4], 255); // (2, 0) blue
    EXPECT_EQ(pixels[2 * 4 + 2], 0);
    EXPECT_EQ(row1[1 * 4 + 2], 255); // (1, 1) red
    EXPECT_EQ(row1[2 * 4 + 3], 255); // (2, 1) opaque
}

} // namespace
