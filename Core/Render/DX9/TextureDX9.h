#pragma once

#include "Core/Render/Texture.h"
#include "Platform/D3D9/GraphicsDevice.h"

#include <memory>

namespace render
{

class RenderDX9;

// A texture of the Direct3D 9 back end. Image textures live in the managed
// pool and keep their contents through a device reset; render-target and
// dynamic textures live in the default pool, are freed on device loss and
// made again, empty, after the reset.
class TextureDX9 : public Texture
{
public:
    explicit TextureDX9(RenderDX9* render);
    ~TextureDX9() override;

    // A managed texture of the image's size, level count and format, level 0
    // filled by the image.
    PvResultEnum CreateFromImage(ImageData& image) override;
    PvResultEnum CreateRenderTarget(int width, int height) override;
    PvResultEnum CreateDynamic(int width, int height) override;
    PvResultEnum Restore() override;
    PvResultEnum Release() override;
    // Dynamic textures only: level 0, its contents discarded; pixelCount is
    // height x pitch / 4.
    PvResultEnum Lock(int* pixelCount, int* pitch, void** bits) override;
    PvResultEnum Unlock() override;

    // The device side of an image upload: a managed texture of levels levels
    // in an image pixel format (0 32-bit 0xAARRGGBB, 1 DXT1, 2 DXT3, 3 DXT5),
    // then LockLevel0 / UnlockLevel0 around writing level 0 (pitch bytes per
    // row, or per row of 4x4 blocks).
    PvResultEnum CreateManaged(int width, int height, int levels, int format);
    PvResultEnum LockLevel0(int* pitch, void** bits);
    PvResultEnum UnlockLevel0();

    platform::GpuTexture* GetGpuTexture() const { return mTexture.get(); }
    // The level-0 surface that draws into a render target; fetched on first
    // use, null without a texture.
    platform::GpuSurface* GetSurface();

private:
    PvResultEnum Make(int width, int height, platform::TextureUsage usage);

    std::unique_ptr<platform::GpuTexture> mTexture;
    std::unique_ptr<platform::GpuSurface> mSurface;
    RenderDX9* mRenderDX9;
};

} // namespace render
