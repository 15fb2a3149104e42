/*
 * Works out row layout from the pixel format, so that copies and the destination check agree on
 * it.
 */
#include "Core/Render/ImageData.h"

#include "Core/Render/HitMask.h"

namespace render
{

int DxtBlockBytes(int format)
{
    switch (format)
    {
    case kImageFormatDxt1:
        return 8;
    case kImageFormatDxt3:
    case kImageFormatDxt5:
        return 16;
    default:
        return 0;
    }
}

int ImageData::GetRowBytes() const
{
    const int blockBytes = DxtBlockBytes(mFormat);
    // Partial blocks count as whole ones: a DXT1 row 5 pixels wide takes (5 + 3) / 4 = 2 blocks,
    // or 16 bytes.
    return blockBytes == 0 ? mWidth * 4 : (mWidth + 3) / 4 * blockBytes;
}

int ImageData::GetRowCount() const
{
    return DxtBlockBytes(mFormat) == 0 ? mHeight : (mHeight + 3) / 4;
}

bool ImageData::FitsDestination(const void* bits, int pitch, int width, const HitMask* mask) const
{
    // A wider pitch is fine, as rows may be padded.
    return bits != nullptr && mWidth > 0 && mHeight > 0 && width == mWidth &&
           pitch >= GetRowBytes() && mask != nullptr && mask->GetWidth() == mWidth &&
           mask->GetHeight() == mHeight;
}

} // namespace render
