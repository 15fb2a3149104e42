/*
 * Picks a decoder from the layer's info, the extension and, for BMP, the header, then loads it, so
 * a caller receives either a decoder ready for CopyTo or null.
 */
#include "Core/Render/ImageLoader.h"

#include "Core/Render/ImageDataBmp.h"
#include "Core/Render/ImageDataDDS.h"
#include "Core/Render/ImageDataDevil.h"
#include "Core/Render/ImageDataRaw.h"

#include <string>

namespace render
{

namespace
{

// Only chooses; the caller runs Load. The BMP header test has to come before the DevIL list, which
// also accepts ".bmp".
std::unique_ptr<ImageData> MakeDecoder(const std::wstring& extension, base::Stream* stream)
{
    if (extension == L".dds")
    {
        return std::make_unique<ImageDataDDS>();
    }
    // DevIL refuses the newer BMP headers that 32-bit pictures with alpha
    // come with.
    if (extension == L".bmp" && ImageDataBmp::HasExtendedHeader(stream))
    {
        return std::make_unique<ImageDataBmp>();
    }
    for (const wchar_t* devil : {L".jpg", L".gif", L".png", L".tga", L".bmp"})
    {
        if (extension == devil)
        {
            return std::make_unique<ImageDataDevil>();
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<ImageData> ImageLoader::CreateImageData(base::Stream* stream,
                                                        const wchar_t* extension,
                                                        const base::ImageInfo* info)
{
    if (extension == nullptr)
    {
        return nullptr;
    }
    std::unique_ptr<ImageData> decoder;
    if (info != nullptr && info->mRawPixels)
    {
        // The decoder keeps its own copy of the info, so info need not outlive this call, unlike
        // the stream.
        decoder = std::make_unique<ImageDataRaw>(*info);
    }
    else
    {
        decoder = MakeDecoder(extension, stream);
    }
    // A decoder whose Load fails is destroyed on return.
    if (decoder == nullptr || decoder->Load(stream, extension) != PV_OK)
    {
        return nullptr;
    }
    return decoder;
}

} // namespace render
