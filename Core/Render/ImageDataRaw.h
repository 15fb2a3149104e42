#pragma once

#include "Core/File/ImageInfo.h"
#include "Core/Render/ImageData.h"

namespace render
{

// Pixels a layout document already holds as 32-bit 0xAARRGGBB values, row by
// row from the top: the layers of a PSD file. The size is the layer's pixel
// size, its rectangle without the image scale the layout applied.
class ImageDataRaw : public ImageData
{
public:
    explicit ImageDataRaw(const base::ImageInfo& info) : mInfo(info) {}

    PvResultEnum Load(base::Stream* stream, const wchar_t* extension) override;
    // Writes the values unchanged; a pixel hits when its alpha is 10 or more.
    PvResultEnum CopyTo(void* bits, int pitch, int width, HitMask* mask) override;

    const base::ImageInfo& GetInfo() const { return mInfo; }

private:
    base::ImageInfo mInfo;
    base::Stream* mStream = nullptr;
};

} // namespace render
