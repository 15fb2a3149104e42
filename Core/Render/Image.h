#pragma once

#include "Core/Base/Result.h"
#include "Core/Render/ResourceTexture.h"
#include "Core/Resource/ResourceManager.h"

#include <limits>
#include <memory>

namespace render
{

class Texture;
class VertexFormat;

// A drawable picture: a rectangle of a texture. Images loaded by name share
// their texture resource (an atlas member shares its atlas's texture and maps
// its texture coordinates into its part of it); an image made over a bare
// texture owns that texture (render targets).
class Image
{
public:
    Image() = default;
    // Owns the texture; the image is the texture's size.
    explicit Image(std::unique_ptr<Texture> texture);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Takes the handle, letting the previous one go. The texture is the one at
    // the root of the resource's atlas chain, the size the resource's
    // rectangle; the offset and scale map image pixels to texture pixels.
    void SetResource(const resource::ResourceHandle<resource::ResourceTexture>& handle);

    // Whether the texture's pixel under image point (x, y) is opaque enough;
    // false outside the image.
    bool HitTest(float x, float y) const;
    // For an atlas member, moves texture-coordinate set `set` of count
    // vertices into the member's part of the atlas: u = u x size u + offset u,
    // likewise v. Other images leave the vertices alone. 1 when the format has
    // no such set or it has fewer than two components.
    PvResultEnum MapTexCoords(void* vertices, int count, int set, const VertexFormat* format) const;
    // The description whose atlas size and offset MapTexCoords applies; null
    // for an image that is no atlas member.
    const base::ImageInfo* GetAtlasInfo() const
    {
        return mResource && mResource->IsAtlasMember() ? &mResource->GetImageInfo() : nullptr;
    }

    Texture* GetTexture() const { return mTexture; }
    resource::ResourceTexture* GetResource() const { return mResource.Get(); }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    // 1 / width and 1 / height, which map image pixels to texture
    // coordinates; kept, so that draws need not divide.
    float GetInverseWidth() const { return mInverseWidth; }
    float GetInverseHeight() const { return mInverseHeight; }
    int GetTextureOffsetX() const { return mTextureOffsetX; }
    int GetTextureOffsetY() const { return mTextureOffsetY; }
    float GetTextureScaleX() const { return mTextureScaleX; }
    float GetTextureScaleY() const { return mTextureScaleY; }

protected:
    void SetSize(float width, float height);

    resource::ResourceHandle<resource::ResourceTexture> mResource;
    std::unique_ptr<Texture> mOwnedTexture;
    Texture* mTexture = nullptr;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mInverseWidth = std::numeric_limits<float>::infinity();
    float mInverseHeight = std::numeric_limits<float>::infinity();
    int mTextureOffsetX = 0;
    int mTextureOffsetY = 0;
    // Texture pixels per image pixel.
    float mTextureScaleX = 1.0f;
    float mTextureScaleY = 1.0f;
};

} // namespace render
