#pragma once

#include "Core/Layer/Layer.h"

namespace render
{
class ParticleEmitter;
}

namespace layer
{

// A layer that draws a particle effect through the context's image shader,
// alpha blended (intense particles add themselves). It has no box of its own
// and is never hit. Updating and placing the effect is its owner's business
// (GetEmitter).
class ParticlesLayer : public Layer
{
public:
    ParticlesLayer() = default;
    // Deletes an owned emitter.
    ~ParticlesLayer() override;

    PvResultEnum DrawSelf(render::Graphics* graphics) override;

    // Deletes an owned previous emitter; the same emitter again changes
    // nothing.
    void SetEmitter(render::ParticleEmitter* emitter, bool owns);
    render::ParticleEmitter* GetEmitter() const { return mEmitter; }
    bool OwnsEmitter() const { return mOwnsEmitter; }

protected:
    render::ParticleEmitter* mEmitter = nullptr;
    bool mOwnsEmitter = false;
};

} // namespace layer
