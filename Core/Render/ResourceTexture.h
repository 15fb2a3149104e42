#pragma once

#include "Core/File/ImageInfo.h"
#include "Core/Resource/ResourceManager.h"

#include <memory>
#include <string>

namespace file
{
class FileInfo;
class ImageContainer;
} // namespace file

namespace render
{
class Render;
class Texture;
} // namespace render

namespace resource
{

// A texture as a shared resource, named by an image file or by a layer of a
// layout container. Loading finds the file with the image extensions ("",
// ".dds", ".jpg", ".gif", ".png", ".tga", in that order), decodes it and
// uploads it into a texture of the Render. A layer that is a rectangle of an
// atlas loads the atlas texture instead and owns no texture. The ImageInfo
// part holds the picture's rectangle (its size is the image size) and, for
// layers, the layer's description.
class ResourceTexture : public Resource, public base::ImageInfo
{
public:
    ResourceTexture();
    ~ResourceTexture() override;

    void Release() override { ResourceManager::Instance()->Release(this); }
    PvResultEnum DoLoad() override;
    // Deletes the texture and lets the atlas go.
    PvResultEnum DoUnload() override;

    void SetRender(render::Render* render) { mRender = render; }
    // Load the layer layerName of container instead of a file. The
    // container must outlive the load.
    void SetSource(file::ImageContainer* container, const std::wstring& layerName);

    // The texture at the root of the atlas chain: the atlas's for an atlas
    // member, else this resource's own. Null before loading.
    render::Texture* GetTexture() const;
    bool IsAtlasMember() const { return bool(mAtlasParent); }
    const ResourceHandle<ResourceTexture>& GetAtlasParent() const { return mAtlasParent; }
    render::Render* GetRender() const { return mRender; }
    const base::ImageInfo& GetImageInfo() const { return *this; }

private:
    PvResultEnum LoadAtlas();
    PvResultEnum LoadPicture(file::FileInfo& found, int matched, bool infoGiven);

    ResourceHandle<ResourceTexture> mAtlasParent;
    render::Render* mRender = nullptr;
    std::unique_ptr<render::Texture> mTexture;
    file::ImageContainer* mSource = nullptr;
    std::wstring mLayerName;
    bool mLoading = false; // guards against an atlas chain that leads back here
};

} // namespace resource
