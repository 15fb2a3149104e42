#pragma once

#include <memory>
#include <string>
#include <vector>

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
    // A number no other effect of the run shares, by which holders outside
    // the effect's list refer to it.
    const int mId;
};

// The map's running effects, owned, in start order.
using EffectList = std::vector<std::unique_ptr<EffectHandle>>;

// Holders that outlive an effect (a portal, a boost) keep its number, never
// the effect: a number names an effect only while a list holds it, so once
// the list deleted or cleared it, finishing or pacing it does nothing.

// Starts the named effect at (x, y) into the list, looping; its number, or 0
// when the effect library does not know the name.
int startLoopingEffect(EffectList& list, const std::string& name, float x, float y);
// The effect of the number in the list; null when the list no longer holds it.
EffectHandle* findEffect(const EffectList& list, int id);
// Tells a playing effect of the number to finish.
void finishEffect(const EffectList& list, int id);
void setEffectSpeed(const EffectList& list, int id, float speed);
