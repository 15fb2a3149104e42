#pragma once

#include "Core/Base/Result.h"
#include "Core/Render/HitMask.h"

#include <cstdint>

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

    // A managed texture of the image's size, level count and format (32-bit
    // ARGB or DXT1/3/5); level 0 and the hit mask are filled by the image's
    // CopyTo. Back ends start with BeginImage.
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
    // Always true; nothing asks.
    virtual bool IsUsable() const { return true; }
    // Dynamic textures only (1 otherwise): level 0 with its contents
    // discarded; pixelCount = height x pitch / 4.
    virtual PvResultEnum Lock(int* pixelCount, int* pitch, void** bits) = 0;
    virtual PvResultEnum Unlock() = 0;
    // Always 1; nothing asks.
    virtual int GetUsedLevelCount() const { return 1; }

    Render* GetRender() const { return mRender; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    bool IsRenderTarget() const { return mRenderTarget; }
    bool IsDynamic() const { return mDynamic; }
    const HitMask& GetHitMask() const { return mHitMask; }

protected:
    // The first step of CreateFromImage in every back end: refuses an image
    // without pixels or larger than the device allows (1), else takes its
    // size, makes this a plain managed texture and sizes the hit mask to the
    // image, all bits clear.
    PvResultEnum BeginImage(const ImageData& image);
    // Undoes BeginImage after a failed creation: no size, no mask.
    void ForgetImage();

    Render* mRender;
    int mWidth = 0;
    int mHeight = 0;
    HitMask mHitMask;
    bool mRenderTarget = false;
    bool mDynamic = false;
};

} // namespace render
