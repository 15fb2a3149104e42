/*
 * Lets code outside an effect list steer a particle emitter by number instead of by pointer.
 * startLoopingEffect makes, places and starts an emitter and then moves its handle into the list;
 * finishEffect and setEffectSpeed look the number up again through findEffect. The owner of the
 * list advances the handles with update and can ask isStopped which ones are over.
 */
#include "Src/ostrel/Content/EffectHandle.h"

#include "Core/Render/ParticleSystem.h"

#include <algorithm>

namespace
{

int nextEffectId()
{
    // Counting starts at 1, which keeps 0 free as the answer of a failed start.
    static int last = 0;
    return ++last;
}

} // namespace

EffectHandle::EffectHandle(const std::string& name)
    : mEmitter(render::ParticleSystem::Instance()->CreateEmitter(name)), mId(nextEffectId())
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
    // With mSpeed 0.5 and dt 0.1 both clock and emitter advance 0.05, so mElapsed counts effect
    // time.
    const float step = mSpeed * dt;
    mElapsed += step;
    mEmitter->Update(step);
}

bool EffectHandle::isStopped() const
{
    return mEmitter == nullptr || mEmitter->GetState() == render::kParticleStopped;
}

int startLoopingEffect(EffectList& list, const std::string& name, float x, float y)
{
    auto effect = std::make_unique<EffectHandle>(name);
    if (effect->mEmitter == nullptr)
    {
        return 0;
    }
    effect->mEmitter->SetPosition({x, y, 0.0f}, 0);
    effect->mEmitter->SetLoopMode(1);
    effect->mEmitter->SetState(render::kParticlePlaying);
    list.push_back(std::move(effect));
    // The move above left the local pointer null, so the number is read through the list.
    return list.back()->mId;
}

EffectHandle* findEffect(const EffectList& list, int id)
{
    auto found = std::find_if(list.begin(), list.end(),
                              [id](const auto& effect) { return effect->mId == id; });
    return found != list.end() ? found->get() : nullptr;
}

void finishEffect(const EffectList& list, int id)
{
    EffectHandle* effect = findEffect(list, id);
    if (effect != nullptr && effect->mEmitter != nullptr &&
        effect->mEmitter->GetState() == render::kParticlePlaying)
    {
        effect->mEmitter->SetState(render::kParticleFinishing);
    }
}

void setEffectSpeed(const EffectList& list, int id, float speed)
{
    if (EffectHandle* effect = findEffect(list, id))
    {
        effect->mSpeed = speed;
    }
}
