#pragma once

#include "Core/Render/ImageData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render
{

// BMP, GIF, JPEG, PNG and TGA pictures, decoded by the DevIL library into
// RGBA bytes. DevIL is started for each load; its image is deleted after the
// copy (or with the decoder, should no copy come), and the library is shut
// down once no decoder holds an image any more.
class ImageDataDevil : public ImageData
{
public:
    ImageDataDevil() = default;
    ~ImageDataDevil() override;

    // Reads the whole stream and decodes it with the file type the extension
    // names (".bmp", ".dds", ".gif", ".jpg", ".png", ".tga"; any other lets
    // DevIL guess). A failure leaves no DevIL image behind.
    PvResultEnum Load(base::Stream* stream, const wchar_t* extension) override;
    // Writes 0xAARRGGBB pixels with the rows upright, whichever way the file
    // stored them; a pixel hits when its alpha is 50 or more. Frees the DevIL
    // image afterwards.
    PvResultEnum CopyTo(void* bits, int pitch, int width, HitMask* mask) override;

    // The DevIL file type for an extension (0: let DevIL guess).
    static unsigned TypeForExtension(const std::wstring& extension);
    bool IsBottomUp() const { return mBottomUp; }

private:
    void FreeImage();

    base::Stream* mStream = nullptr;
    std::wstring mExtension;
    unsigned mImageName = 0;
    bool mHasImage = false;
    bool mBottomUp = false;
    // The decoded pixels, rows as the file stored them, mBytesPerPixel each.
    std::vector<uint8_t> mPixels;
};

} // namespace render
