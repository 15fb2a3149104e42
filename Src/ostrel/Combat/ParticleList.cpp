/*
 * Owns the running particles and lends them out by handle, so a holder asks again on each use
 * instead of keeping a pointer that update may have made stale.
 */
#include "Src/ostrel/Combat/ParticleList.h"

#include "Core/Render/ParticleEmitter.h"
#include "Src/ostrel/Combat/OstrelParticle.h"

#include <algorithm>

namespace
{

bool hasEnded(const OstrelParticle& particle)
{
    // The empty case needs its own test, since any_of is false without emitters.
    return particle.mEmitters.empty() ||
           std::any_of(particle.mEmitters.begin(), particle.mEmitters.end(),
                       [](const auto& emitter)
                       { return emitter->GetState() == render::kParticleStopped; });
}

} // namespace

ParticleList::ParticleList() = default;

ParticleList::~ParticleList() = default;

int ParticleList::add(std::unique_ptr<OstrelParticle> particle)
{
    if (particle == nullptr)
        return 0;
    const int handle = mNextHandle++;
    mParticles.emplace_back(handle, std::move(particle));
    return handle;
}

OstrelParticle* ParticleList::find(int handle) const
{
    for (const auto& [held, particle] : mParticles)
        if (held == handle)
            return particle.get();
    return nullptr;
}

OstrelBeamParticle* ParticleList::findBeam(int handle) const
{
    // Null both for a particle that is gone and for one that is not a beam.
    return dynamic_cast<OstrelBeamParticle*>(find(handle));
}

void ParticleList::update(float dt)
{
    // Ended particles go first, so one that stops during this step stays until the next.
    std::erase_if(mParticles, [](const auto& held) { return hasEnded(*held.second); });
    for (const auto& [handle, particle] : mParticles)
        particle->update(dt);
}

void ParticleList::draw(render::Graphics* graphics)
{
    for (const auto& [handle, particle] : mParticles)
        particle->draw(graphics);
}

void ParticleList::forgetUnit(const OstrelUnit& unit)
{
    for (const auto& [handle, particle] : mParticles)
        particle->forgetUnit(unit);
}

void ParticleList::clear()
{
    // mNextHandle runs on, so old handles cannot match later particles.
    mParticles.clear();
}
