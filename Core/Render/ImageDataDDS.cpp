/*
 * Reads a DDS picture in two steps. Load checks the header and records the size, the format and
 * the byte of each channel; CopyTo later reads level 0 from the stream and writes it to the
 * caller's memory. The stream pointer is kept between the two, so the stream must still be alive
 * at CopyTo. Uncompressed pixels in another order pass through ConvertRow first, while DXT blocks
 * are copied as they are. BuildMask then works on the same bytes that were copied, so the mask
 * matches the texture.
 */
#include "Core/Render/ImageDataDDS.h"

#include "Core/Base/Log.h"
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

// Assembled byte by byte, so the address needs no alignment and the host's byte order does not
// matter.
uint32_t ReadLe32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}

// The parameter takes exactly four characters and the terminator, and constexpr lets the result
// serve as a case label. "DXT1" gives 0x31545844, the value ReadLe32 returns for those four bytes
// in the file.
constexpr uint32_t FourCc(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | (uint32_t(uint8_t(code[1])) << 8) |
           (uint32_t(uint8_t(code[2])) << 16) | (uint32_t(uint8_t(code[3])) << 24);
}

// The byte a channel mask covers whole within a pixel of bytes bytes; -1
// when the mask is anything else.
int WholeByte(uint32_t mask, int bytes)
{
    for (int byte = 0; byte < bytes; ++byte)
    {
        // 0x00FF0000 matches at byte 2. A zero mask, a 5-bit mask or one that straddles two bytes
        // matches nowhere, nor does 0xFF000000 in a 3-byte pixel.
        if (mask == 0xFFu << (8 * byte))
        {
            return byte;
        }
    }
    return -1;
}

} // namespace

// Fills mFileBytesPerPixel and mChannelByte from the header's bit count and masks. Load must have
// set the B, G, R, A defaults before the call, because the path without a layout leaves
// mChannelByte as it is.
bool ImageDataDDS::ReadPixelLayout(const uint8_t* header)
{
    const uint32_t bits = ReadLe32(header + kBitCountOffset);
    uint32_t masks[4];
    for (int i = 0; i < 4; ++i)
    {
        masks[i] = ReadLe32(header + kMaskOffset + 4 * i);
    }
    if (bits == 0 && masks[0] == 0 && masks[1] == 0 && masks[2] == 0 && masks[3] == 0)
    {
        // No layout described: the 32-bit B, G, R, A the reader always took.
        mFileBytesPerPixel = 4;
        return true;
    }
    // Both the flag and a mask are needed. A 32-bit file without the flag has a padding byte
    // there, and its pixels become opaque.
    const bool alpha = (ReadLe32(header + kPixelFlagsOffset) & kAlphaPixelsFlag) != 0 &&
                       masks[3] != 0;
    const int bytes = int(bits / 8);
    bool usable = (bits == 24 || bits == 32);
    bool used[4] = {};
    for (int channel = 0; channel < 4 && usable; ++channel)
    {
        if (channel == 3 && !alpha)
        {
            mChannelByte[3] = -1;
            break;
        }
        const int byte = WholeByte(masks[channel], bytes);
        // Two channels on one byte are refused, as is a colour channel without a mask, for which
        // WholeByte gives -1.
        usable = byte >= 0 && !used[byte];
        if (usable)
        {
            used[byte] = true;
            mChannelByte[channel] = byte;
        }
    }
    if (!usable)
    {
        PV_LOG(L"DDS pixel layout not supported: %d bits, masks %08x %08x %08x %08x\n") %
            int(bits) % masks[0] % masks[1] % masks[2] % masks[3];
        return false;
    }
    mFileBytesPerPixel = bytes;
    return true;
}

// Level 0 as stored in the file, which can differ from its size in memory: a 10 x 10 picture with
// 24 bits takes 300 bytes here and 400 once converted. The 64-bit product cannot overflow before
// Load compares it with the data present.
int64_t ImageDataDDS::GetFileLevelSize() const
{
    if (mFormat != kImageFormatArgb)
    {
        return int64_t(GetRowBytes()) * GetRowCount();
    }
    return int64_t(mWidth) * mHeight * mFileBytesPerPixel;
}

