/*
 * Ties a picture's size to a texture and converts between the two spaces. SetResource works out a
 * pixel offset and scale from the atlas description, which HitTest then applies to points, while
 * MapTexCoords applies the normalised description straight to vertices. An image over its own
 * texture has no resource and skips both conversions.
 */
#include "Core/Render/Image.h"

#include "Core/Render/Texture.h"
#include "Core/Render/VertexFormat.h"

#include <cstring>

namespace render
{

Image::Image(std::unique_ptr<Texture> texture) : mOwnedTexture(std::move(texture))
{
    mTexture = mOwnedTexture.get();
    if (mTexture != nullptr)
    {
        SetSize(float(mTexture->GetWidth()), float(mTexture->GetHeight()));
    }
}

Image::~Image() = default;

void Image::SetSize(float width, float height)
{
    mWidth = width;
    mHeight = height;
    // A size of 0 yields infinity under IEEE floats, the same value the members start with.
    mInverseWidth = 1.0f / width;
    mInverseHeight = 1.0f / height;
}

void Image::SetResource(const resource::ResourceHandle<resource::ResourceTexture>& handle)
{
    mResource = handle;
    mOwnedTexture.reset();
    mTexture = nullptr;
    // Everything is reset before the early returns, so an empty handle leaves a zero-sized image
    // that HitTest never hits.
    SetSize(0.0f, 0.0f);
    mTextureOffsetX = 0;
    mTextureOffsetY = 0;
    mTextureScaleX = 1.0f;
    mTextureScaleY = 1.0f;
    if (!mResource)
    {
        return;
    }
    const base::ImageInfo& info = mResource->GetImageInfo();
    mTexture = mResource->GetTexture();
    SetSize(info.mRect.width, info.mRect.height);
    if (mTexture == nullptr)
    {
        return;
    }
    const float textureWidth = float(mTexture->GetWidth());
    const float textureHeight = float(mTexture->GetHeight());
    // Adding 0.5 before truncation rounds to the nearest pixel: 0.25 of a 1024-wide texture gives
    // 256, even if the product lands slightly below it.
    mTextureOffsetX = int(info.mAtlasOffset[0] * textureWidth + 0.5f);
    mTextureOffsetY = int(info.mAtlasOffset[1] * textureHeight + 0.5f);
    // The image's rectangle covers its part of the texture, which may be
    // larger or smaller than the rectangle when the layout was scaled.
    if (mWidth > 0.0f)
    {
        // With a 1024-wide texture, an atlas size of 0.25 and an image 128 wide, the scale is 256
        // / 128 = 2.
        mTextureScaleX = textureWidth * info.mAtlasSize[0] / mWidth;
    }
    if (mHeight > 0.0f)
    {
        mTextureScaleY = textureHeight * info.mAtlasSize[1] / mHeight;
    }
}

bool Image::HitTest(float x, float y) const
{
    if (mTexture == nullptr || x < 0.0f || y < 0.0f || x >= mWidth || y >= mHeight)
    {
        return false;
    }
    if (!mResource)
    {
        return mTexture->HitTest(int(x), int(y));
    }
    // With scale 2 and offset 256, x = 10 becomes int(276.5) = 276.
    return mTexture->HitTest(int(mTextureScaleX * x + float(mTextureOffsetX) + 0.5f),
                             int(mTextureScaleY * y + float(mTextureOffsetY) + 0.5f));
}

PvResultEnum Image::MapTexCoords(void* vertices, int count, int set,
                                 const VertexFormat* format) const
{
    const base::ImageInfo* info = GetAtlasInfo();
    if (info == nullptr)
    {
        return PV_OK;
    }
    if (format == nullptr || set < 0 || set >= int(format->mTexCoordSets.size()) ||
        format->mTexCoordSets[size_t(set)].mComponents < 2)
    {
        return PV_FAIL;
    }
    const int offset = format->mTexCoordSets[size_t(set)].mOffset;
    auto* vertex = static_cast<uint8_t*>(vertices);
    for (int i = 0; i < count; ++i, vertex += format->mStride)
    {
        float uv[2];
        std::memcpy(uv, vertex + offset, sizeof(uv));
        // Overwrites the coordinates, so a second call would map them twice: with size 0.25 and
        // offset 0.5, u = 0.5 becomes 0.625, then 0.65625.
        uv[0] = uv[0] * info->mAtlasSize[0] + info->mAtlasOffset[0];
        uv[1] = uv[1] * info->mAtlasSize[1] + info->mAtlasOffset[1];
        std::memcpy(vertex + offset, uv, sizeof(uv));
    }
    return PV_OK;
}

} // namespace render
