#pragma once

#include <memory>
#include <string>

namespace render
{
class ParticleEmitter;
}

// A running particle effect of the map, with its own speed factor.
class EffectHandle
{
public:
    // A stopped copy of the named effect; none when the effect is unknown.
    explicit EffectHandle(const std::string& name);
    // A playing effect is told to finish before it goes.
    ~EffectHandle();
    EffectHandle(const EffectHandle&) = delete;
    EffectHandle& operator=(const EffectHandle&) = delete;

    // Advances the effect by speed x dt.
    void update(float dt);
    // No effect, or one that has stopped.
    bool isStopped() const;

    float mSpeed = 1.0f;
    float mElapsed = 0.0f;
    std::unique_ptr<render::ParticleEmitter> mEmitter;
};
