#include "Core/Render/ImageDataDevil.h"

#include "Core/Base/Stream.h"
#include "Core/Render/HitMask.h"

#include <IL/il.h>

#include <cstring>

namespace render
{

namespace
{

constexpr int kAlphaThreshold = 50;

// DevIL images alive in all decoders; the library is shut down when the last
// one goes, so that one decoder never frees another's image.
int sLiveImages = 0;

// DevIL keeps a stack of errors; true when it was empty. Always empties it.
bool NoErrors()
{
    bool clean = true;
    while (ilGetError() != IL_NO_ERROR)
    {
        clean = false;
    }
    return clean;
}

// libpng, as DevIL drives it, waits for ever for the rest of a chunk that
// the file cuts short. A PNG goes to the library only when its signature is
// there and every chunk up to IEND fits in the file.
bool PngChunksFit(const std::vector<uint8_t>& file)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < sizeof(kSignature) || std::memcmp(file.data(), kSignature, 8) != 0)
    {
        return false;
    }
    size_t at = sizeof(kSignature);
    // Each chunk: a 4-byte big-endian length, the type, the data, the CRC.
    while (file.size() - at >= 12)
    {
        const uint32_t length = uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 |
                                uint32_t(file[at + 2]) << 8 | uint32_t(file[at + 3]);
        if (length > file.size() - at - 12)
        {
            return false;
        }
        if (std::memcmp(file.data() + at + 4, "IEND", 4) == 0)
        {
            return true;
        }
        at += 12 + size_t(length);
    }
    return false;
}

} // namespace

ImageDataDevil::~ImageDataDevil()
{
    FreeImage();
}

unsigned ImageDataDevil::TypeForExtension(const std::wstring& extension)
{
    struct Entry
    {
        const wchar_t* mExtension;
        ILenum mType;
    };
    static const Entry kTypes[] = {
        {L".bmp", IL_BMP}, {L".dds", IL_DDS}, {L".gif", IL_GIF},
        {L".jpg", IL_JPG}, {L".png", IL_PNG}, {L".tga", IL_TGA},
    };
    for (const Entry& entry : kTypes)
    {
        if (extension == entry.mExtension)
        {
            return entry.mType;
        }
    }
    return IL_TYPE_UNKNOWN;
}

PvResultEnum ImageDataDevil::Load(base::Stream* stream, const wchar_t* extension)
{
    FreeImage();
    mWidth = 0;
    mHeight = 0;
    mPixels.clear();
    mStream = stream;
    mExtension = extension != nullptr ? extension : L"";
    if (stream == nullptr)
    {
        return PV_FAIL;
    }
    const int size = stream->GetSize();
    if (size <= 0)
    {
        return PV_FAIL;
    }
    std::vector<uint8_t> file(static_cast<size_t>(size));
    stream->Seek(0, base::Stream::kBegin);
    if (stream->Read(file.data(), size) != size)
    {
        return PV_FAIL;
    }

    if (TypeForExtension(mExtension) == IL_PNG && !PngChunksFit(file))
    {
        return PV_FAIL;
    }

    ilInit();
    NoErrors(); // a fresh start: errors of earlier calls are not ours
    ilGenImages(1, &mImageName);
    mHasImage = true;
    ++sLiveImages;
    ilBindImage(mImageName);

    bool ok =
        ilLoadL(TypeForExtension(mExtension), file.data(), ILuint(size)) == IL_TRUE && NoErrors();
    file = std::vector<uint8_t>(); // the file bytes are not needed past the decode
    ok = ok && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) == IL_TRUE && NoErrors();
    const int width = ok ? ilGetInteger(IL_IMAGE_WIDTH) : 0;
    const int height = ok ? ilGetInteger(IL_IMAGE_HEIGHT) : 0;
    const int bytesPerPixel = ok ? ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) : 0;
    const bool bottomUp = ok && ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
    const ILubyte* data = ok ? ilGetData() : nullptr;
    ok = ok && data != nullptr && NoErrors() && width > 0 && height > 0 && width <= kMaxImageSize &&
         height <= kMaxImageSize && (bytesPerPixel == 3 || bytesPerPixel == 4);
    if (!ok)
    {
        FreeImage();
        return PV_FAIL;
    }
    mPixels.assign(data, data + size_t(width) * size_t(height) * size_t(bytesPerPixel));
    mWidth = width;
    mHeight = height;
    mBytesPerPixel = bytesPerPixel;
    mBottomUp = bottomUp;
    mFormat = kImageFormatArgb;
    mLevelCount = 1;
    return PV_OK;
}

PvResultEnum ImageDataDevil::CopyTo(void* bits, int pitch, int width, HitMask* mask)
{
    if (mPixels.empty() || !FitsDestination(bits, pitch, width, mask))
    {
        return PV_FAIL;
    }
    const size_t sourcePitch = size_t(mWidth) * size_t(mBytesPerPixel);
    for (int y = 0; y < mHeight; ++y)
    {
        const int sourceRow = mBottomUp ? mHeight - 1 - y : y;
        const uint8_t* source = mPixels.data() + size_t(sourceRow) * sourcePitch;
        auto* destination = static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch);
        for (int x = 0; x < mWidth; ++x, source += mBytesPerPixel)
        {
            const uint32_t alpha = mBytesPerPixel == 4 ? source[3] : 255;
            const uint32_t argb = (alpha << 24) | (uint32_t(source[0]) << 16) |
                                  (uint32_t(source[1]) << 8) | uint32_t(source[2]);
            std::memcpy(destination + 4 * x, &argb, 4);
            if (int(alpha) >= kAlphaThreshold)
            {
                mask->Set(x, y);
            }
        }
    }
    mPixels = std::vector<uint8_t>();
    FreeImage();
    return PV_OK;
}

void ImageDataDevil::FreeImage()
{
    if (!mHasImage)
    {
        return;
    }
    ilDeleteImages(1, &mImageName);
    mHasImage = false;
    mImageName = 0;
    if (--sLiveImages == 0)
    {
        ilShutDown();
    }
}

} // namespace render
