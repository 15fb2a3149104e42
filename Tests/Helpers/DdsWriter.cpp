/*
 * Serialises a texture description into one byte vector. Build zero-fills a buffer for header and
 * pixels, then patches fields in at absolute offsets, so a header field it does not write stays
 * zero. LevelSize supplies the size field for compressed formats. The free functions pack single
 * 4x4 blocks, whose bytes a caller can collect in mPixels; Build copies those pixels as they are,
 * without comparing their amount with the dimensions or level count.
 */
#include "Tests/Helpers/DdsWriter.h"

#include <algorithm>
#include <cstring>

namespace test
{

namespace
{

// Stores the low byte first whatever the host's byte order. The vector must already reach offset +
// 4, since this overwrites and does not grow it.
void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes[offset + size_t(i)] = uint8_t(value >> (8 * i));
    }
}

// Header flags of the file and its pixel format.
constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000,
                   kMipMapCount = 0x20000, kLinearSize = 0x80000;
constexpr uint32_t kAlphaPixels = 0x1, kFourCcFlag = 0x4, kRgb = 0x40;
constexpr uint32_t kCapsTexture = 0x1000, kCapsComplex = 0x8, kCapsMipMap = 0x400000;

} // namespace

size_t DdsWriter::LevelSize(uint32_t width, uint32_t height) const
{
    if (mFormat == DdsFormat::Bgra)
    {
        return size_t(width) * height * (mBitCount / 8);
    }
    // Partial blocks count as whole ones: a 5x3 Dxt1 level is 2 x 1 blocks of 8 bytes, 16 in all.
    const size_t blockBytes = mFormat == DdsFormat::Dxt1 ? 8 : 16;
    return size_t((width + 3) / 4) * ((height + 3) / 4) * blockBytes;
}

std::vector<uint8_t> DdsWriter::Build() const
{
    std::vector<uint8_t> bytes(kHeaderSize + mPixels.size(), 0);
    const std::array<char, 4> magic = mMagic.value_or(std::array<char, 4>{'D', 'D', 'S', ' '});
    std::memcpy(bytes.data(), magic.data(), 4);
    const bool compressed = mFormat != DdsFormat::Bgra;
    Put32(bytes, 4, 124);
    Put32(bytes, 8,
          kCaps | kHeight | kWidth | kPixelFormat | (compressed ? kLinearSize : kPitch) |
              (mLevelCount > 1 ? kMipMapCount : 0));
    Put32(bytes, kHeightOffset, mHeight);
    Put32(bytes, kWidthOffset, mWidth);
    // Compressed files state the bytes of all of level 0 here, uncompressed ones the bytes of a
    // single row: 64 pixels at 32 bits give 256.
    Put32(bytes, 20, compressed ? uint32_t(LevelSize()) : mWidth * (mBitCount / 8));
    Put32(bytes, kLevelCountOffset, mLevelCount);
    Put32(bytes, 76, 32); // pixel format size
    if (compressed)
    {
        static const char* const kCodes[] = {"DXT1", "DXT3", "DXT5"};
        std::array<char, 4> code;
        // Bgra is enumerator 0, so subtracting 1 turns the format into a table index; kCodes must
        // keep the order of DdsFormat.
        std::memcpy(code.data(), kCodes[int(mFormat) - 1], 4);
        code = mFourCc.value_or(code);
        Put32(bytes, kPixelFlagsOffset, kFourCcFlag);
        std::memcpy(bytes.data() + kFourCcOffset, code.data(), 4);
    }
    else
    {
        Put32(bytes, kPixelFlagsOffset, kRgb | (mAlphaPixels ? kAlphaPixels : 0));
        Put32(bytes, 88, mBitCount);
        for (size_t i = 0; i < 4; ++i)
        {
            Put32(bytes, 92 + 4 * i, mMasks[i]); // red, green, blue, alpha
        }
    }
    Put32(bytes, 108, kCapsTexture | (mLevelCount > 1 ? kCapsComplex | kCapsMipMap : 0));
    std::copy(mPixels.begin(), mPixels.end(), bytes.begin() + long(kHeaderSize));
    return bytes;
}

std::array<uint8_t, 8> DxtColorBlock(uint16_t c0, uint16_t c1,
                                     const std::array<uint8_t, 16>& indices)
{
    uint32_t packed = 0;
    for (int i = 0; i < 16; ++i)
    {
        // Pixel i owns bits 2i and 2i + 1. The mask keeps a larger index from spilling into its
        // neighbours; indices 1, 2 and then zeros pack to 9.
        packed |= uint32_t(indices[size_t(i)] & 3) << (2 * i);
    }
    return {uint8_t(c0),     uint8_t(c0 >> 8),     uint8_t(c1),           uint8_t(c1 >> 8),
            uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16), uint8_t(packed >> 24)};
}

std::array<uint8_t, 8> DxtExplicitAlpha(const std::array<uint8_t, 16>& alpha)
{
    std::array<uint8_t, 8> block{};
    for (int i = 0; i < 16; ++i)
    {
        // Even pixels fill the low half of a byte and odd ones the high half: values 3 and 12 give
        // 0xC3.
        block[size_t(i / 2)] |= uint8_t((alpha[size_t(i)] & 15) << (4 * (i % 2)));
    }
    return block;
}

std::array<uint8_t, 8> DxtInterpolatedAlpha(uint8_t a0, uint8_t a1,
                                            const std::array<uint8_t, 16>& indices)
{
    uint64_t packed = 0;
    for (int i = 0; i < 16; ++i)
    {
        // Sixteen 3-bit indices need 48 bits, hence the 64-bit accumulator and the six bytes after
        // the endpoints. Pixel 2 straddles bits 6 to 8, so packing byte by byte would have to
        // split it.
        packed |= uint64_t(indices[size_t(i)] & 7) << (3 * i);
    }
    std::array<uint8_t, 8> block{a0, a1};
    for (int i = 0; i < 6; ++i)
    {
        block[size_t(2 + i)] = uint8_t(packed >> (8 * i));
    }
    return block;
}

} // namespace test
