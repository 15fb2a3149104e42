/*
 * Decodes BMP files with a version 4 or 5 header into 32-bit ARGB. Load reads the whole file into
 * memory, checks the header and pixel range, and has ReadMasks turn the colour masks into shifts
 * and bit counts. CopyTo then converts each pixel through Expand, fills the hit mask and frees the
 * file bytes, so each successful copy needs its own Load.
 */
#include "Core/Render/ImageDataBmp.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Render/HitMask.h"

#include <cstring>
#include <limits>

namespace render
{

namespace
{

// The same threshold as the pictures DevIL decodes.
constexpr int kAlphaThreshold = 50;

constexpr int kFileHeaderSize = 14;
constexpr uint32_t kVersion4HeaderSize = 108;
constexpr uint32_t kVersion5HeaderSize = 124;
// Info header fields, as byte offsets from its start.
constexpr int kWidthOffset = 4;
constexpr int kHeightOffset = 8;
constexpr int kPlanesOffset = 12;
constexpr int kBitCountOffset = 14;
constexpr int kCompressionOffset = 16;
constexpr int kMasksOffset = 40; // red, green, blue, alpha
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

uint32_t ReadLe16(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8);
}

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of the
// field matters.
uint32_t ReadLe32(const uint8_t* bytes)
{
    return ReadLe16(bytes) | (ReadLe16(bytes + 2) << 16);
}

} // namespace

bool ImageDataBmp::HasExtendedHeader(base::Stream* stream)
{
    uint8_t start[kFileHeaderSize + 4];
    if (stream == nullptr || stream->Seek(0, base::Stream::kBegin) != 0 ||
        stream->Read(start, int(sizeof(start))) != int(sizeof(start)))
    {
        return false;
    }
    // The rewind matters to Load, which reads the whole file straight after this check without
    // seeking.
    stream->Seek(0, base::Stream::kBegin);
    const uint32_t headerSize = ReadLe32(start + kFileHeaderSize);
    return start[0] == 'B' && start[1] == 'M' &&
           (headerSize == kVersion4HeaderSize || headerSize == kVersion5HeaderSize);
}

PvResultEnum ImageDataBmp::Refuse(const char* why)
{
    PV_LOG(L"BMP file not read: %s\n") % std::wstring(why, why + std::strlen(why));
    // Assigning a new vector gives the memory back, which clear() would not do.
    mFile = std::vector<uint8_t>();
    mWidth = 0;
    mHeight = 0;
    return PV_FAIL;
}

PvResultEnum ImageDataBmp::Load(base::Stream* stream, const wchar_t* extension)
{
    mWidth = 0;
    mHeight = 0;
    mFile.clear();
    if (!HasExtendedHeader(stream))
    {
        return PV_FAIL;
    }
    const int size = stream->GetSize();
    const uint8_t* info = nullptr;
    mFile.resize(size_t(size));
    if (stream->Read(mFile.data(), size) != size)
    {
        return Refuse("short read");
    }
    const uint32_t headerSize = ReadLe32(mFile.data() + kFileHeaderSize);
    // Once this holds, every info field read below lies inside the buffer: the last mask ends at
    // byte 56 and the header is at least 108 bytes long.
    if (uint64_t(size) < kFileHeaderSize + uint64_t(headerSize))
    {
        return Refuse("header cut short");
    }
    info = mFile.data() + kFileHeaderSize;
    const int64_t width = int32_t(ReadLe32(info + kWidthOffset));
    const int64_t height = int32_t(ReadLe32(info + kHeightOffset));
    // A negative height marks rows stored from the top. Negating in 64 bits keeps even the
    // smallest 32-bit value from overflowing.
    const int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kMaxImageSize || rows > kMaxImageSize ||
        ReadLe16(info + kPlanesOffset) != 1)
    {
        return Refuse("size out of range");
    }
    // Must be set before ReadMasks, which picks the layout from mBitCount.
    mBitCount = int(ReadLe16(info + kBitCountOffset));
    if (!ReadMasks(info, ReadLe32(info + kCompressionOffset)))
    {
        return Refuse("pixel layout not supported (16, 24 or 32 bits, uncompressed or bit fields)");
    }
    mPixelOffset = ReadLe32(mFile.data() + 10);
    // File rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 =
    // 16 bytes, one of them padding.
    const int64_t rowBytes = (width * mBitCount + 31) / 32 * 4;
    // CopyTo reads rows without further bounds checks and relies on this test. The sum is 64-bit
    // so that a large offset cannot wrap round and pass.
    if (mPixelOffset < kFileHeaderSize + headerSize ||
        int64_t(mPixelOffset) + rowBytes * rows > int64_t(size))
    {
        return Refuse("pixels outside the file");
    }
    mRowBytes = int(rowBytes);
    mTopDown = height < 0;
    mWidth = int(width);
    mHeight = int(rows);
    mBytesPerPixel = 4;
    mFormat = kImageFormatArgb;
    mLevelCount = 1;
    return PV_OK;
}

