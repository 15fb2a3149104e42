/*
 * Keeps the state common to textures of any back end: registration with the renderer for the
 * object's lifetime, the image size and the hit mask. A null renderer is accepted and skips both
 * registration and the device limits.
 */
#include "Core/Render/Texture.h"

#include "Core/Render/ImageData.h"
#include "Core/Render/Render.h"

namespace render
{

Texture::Texture(Render* render) : mRender(render)
{
    if (mRender != nullptr)
    {
        mRender->RegisterTexture(this);
    }
}

Texture::~Texture()
{
    if (mRender != nullptr)
    {
        mRender->UnregisterTexture(this);
    }
}

bool Texture::HitTest(int x, int y) const
{
    return mHitMask.Test(x, y);
}

PvResultEnum Texture::BeginImage(const ImageData& image)
{
    int maxWidth = kMaxImageSize;
    int maxHeight = kMaxImageSize;
    if (mRender != nullptr)
    {
        const RenderCaps& caps = mRender->GetCaps();
        if (caps.mMaxTextureWidth > 0 && caps.mMaxTextureWidth < unsigned(maxWidth))
        {
            maxWidth = int(caps.mMaxTextureWidth);
        }
        if (caps.mMaxTextureHeight > 0 && caps.mMaxTextureHeight < unsigned(maxHeight))
        {
            maxHeight = int(caps.mMaxTextureHeight);
        }
    }
    // A device limit can only lower kMaxImageSize; a reported 0 leaves it as it is. A refused
    // image also clears the size and mask left by an earlier one, so callers don't see stale
    // dimensions.
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || image.GetWidth() > maxWidth ||
        image.GetHeight() > maxHeight || image.GetLevelCount() < 1)
    {
        ForgetImage();
        return PV_FAIL;
    }
    mWidth = image.GetWidth();
    mHeight = image.GetHeight();
    mRenderTarget = false;
    mDynamic = false;
    mHitMask.Resize(mWidth, mHeight);
    return PV_OK;
}

void Texture::ForgetImage()
{
    mWidth = 0;
    mHeight = 0;
    mHitMask.Clear();
}

} // namespace render
