/*
 * Loads a mesh texture through the renderer and wraps it in a mesh image that owns the picture.
 */
#include "Framework/RenderMeshImageLoader.h"

#include "Core/Render/Image.h"
#include "Core/Render/Render.h"

namespace framework
{

RenderMeshImage::RenderMeshImage(std::unique_ptr<render::Image> image) : mImage(std::move(image)) {}

RenderMeshImage::~RenderMeshImage() = default;

PvResultEnum RenderMeshImageLoader::LoadImage(const std::wstring& path,
                                              std::unique_ptr<lightwave::MeshImage>& image)
{
    // Emptied first, so after a failure the caller holds null and not an earlier picture.
    image.reset();
    if (mRender == nullptr)
    {
        return PV_FAIL;
    }
    std::unique_ptr<render::Image> loaded;
    if (PvResultEnum result = mRender->LoadImage(path, nullptr, &loaded, nullptr); result != PV_OK)
    {
        return result;
    }
    image = std::make_unique<RenderMeshImage>(std::move(loaded));
    return PV_OK;
}

} // namespace framework
