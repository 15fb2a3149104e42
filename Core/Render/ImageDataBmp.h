#pragma once

#include "Core/Render/ImageData.h"

#include <cstdint>
#include <vector>

namespace render
{

// BMP files with the version 4 or 5 info header (108 or 124 bytes), which
// image tools write for 32-bit pictures with alpha and which DevIL refuses:
// uncompressed 16-, 24- and 32-bit pixels, or 16- and 32-bit pixels with
// bit-field masks,
// rows bottom-up (positive height) or top-down (negative height). Other BMP
// files go to DevIL. Every count and offset is checked against the file's
// size before anything is allocated.
class ImageDataBmp : public ImageData
{
public:
    // Whether the stream is a BMP file with one of those headers; the
    // stream is read from its start.
    static bool HasExtendedHeader(base::Stream* stream);

    PvResultEnum Load(base::Stream* stream, const wchar_t* extension) override;
    // Writes 0xAARRGGBB pixels with the rows upright; a pixel hits when its
    // alpha is 50 or more, as for the pictures DevIL decodes.
    PvResultEnum CopyTo(void* bits, int pitch, int width, HitMask* mask) override;

private:
    // One channel of a pixel: its mask's lowest bit and width in bits.
    struct Channel
    {
        int mShift = 0;
        int mBits = 0; // 0: the channel is absent (alpha: opaque)
    };

    PvResultEnum Refuse(const char* why);
    bool ReadMasks(const uint8_t* info, uint32_t compression);
    uint8_t Expand(uint32_t pixel, const Channel& channel, uint8_t absent) const;

    std::vector<uint8_t> mFile;
    uint32_t mPixelOffset = 0;
    int mRowBytes = 0;
    int mBitCount = 0;
    bool mTopDown = false;
    Channel mChannels[4]; // red, green, blue, alpha
};

} // namespace render
