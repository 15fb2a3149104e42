#pragma once

#include "Core/Base/Result.h"

#include <cstdint>
#include <vector>

namespace render
{

class ImageData;
class Render;

// A back-end texture. Every texture registers with its Render, which releases
// and restores render-target and dynamic textures around a device reset.
class Texture
{
public:
    explicit Texture(Render* render);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture of the image's size, level count and format; level 0 and the
    // hit mask are filled from the image.
    virtual PvResultEnum CreateFromImage(ImageData& image) = 0;
    // One 32-bit level the renderer can draw into.
    virtual PvResultEnum CreateRenderTarget(int width, int height) = 0;
    // One 32-bit level the program rewrites through Lock.
    virtual PvResultEnum CreateDynamic(int width, int height) = 0;
    // The hit-mask bit of a pixel; false outside the texture or without a mask.
    virtual bool HitTest(int x, int y) const;
    // Recreate and free render-target and dynamic textures around a reset;
    // other textures keep their contents.
    virtual PvResultEnum Restore() = 0;
    virtual PvResultEnum Release() = 0;
    // Dynamic textures only: level 0 with its contents discarded.
    virtual PvResultEnum Lock(int* pixelCount, int* pitch, void** bits) = 0;
    virtual PvResultEnum Unlock() = 0;

    Render* GetRender() const { return mRender; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    bool IsRenderTarget() const { return mRenderTarget; }
    bool IsDynamic() const { return mDynamic; }

protected:
    Render* mRender;
    int mWidth = 0;
    int mHeight = 0;
    // One bit per pixel, rows from the top: bit n is byte n / 8, value 1 << (n % 8).
    std::vector<uint8_t> mHitMask;
    bool mRenderTarget = false;
    bool mDynamic = false;
};

} // namespace render