bool ImageDataBmp::ReadMasks(const uint8_t* info, uint32_t compression)
{
    // These defaults serve 24-bit pixels and the colours of uncompressed 32-bit ones; the zero
    // alpha mask means there is no alpha channel.
    uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
    if (mBitCount == 16 && compression == kUncompressed)
    {
        // Five bits a colour, the top bit unused.
        masks[0] = 0x7C00u;
        masks[1] = 0x03E0u;
        masks[2] = 0x001Fu;
    }
    else if ((mBitCount == 16 || mBitCount == 32) &&
             (compression == kBitFields || compression == kAlphaBitFields))
    {
        for (int i = 0; i < 4; ++i)
        {
            masks[i] = ReadLe32(info + kMasksOffset + 4 * i);
        }
    }
    else if (mBitCount == 32 && compression == kUncompressed)
    {
        // The colours sit where they always do; the header may still name an
        // alpha channel.
        masks[3] = ReadLe32(info + kMasksOffset + 12);
    }
    else if (mBitCount != 24 || compression != kUncompressed)
    {
        return false;
    }
    for (int i = 0; i < 4; ++i)
    {
        Channel channel;
        uint32_t mask = masks[i];
        // Counts the zeros below the mask, then its ones: 0x7C00 gives a shift of 10 and 5 bits.
        // An empty mask skips both loops and is accepted as an absent channel.
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++channel.mShift;
        }
        while ((mask & 1) != 0)
        {
            mask >>= 1;
            ++channel.mBits;
        }
        if (mask != 0)
        {
            return false; // a mask with a gap
        }
        mChannels[i] = channel;
    }
    return true;
}

// Scales a channel to 8 bits. An empty channel returns absent, which CopyTo gives as 255 for
// alpha, making such pictures opaque, and 0 for colours.
uint8_t ImageDataBmp::Expand(uint32_t pixel, const Channel& channel, uint8_t absent) const
{
    if (channel.mBits == 0)
    {
        return absent;
    }
    // Shifting a 32-bit value by 32 is undefined, so a channel that fills the whole pixel gets its
    // maximum separately.
    const uint32_t largest = channel.mBits >= 32 ? std::numeric_limits<uint32_t>::max()
                                                 : (uint32_t(1) << channel.mBits) - 1;
    const uint32_t value = (pixel >> channel.mShift) & largest;
    if (channel.mBits >= 8)
    {
        // Wide channels keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
        return uint8_t(value >> (channel.mBits - 8));
    }
    // Narrow channels are stretched so that full stays full: of 5 bits, 31 becomes 255 and 16
    // becomes 4080 / 31 = 131.
    return uint8_t(value * 255 / largest);
}

PvResultEnum ImageDataBmp::CopyTo(void* bits, int pitch, int width, HitMask* mask)
{
    if (mFile.empty() || !FitsDestination(bits, pitch, width, mask))
    {
        return PV_FAIL;
    }
    const int bytesPerPixel = mBitCount / 8;
    for (int y = 0; y < mHeight; ++y)
    {
        // Bottom-up files are flipped here: with 4 rows, output row 0 comes from file row 3.
        const int fileRow = mTopDown ? y : mHeight - 1 - y;
        const uint8_t* source = mFile.data() + mPixelOffset + size_t(fileRow) * size_t(mRowBytes);
        auto* destination = static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch);
        for (int x = 0; x < mWidth; ++x, source += bytesPerPixel)
        {
            // A 24-bit pixel is read as 2 + 1 bytes, since a 4-byte read could run past the end of
            // the file at the last pixel.
            const uint32_t pixel = bytesPerPixel == 4   ? ReadLe32(source)
                                   : bytesPerPixel == 3 ? ReadLe16(source) | (uint32_t(source[2]) << 16)
                                                        : ReadLe16(source);
            const uint32_t alpha = Expand(pixel, mChannels[3], 255);
            const uint32_t argb = (alpha << 24) | (uint32_t(Expand(pixel, mChannels[0], 0)) << 16) |
                                  (uint32_t(Expand(pixel, mChannels[1], 0)) << 8) |
                                  uint32_t(Expand(pixel, mChannels[2], 0));
            std::memcpy(destination + 4 * x, &argb, 4);
            if (int(alpha) >= kAlphaThreshold)
            {
                // Bits are only ever set here, so the mask has to arrive clear, as Resize leaves
                // it.
                mask->Set(x, y);
            }
        }
    }
    mFile = std::vector<uint8_t>();
    return PV_OK;
}

} // namespace render
