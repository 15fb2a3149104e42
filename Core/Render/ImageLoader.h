#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Render/ImageData.h"

#include <memory>

namespace base
{
class ImageInfo;
class Stream;
} // namespace base

namespace render
{

// Chooses the decoder for a picture and runs it.
class ImageLoader : public base::Singletone<ImageLoader>
{
public:
    // A loaded decoder over stream, or null:
    // - a layer whose info says its pixels are raw 32-bit values is read as
    //   such, whatever the extension;
    // - otherwise ".dds" and BMP files with a version 4 or 5 header are read
    //   by the program's own readers, and ".bmp", ".gif", ".jpg", ".png" and
    //   ".tga" by DevIL (compared exactly, case included); any other
    //   extension, or none (null), has no decoder;
    // - a decoder that cannot read the picture is dropped.
    // The stream must outlive the decoder.
    std::unique_ptr<ImageData> CreateImageData(base::Stream* stream, const wchar_t* extension,
                                               const base::ImageInfo* info);
};

} // namespace render
