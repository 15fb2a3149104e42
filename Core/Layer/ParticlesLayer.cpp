/*
 * Draws a particle emitter as a layer's content and deletes the emitter if the layer owns it.
 */
#include "Core/Layer/ParticlesLayer.h"

#include "Core/Layer/LayerDrawScope.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"

namespace layer
{

ParticlesLayer::~ParticlesLayer()
{
    if (mOwnsEmitter)
    {
        delete mEmitter;
    }
}

void ParticlesLayer::SetEmitter(render::ParticleEmitter* emitter, bool owns)
{
    // Without this test, setting an owned emitter again would delete it and keep the dangling
    // pointer.
    if (emitter == mEmitter)
    {
        return;
    }
    if (mOwnsEmitter)
    {
        delete mEmitter;
    }
    mEmitter = emitter;
    mOwnsEmitter = owns;
}

PvResultEnum ParticlesLayer::DrawSelf(render::Graphics* graphics)
{
    if (mEmitter == nullptr || graphics == nullptr)
    {
        return PV_OK;
    }
    // Must outlive the draw call, which relies on the state it sets.
    LayerDrawScope scope(graphics, *this, render::kBlendAlpha);
    graphics->DrawParticles(mEmitter);
    return PV_OK;
}

} // namespace layer
