#pragma once

#include "Core/Base/Matrix.h"
#include "Core/Render/Image.h"
#include "Core/Render/RenderTypes.h"

#include <memory>

namespace render
{

// An image over a render-target texture that it owns: drawn into through a
// render::Graphics made on it, then drawn like any other image. It carries
// its own projection and the transform from design coordinates to its pixels.
class RenderTarget : public Image
{
public:
    // With setProjection the projection maps the target's pixels with y down
    // to clip space (Render::MakeOrthoProjection); otherwise it stays the
    // identity for the owner to set.
    RenderTarget(std::unique_ptr<Texture> texture, bool setProjection);

    // Where a drawing context on this target draws: the texture with the
    // target's scale and offset.
    TargetRecord GetTargetRecord() const;

    math::Matrix4 mProjection{true};
    float mTargetOffsetX = 0.0f;
    float mTargetOffsetY = 0.0f;
    float mTargetScaleX = 1.0f;
    float mTargetScaleY = 1.0f;
};

} // namespace render
