/*
 * Takes a layer's pixels straight from the stream. Load reads no pixels: it works out the size
 * from the layer's info and checks that the stream is long enough. CopyTo then reads each row
 * directly into the caller's memory and marks the hits from there, so the stream must outlive both
 * calls.
 */
#include "Core/Render/ImageDataRaw.h"

#include "Core/Base/Stream.h"
#include "Core/Render/HitMask.h"

#include <cmath>
#include <cstring>

namespace render
{

namespace
{

constexpr uint32_t kAlphaThreshold = 10;

// The layer's pixel count along one side: the layout scaled its rectangle by
// the image scale, the pixels were not.
int PixelSize(float scaled, float scale)
{
    const float pixels = scale > 0.0f ? scaled / scale : scaled;
    // Written as a negation so that NaN is refused too; the 0 returned makes Load fail.
    if (!(pixels >= 0.0f) || pixels > float(kMaxImageSize))
    {
        return 0;
    }
    // 150 at scale 1.5 gives 100. Adding a half keeps a quotient such as 99.9999 from dropping to
    // 99.
    return int(pixels + 0.5f);
}

} // namespace

PvResultEnum ImageDataRaw::Load(base::Stream* stream, const wchar_t* extension)
{
    mStream = stream;
    mWidth = 0;
    mHeight = 0;
    const int width = PixelSize(mInfo.mRect.width, mInfo.mScale);
    const int height = PixelSize(mInfo.mRect.height, mInfo.mScale);
    if (stream == nullptr || width <= 0 || height <= 0 ||
        int64_t(width) * height * 4 > int64_t(stream->GetSize()))
    {
        return PV_FAIL;
    }
    mWidth = width;
    mHeight = height;
    mFormat = kImageFormatArgb;
    mBytesPerPixel = 4;
    mLevelCount = 1;
    return PV_OK;
}

PvResultEnum ImageDataRaw::CopyTo(void* bits, int pitch, int width, HitMask* mask)
{
    if (mStream == nullptr || !FitsDestination(bits, pitch, width, mask))
    {
        return PV_FAIL;
    }
    mStream->Seek(0, base::Stream::kBegin);
    const int rowBytes = mWidth * 4;
    for (int y = 0; y < mHeight; ++y)
    {
        auto* row = static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch);
        // When a read falls short, the rows before it are already written and marked.
        if (mStream->Read(row, rowBytes) != rowBytes)
        {
            return PV_FAIL;
        }
        for (int x = 0; x < mWidth; ++x)
        {
            uint32_t pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            if ((pixel >> 24) >= kAlphaThreshold)
            {
                mask->Set(x, y);
            }
        }
    }
    return PV_OK;
}

} // namespace render