bool ImageDataDDS::CopiesUnchanged() const
{
    return mFormat != kImageFormatArgb ||
           (mFileBytesPerPixel == 4 && mChannelByte[0] == 2 && mChannelByte[1] == 1 &&
            mChannelByte[2] == 0 && mChannelByte[3] == 3);
}

PvResultEnum ImageDataDDS::Load(base::Stream* stream, const wchar_t* extension)
{
    // The size is cleared first, so a load that fails early does not leave the previous picture's
    // size behind.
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
    // Compared while still unsigned: a huge value from the file would turn negative in an int and
    // slip past an upper limit.
    if (width == 0 || height == 0 || width > uint32_t(kMaxImageSize) ||
        height > uint32_t(kMaxImageSize))
    {
        return PV_FAIL;
    }
    int format = kImageFormatArgb;
    mFileBytesPerPixel = 4;
    // Set again on every load, as an earlier file may have left another channel order.
    const int bgra[4] = {2, 1, 0, 3};
    std::memcpy(mChannelByte, bgra, sizeof(bgra));
    if ((ReadLe32(header + kPixelFlagsOffset) & kFourCcFlag) == 0)
    {
        if (!ReadPixelLayout(header))
        {
            return PV_FAIL;
        }
    }
    else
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
    if (GetFileLevelSize() > mDataSize)
    {
        mWidth = 0;
        mHeight = 0;
        return PV_FAIL;
    }
    const uint32_t levels = ReadLe32(header + kLevelCountOffset);
    // Clamped so that a count above the int range does not become negative.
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
    // Load has shown that this size is at most mDataSize, an int, so the casts of level.size()
    // below lose nothing.
    std::vector<uint8_t> level(static_cast<size_t>(GetFileLevelSize()));
    mStream->Seek(kHeaderSize, base::Stream::kBegin);
    // The whole level is read before the destination is touched, so a short read leaves the
    // caller's memory and mask unchanged.
    if (mStream->Read(level.data(), int(level.size())) != int(level.size()))
    {
        return PV_FAIL;
    }
    if (!CopiesUnchanged())
    {
        // Converted in place of the file's bytes, so that the rows below
        // and the mask see B, G, R, A.
        std::vector<uint8_t> converted(size_t(rowBytes) * size_t(rows));
        const size_t fileRowBytes = size_t(mWidth) * size_t(mFileBytesPerPixel);
        for (int row = 0; row < rows; ++row)
        {
            ConvertRow(level.data() + size_t(row) * fileRowBytes,
                       converted.data() + size_t(row) * size_t(rowBytes));
        }
        level = std::move(converted);
    }
    auto* destination = static_cast<uint8_t*>(bits);
    for (int row = 0; row < rows; ++row)
    {
        // Copied row by row because pitch may be larger than rowBytes; the padding between rows is
        // not written.
        std::memcpy(destination + size_t(row) * size_t(pitch),
                    level.data() + size_t(row) * rowBytes, size_t(rowBytes));
    }
    BuildMask(level.data(), mask);
    return PV_OK;
}

// mChannelByte is indexed red, green, blue, alpha, but the output begins with blue. With the bytes
// {0, 1, 2, -1}, a file pixel 10 20 30 becomes 30 20 10 255.
void ImageDataDDS::ConvertRow(const uint8_t* source, uint8_t* destination) const
{
    for (int x = 0; x < mWidth; ++x, source += mFileBytesPerPixel, destination += 4)
    {
        destination[0] = source[mChannelByte[2]];
        destination[1] = source[mChannelByte[1]];
        destination[2] = source[mChannelByte[0]];
        destination[3] = mChannelByte[3] >= 0 ? source[mChannelByte[3]] : 255;
    }
}

// Expects level tightly packed, without the destination's pitch. Bits are only set here, so the
// ones already in the mask stay.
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
    // Rounded up to whole blocks: a width of 10 gives 3 blocks, the last covering columns 8 to 11.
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
                    // The 16 pixels run row by row within a block, so i = 6 is column 2, row 1.
                    mask->Set(bx * 4 + i % 4, by * 4 + i / 4);
                }
            }
        }
    }
}

} // namespace render
