/*
 * Builds images that can be drawn into: the renderer makes a texture, turns it into a render
 * target of the requested size and hands it to an owning RenderTarget, and the caller's out
 * pointer is written only once both steps have succeeded.
 */
#include "Core/Render/RenderTarget.h"

#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"

namespace render
{

RenderTarget::RenderTarget(std::unique_ptr<Texture> texture, bool setProjection)
    : Image(std::move(texture))
{
    // Without a texture, or a Render behind it, the projection stays the identity.
    if (setProjection && mTexture != nullptr && mTexture->GetRender() != nullptr)
    {
        mTexture->GetRender()->MakeOrthoProjection(mWidth, mHeight, false, &mProjection);
    }
}

TargetRecord RenderTarget::GetTargetRecord() const
{
    return TargetRecord{mTexture, mTargetScaleX, mTargetScaleY, mTargetOffsetX, mTargetOffsetY};
}

PvResultEnum Render::CreateRenderTarget(int width, int height, std::unique_ptr<RenderTarget>* out,
                                        bool setProjection)
{
    std::unique_ptr<Texture> texture;
    if (PvResultEnum result = CreateTexture(&texture); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = texture->CreateRenderTarget(width, height); result != PV_OK)
    {
        return result;
    }
    *out = std::make_unique<RenderTarget>(std::move(texture), setProjection);
    return PV_OK;
}

} // namespace render
