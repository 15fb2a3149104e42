/*
 * Turns a loaded picture into an image layer, and keeps the shared current-source pointer from
 * outliving the object it points to.
 */
#include "Framework/ImageLayerSource.h"

#include "Core/File/ImageInfo.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"

#include <memory>

namespace framework
{

PvResultEnum CreateImageLayer(render::Render* render, const std::wstring& path,
                              file::ImageContainer* container, layer::ImageLayer** layer,
                              bool usePosition, base::ImageInfo* info)
{
    *layer = nullptr;
    if (render == nullptr)
    {
        return PV_FAIL;
    }
    std::unique_ptr<render::Image> image;
    base::ImageInfo imageInfo;
    if (PvResultEnum result = render->LoadImage(path, container, &image, &imageInfo);
        result != PV_OK)
    {
        return result;
    }
    auto* made = new layer::ImageLayer;
    // The picture passes from the unique_ptr to the layer here, so there is one owner at any time.
    made->SetImage(image.release(), true);
    if (usePosition)
    {
        made->SetPosition(imageInfo.mRect.x, imageInfo.mRect.y, 0.0f);
    }
    if (info != nullptr)
    {
        *info = imageInfo;
    }
    *layer = made;
    return PV_OK;
}

ImageLayerSource::~ImageLayerSource()
{
    // Only the installed source resets the pointer: destroying an older one leaves its replacement
    // in place.
    if (sCurrent == this)
    {
        sCurrent = nullptr;
    }
}

} // namespace framework
