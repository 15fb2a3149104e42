#pragma once

// Draws the way the drawing context draws an image: four SVertex2D and six
// indices reserved from the Render's caches, the state applied, the shader's
// texture and projection set, then one indexed triangle-list draw.

#include "Core/Base/Matrix.h"
#include "Core/Base/Result.h"
#include "Core/Render/RenderTypes.h"

#include <cstdint>

namespace render
{
class Render;
class ShaderTextured;
class Texture;
} // namespace render

namespace test
{

struct SpriteQuad
{
    render::ShaderTextured* mShader = nullptr;
    const render::Texture* mTexture = nullptr;
    const math::Matrix4* mProjection = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    float mSize = 16.0f;
    bool mUse32BitIndices = false;
    uint32_t mDiffuse = 0xFFFFFFFFu;
    uint32_t mSpecular = 0x000000FFu; // no tint
};

// state is the drawing context's record: its buffers and shader are set here.
PvResultEnum DrawSpriteQuad(render::Render& render, render::RenderState& state,
                            const SpriteQuad& quad);

} // namespace test
