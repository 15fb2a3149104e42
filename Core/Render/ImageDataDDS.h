#pragma once

#include "Core/Render/ImageData.h"

#include <cstdint>

namespace render
{

// DirectDraw Surface files, read by the program itself: a 4-byte magic
// "DDS ", a 124-byte header, then the pixels of level 0 (and possibly more
// levels) as DXT1/3/5 blocks or as uncompressed 24- or 32-bit pixels whose
// channels are whole bytes in any order (the header's bit count and masks
// say which; a header that describes no layout at all is taken as 32-bit B,
// G, R, A). Uncompressed pixels become 32-bit B, G, R, A (opaque without an
// alpha channel). Only level 0 is taken; its size is checked against the
// bytes present before anything is copied. Block data stay compressed: the
// blocks are decoded in software only to build the hit mask.
class ImageDataDDS : public ImageData
{
public:
    // Header fields, as byte offsets in the file.
    static constexpr int kHeaderSize = 128;
    static constexpr int kHeightOffset = 12;
    static constexpr int kWidthOffset = 16;
    static constexpr int kLevelCountOffset = 28;
    static constexpr int kPixelFlagsOffset = 80;
    static constexpr int kFourCcOffset = 84;
    static constexpr int kBitCountOffset = 88;
    static constexpr int kMaskOffset = 92; // red, green, blue, alpha
    static constexpr uint32_t kAlphaPixelsFlag = 0x1;
    static constexpr uint32_t kFourCcFlag = 0x4;

    PvResultEnum Load(base::Stream* stream, const wchar_t* extension) override;
    // Copies level 0 row by row and sets the mask bit of every pixel whose
    // alpha is above 10.
    PvResultEnum CopyTo(void* bits, int pitch, int width, HitMask* mask) override;

    // The level count the header states (0 read as 1); only level 0 is used.
    int GetFileLevelCount() const { return mFileLevelCount; }
    // Bytes after the header.
    int GetDataSize() const { return mDataSize; }
    // Bytes of level 0 as the file holds them.
    int64_t GetFileLevelSize() const;
    // True when level 0 goes to the texture as the file holds it (blocks, or
    // pixels already in B, G, R, A order).
    bool CopiesUnchanged() const;

private:
    bool ReadPixelLayout(const uint8_t* header);
    void ConvertRow(const uint8_t* source, uint8_t* destination) const;
    void BuildMask(const uint8_t* level, HitMask* mask) const;

    base::Stream* mStream = nullptr;
    int mDataSize = 0;
    int mFileLevelCount = 1;
    // Uncompressed files: bytes per pixel in the file and the byte of each of
    // red, green, blue and alpha within a pixel (-1: no alpha, opaque).
    int mFileBytesPerPixel = 4;
    int mChannelByte[4] = {2, 1, 0, 3};
};

} // namespace render
