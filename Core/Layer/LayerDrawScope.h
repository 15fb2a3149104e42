#pragma once

#include "Core/Base/Transform.h"
#include "Core/Render/Color.h"

namespace render
{
class Graphics;
class ShaderTextured;
} // namespace render

namespace layer
{

class Layer;

// One draw of a layer's own content: puts the layer's look into the context
// (its world transform, the textured or tint shader, its colour with the
// effective opacity as alpha, the blend mode) and gives the context back its
// shader, tint, colour and world transform afterwards.
class LayerDrawScope
{
public:
    LayerDrawScope(render::Graphics* graphics, const Layer& layer, int blendMode);
    ~LayerDrawScope();
    LayerDrawScope(const LayerDrawScope&) = delete;
    LayerDrawScope& operator=(const LayerDrawScope&) = delete;

private:
    render::Graphics* mGraphics;
    int mShaderKind;
    render::ShaderTextured* mShader;
    render::Color mColor;
    float mTint;
    const math::Transform3D* mWorldTransform;
    bool mTinted;
};

} // namespace layer
