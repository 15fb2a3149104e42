#include "Core/Render/ImageDataDDS.h"

#include "Core/Base/Stream.h"
#include "Core/Render/DxtDecode.h"
#include "Core/Render/HitMask.h"

#include <cstring>
#include <vector>

namespace render
{

namespace
{

// Alpha above this makes a pixel hit.
constexpr int kAlphaThreshold = 10;

uint32_t ReadLe32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}

constexpr uint32_t FourCc(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | (uint32_t(uint8_t(code[1])) << 8) |
           (uint32_t(uint8_t(code[2])) << 16) | (uint32_t(uint8_t(code[3])) << 24);
}

} // namespace

PvResultEnum ImageDataDDS::Load(base::Stream* stream, const wchar_t* extension)
{
    mStream = stream;
    mWidth = 0;
    mHeight = 0;
    mDataSize = 0;
    if (stream == nullptr)
    {
        return PV_FAIL;
    }
    const int size = stream->GetSize();
    if (size < kHeaderSize)
    {
        return PV_FAIL;
    }
    uint8_t header[kHeaderSize];
    stream->Seek(0, base::Stream::kBegin);
    if (stream->Read(header, kHeaderSize) != kHeaderSize || std::memcmp(header, "DDS ", 4) != 0)
    {
        return PV_FAIL;
    }

    const uint32_t height = ReadLe32(header + kHeightOffset);
    const uint32_t width = ReadLe32(header + kWidthOffset);
    if (width == 0 || height == 0 || width > uint32_t(kMaxImageSize) ||
        height > uint32_t(kMaxImageSize))
    {
        return PV_FAIL;
    }
    int format = kImageFormatArgb;
    if ((ReadLe32(header + kPixelFlagsOffset) & kFourCcFlag) != 0)
    {
        switch (ReadLe32(header + kFourCcOffset))
        {
        case FourCc("DXT1"):
            format = kImageFormatDxt1;
            break;
        case FourCc("DXT3"):
            format = kImageFormatDxt3;
            break;
        case FourCc("DXT5"):
            format = kImageFormatDxt5;
            break;
        default:
            return PV_FAIL;
        }
    }

    mWidth = int(width);
    mHeight = int(height);
    mFormat = format;
    mBytesPerPixel = 4;
    mDataSize = size - kHeaderSize;
    // Level 0 must be there whole; further levels are not used, so the
    // texture gets one level.
    if (int64_t(GetRowBytes()) * GetRowCount() > mDataSize)
    {
        mWidth = 0;
        mHeight = 0;
        return PV_FAIL;
    }
    const uint32_t levels = ReadLe32(header + kLevelCountOffset);
    mFileLevelCount = levels == 0 ? 1 : int(levels > 0x7fffffffu ? 0x7fffffffu : levels);
    mLevelCount = 1;
    return PV_OK;
}

PvResultEnum ImageDataDDS::CopyTo(void* bits, int pitch, int width, HitMask* mask)
{
    if (mStream == nullptr || !FitsDestination(bits, pitch, width, mask))
    {
        return PV_FAIL;
    }
    const int rowBytes = GetRowBytes();
    const int rows = GetRowCount();
    std::vector<uint8_t> level(size_t(rowBytes) * size_t(rows));
    mStream->Seek(kHeaderSize, base::Stream::kBegin);
    if (mStream->Read(level.data(), int(level.size())) != int(level.size()))
    {
        return PV_FAIL;
    }
    auto* destination = static_cast<uint8_t*>(bits);
    for (int row = 0; row < rows; ++row)
    {
        std::memcpy(destination + size_t(row) * size_t(pitch),
                    level.data() + size_t(row) * rowBytes, size_t(rowBytes));
    }
    BuildMask(level.data(), mask);
    return PV_OK;
}

void ImageDataDDS::BuildMask(const uint8_t* level, HitMask* mask) const
{
    if (mFormat == kImageFormatArgb)
    {
        for (int y = 0; y < mHeight; ++y)
        {
            const uint8_t* row = level + size_t(y) * size_t(mWidth) * 4;
            for (int x = 0; x < mWidth; ++x)
            {
                if (row[4 * x + 3] > kAlphaThreshold)
                {
                    mask->Set(x, y);
                }
            }
        }
        return;
    }
    const int blockBytes = DxtBlockBytes(mFormat);
    const int blocksWide = (mWidth + 3) / 4;
    const int blocksHigh = (mHeight + 3) / 4;
    uint8_t pixels[64];
    for (int by = 0; by < blocksHigh; ++by)
    {
        for (int bx = 0; bx < blocksWide; ++bx)
        {
            const uint8_t* block = level + (size_t(by) * blocksWide + bx) * blockBytes;
            DecodeDxtBlock(mFormat, block, pixels);
            for (int i = 0; i < 16; ++i)
            {
                // Pixels of edge blocks beyond the picture fall outside the mask.
                if (pixels[4 * i + 3] > kAlphaThreshold)
                {
                    mask->Set(bx * 4 + i % 4, by * 4 + i / 4);
                }
            }
        }
    }
}

} // namespace render
