/*
 * The initializer list saves the context's state before the body overwrites it with the layer's,
 * and the destructor puts it back, so scopes can nest as long as they end in reverse order.
 */
#include "Core/Layer/LayerDrawScope.h"

#include "Core/Layer/Layer.h"
#include "Core/Render/Graphics.h"

namespace layer
{

LayerDrawScope::LayerDrawScope(render::Graphics* graphics, const Layer& layer, int blendMode)
    : mGraphics(graphics), mShaderKind(graphics->GetDefaultShaderKind()),
      mShader(graphics->GetImageShader()), mColor(graphics->mColor), mTint(graphics->mTint),
      mWorldTransform(graphics->mWorldTransform), mTinted(layer.mTinted)
{
    graphics->mWorldTransform = &layer.mWorldTransform;
    if (layer.mTinted)
    {
        graphics->SetDefaultShader(render::kShaderTint);
        graphics->mTint = layer.mTint;
    }
    else
    {
        graphics->SetDefaultShader(render::kShaderTextured);
    }
    graphics->SetColor(
        render::Color(layer.mColor.r, layer.mColor.g, layer.mColor.b, layer.mEffectiveOpacity));
    // The destructor does not bring the former blend mode back; this one stays set after the
    // scope.
    graphics->SetBlendMode(blendMode);
}

LayerDrawScope::~LayerDrawScope()
{
    // The kind alone cannot name a custom shader, so the saved pointer is needed to set it again.
    if (mShaderKind == render::kShaderCustom)
    {
        mGraphics->SetShader(mShader);
    }
    else
    {
        mGraphics->SetDefaultShader(mShaderKind);
    }
    if (mTinted)
    {
        mGraphics->mTint = mTint;
    }
    mGraphics->SetColor(mColor);
    mGraphics->mWorldTransform = mWorldTransform;
}

} // namespace layer
