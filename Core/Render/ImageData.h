#pragma once

#include "Core/Base/Result.h"

namespace base
{
class Stream;
}

namespace render
{

class HitMask;

// Pixel formats of decoded pictures and of the textures made from them.
enum ImageFormat
{
    kImageFormatArgb = 0, // 32-bit 0xAARRGGBB, bytes B, G, R, A in memory
    kImageFormatDxt1 = 1,
    kImageFormatDxt3 = 2,
    kImageFormatDxt5 = 3,
};

// Pictures wider or taller than this are refused before anything is
// allocated for them; devices may allow less.
constexpr int kMaxImageSize = 16384;

// A picture decoded from a stream, ready to be copied into level 0 of a
// texture. The stream belongs to the caller and must live as long as the
// decoder. Width and height stay 0 until a Load succeeds.
class ImageData
{
public:
    ImageData() = default;
    virtual ~ImageData() = default;
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // Reads the picture's description (and, for some decoders, its pixels).
    // extension is the file's extension with its dot, e.g. ".png".
    virtual PvResultEnum Load(base::Stream* stream, const wchar_t* extension) = 0;
    // Writes level 0 to bits, pitch bytes per row (per row of 4x4 blocks for
    // the DXT formats), and sets the mask bit of every pixel opaque enough to
    // be hit. width is the destination's width in pixels and must be the
    // picture's; the mask must be sized to the picture.
    virtual PvResultEnum CopyTo(void* bits, int pitch, int width, HitMask* mask) = 0;
    // width x height x 4.
    virtual int GetByteSize() const { return mWidth * mHeight * 4; }

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetBytesPerPixel() const { return mBytesPerPixel; }
    // The levels the copy fills; textures are made with this many.
    int GetLevelCount() const { return mLevelCount; }
    int GetFormat() const { return mFormat; }

    // Level 0 as rows: bytes per row and row count; rows of 4x4 blocks for
    // the DXT formats.
    int GetRowBytes() const;
    int GetRowCount() const;

protected:
    // Whether a destination fits the picture: bits given, the picture's
    // width, a pitch that holds a row, a mask of the picture's size.
    bool FitsDestination(const void* bits, int pitch, int width, const HitMask* mask) const;

    int mWidth = 0;
    int mHeight = 0;
    int mBytesPerPixel = 4;
    int mLevelCount = 1;
    int mFormat = kImageFormatArgb;
};

// Bytes of one 4x4 block: 8 for DXT1, 16 for DXT3 and DXT5, 0 for 32-bit.
int DxtBlockBytes(int format);

} // namespace render
