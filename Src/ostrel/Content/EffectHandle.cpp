#include "Src/ostrel/Content/EffectHandle.h"

#include "Core/Render/ParticleSystem.h"

EffectHandle::EffectHandle(const std::string& name)
    : mEmitter(render::ParticleSystem::Instance()->CreateEmitter(name))
{
}

EffectHandle::~EffectHandle()
{
    if (mEmitter != nullptr && mEmitter->GetState() == render::kParticlePlaying)
    {
        mEmitter->SetState(render::kParticleFinishing);
    }
}

void EffectHandle::update(float dt)
{
    if (mEmitter == nullptr)
    {
        return;
    }
    const float step = mSpeed * dt;
    mElapsed += step;
    mEmitter->Update(step);
}

bool EffectHandle::isStopped() const
{
    return mEmitter == nullptr || mEmitter->GetState() == render::kParticleStopped;
}
