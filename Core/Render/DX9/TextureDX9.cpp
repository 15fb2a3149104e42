/*
 * Makes, fills and frees device textures by two routes. Images pass through CreateManaged and then
 * a lock, copy and unlock of level 0. Render targets and dynamic textures pass through Make, which
 * records size and kind and leaves the creation to Restore. The flags mRenderTarget and mDynamic
 * decide what happens around a device reset: Release drops only flagged textures, and Restore
 * rebuilds them from the recorded size. The level-0 surface is cached on first request and has to
 * go whenever its texture does.
 */
#include "Core/Render/DX9/TextureDX9.h"

#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/ImageData.h"

namespace render
{

namespace
{

using platform::DeviceResult;

PvResultEnum Check(DeviceResult result)
{
    return result == DeviceResult::Ok ? PV_OK : PV_FAIL;
}

// Image pixel formats: 0 32-bit, 1 DXT1, 2 DXT3, 3 DXT5.
bool ToTextureFormat(int format, platform::TextureFormat* out)
{
    // Indexed by the image's format number, so the order is fixed, and the range check below must
    // follow any change in length.
    static const platform::TextureFormat kFormats[] = {
        platform::TextureFormat::A8R8G8B8, platform::TextureFormat::Dxt1,
        platform::TextureFormat::Dxt3, platform::TextureFormat::Dxt5};
    if (format < 0 || format > 3)
    {
        return false;
    }
    *out = kFormats[format];
    return true;
}

} // namespace

TextureDX9::TextureDX9(RenderDX9* render) : Texture(render), mRenderDX9(render) {}

TextureDX9::~TextureDX9()
{
    // The surface is level 0 of the texture, so it is let go first.
    mSurface.reset();
    mTexture.reset();
}

// The image's size and format, level 0 and the hit mask written by the
// image's decoder; on any failure the texture is left empty.
PvResultEnum TextureDX9::CreateFromImage(ImageData& image)
{
    // The old texture goes before the new image is examined, so a refused image leaves this object
    // empty as well.
    mSurface.reset();
    mTexture.reset();
    // Refuses zero sizes and sizes beyond the device, and sizes the hit mask.
    if (BeginImage(image) != PV_OK)
    {
        return PV_FAIL;
    }
    int pitch = 0;
    void* bits = nullptr;
    // The lock is tried only after the texture was created; a failure of either skips the copy.
    bool ok = CreateManaged(mWidth, mHeight, image.GetLevelCount(), image.GetFormat()) == PV_OK &&
              LockLevel0(&pitch, &bits) == PV_OK;
    if (ok)
    {
        ok = image.CopyTo(bits, pitch, mWidth, &mHitMask) == PV_OK;
        // UnlockLevel0 stands before ok so that it runs even after a failed copy. With the
        // operands swapped, && would skip it and level 0 would stay locked.
        ok = UnlockLevel0() == PV_OK && ok;
    }
    if (!ok)
    {
        mTexture.reset();
        ForgetImage();
        return PV_FAIL;
    }
    return PV_OK;
}

PvResultEnum TextureDX9::CreateManaged(int width, int height, int levels, int format)
{
    platform::TextureFormat textureFormat;
    platform::GraphicsDevice* device = mRenderDX9->GetDevice();
    // All arguments are checked before the old texture is dropped, so a refused call leaves it as
    // it was.
    if (device == nullptr || width <= 0 || height <= 0 || levels <= 0 ||
        !ToTextureFormat(format, &textureFormat))
    {
        return PV_FAIL;
    }
    mSurface.reset();
    mTexture.reset();
    mWidth = width;
    mHeight = height;
    // With both flags clear, Release and Restore pass this texture by.
    mRenderTarget = false;
    mDynamic = false;
    return Check(device->CreateTexture(unsigned(width), unsigned(height), unsigned(levels),
                                       platform::TextureUsage::None, textureFormat,
                                       platform::MemoryPool::Managed, &mTexture));
}

PvResultEnum TextureDX9::LockLevel0(int* pitch, void** bits)
{
    platform::LockedRect locked;
    // Passes false where Lock passes true, so this lock doesn't ask for the contents to be
    // discarded.
    if (!mTexture || mTexture->LockLevel0(false, &locked) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    *pitch = locked.mPitch;
    *bits = locked.mBits;
    return PV_OK;
}

PvResultEnum TextureDX9::UnlockLevel0()
{
    return mTexture ? Check(mTexture->UnlockLevel0()) : PV_FAIL;
}

PvResultEnum TextureDX9::Make(int width, int height, platform::TextureUsage usage)
{
    if (width <= 0 || height <= 0)
    {
        return PV_FAIL;
    }
    // The texture must be emptied before the call to Restore, which returns at once when one is
    // present and would keep the old size.
    mSurface.reset();
    mTexture.reset();
    mWidth = width;
    mHeight = height;
    mRenderTarget = usage == platform::TextureUsage::RenderTarget;
    mDynamic = usage == platform::TextureUsage::Dynamic;
    return Restore();
}

PvResultEnum TextureDX9::CreateRenderTarget(int width, int height)
{
    return Make(width, height, platform::TextureUsage::RenderTarget);
}

PvResultEnum TextureDX9::CreateDynamic(int width, int height)
{
    return Make(width, height, platform::TextureUsage::Dynamic);
}

// Render-target and dynamic textures are made again with their size; image
// textures kept theirs.
PvResultEnum TextureDX9::Restore()
{
    // A texture that still exists is left alone, so a second call changes nothing.
    if ((!mRenderTarget && !mDynamic) || mTexture)
    {
        return PV_OK;
    }
    platform::GraphicsDevice* device = mRenderDX9->GetDevice();
    if (device == nullptr)
    {
        return PV_FAIL;
    }
    const auto usage =
        mRenderTarget ? platform::TextureUsage::RenderTarget : platform::TextureUsage::Dynamic;
    // One level of A8R8G8B8, 4 bytes a pixel, which is what the division by 4 in Lock relies on.
    return Check(device->CreateTexture(unsigned(mWidth), unsigned(mHeight), 1, usage,
                                       platform::TextureFormat::A8R8G8B8,
                                       platform::MemoryPool::Default, &mTexture));
}

// Size and flags stay behind, since Restore needs them to make the texture again.
PvResultEnum TextureDX9::Release()
{
    if (mRenderTarget || mDynamic)
    {
        mSurface.reset();
        mTexture.reset();
    }
    return PV_OK;
}

// The count includes row padding: with height 50 and pitch 512 it is 50 * 512 / 4 = 6400, even if
// the texture is only 100 pixels wide. Rows must therefore be stepped by pitch, not by width. On
// failure the outputs are untouched.
PvResultEnum TextureDX9::Lock(int* pixelCount, int* pitch, void** bits)
{
    platform::LockedRect locked;
    if (!mDynamic || !mTexture || mTexture->LockLevel0(true, &locked) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    *pixelCount = mHeight * locked.mPitch / 4;
    *pitch = locked.mPitch;
    *bits = locked.mBits;
    return PV_OK;
}

PvResultEnum TextureDX9::Unlock()
{
    return mDynamic && mTexture ? Check(mTexture->UnlockLevel0()) : PV_FAIL;
}

// The caller borrows the surface; Release or a new creation frees it, so it should be fetched
// again after either.
platform::GpuSurface* TextureDX9::GetSurface()
{
    if (!mSurface && mTexture)
    {
        mTexture->GetSurfaceLevel0(&mSurface);
    }
    return mSurface.get();
}

} // namespace render
