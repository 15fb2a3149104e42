#pragma once

#include "Core/Animation/MeshImage.h"

namespace render
{
class Image;
class Render;
} // namespace render

namespace framework
{

// A mesh library's texture as the renderer loads it.
class RenderMeshImage : public lightwave::MeshImage
{
public:
    explicit RenderMeshImage(std::unique_ptr<render::Image> image);
    ~RenderMeshImage() override;

    render::Image* GetImage() const { return mImage.get(); }

private:
    std::unique_ptr<render::Image> mImage;
};

// Loads mesh-library textures through the application's renderer.
class RenderMeshImageLoader : public lightwave::MeshImageLoader
{
public:
    void SetRender(render::Render* render) { mRender = render; }
    // PV_FAIL before a renderer is set and when the picture cannot be loaded.
    PvResultEnum LoadImage(const std::wstring& path,
                           std::unique_ptr<lightwave::MeshImage>& image) override;

private:
    render::Render* mRender = nullptr;
};

} // namespace framework
