#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace render
{
class Graphics;
}

class OstrelBeamParticle;
class OstrelParticle;
class OstrelUnit;

// The controller's game particles, each under a handle that stays safe to
// ask after the particle is gone: a particle is deleted once it has no
// effect left or one of its effects has stopped.
class ParticleList
{
public:
    ParticleList();
    ~ParticleList();
    ParticleList(const ParticleList&) = delete;
    ParticleList& operator=(const ParticleList&) = delete;

    // Keeps the particle; its handle is never 0 and never given twice.
    int add(std::unique_ptr<OstrelParticle> particle);
    // The particle of the handle; null once it is gone.
    OstrelParticle* find(int handle) const;
    OstrelBeamParticle* findBeam(int handle) const;

    // Deletes the ended particles, then advances the others.
    void update(float dt);
    void draw(render::Graphics* graphics);
    // No beam follows the unit any longer.
    void forgetUnit(const OstrelUnit& unit);
    void clear();

    size_t size() const { return mParticles.size(); }

private:
    std::vector<std::pair<int, std::unique_ptr<OstrelParticle>>> mParticles;
    int mNextHandle = 1;
};
