#pragma once

#include "Src/ostrel/Content/EffectHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace file
{
class ImageContainer;
}

// An ambient particle effect of a level (butterflies, snow, birds...), placed
// by a layer of the scene's "fx" group and chosen by the episode. Looping
// effects start once, a few seconds into the level; the others play again
// every 20 seconds or more.
class DecorationEffect
{
public:
    // The effect of the episode index at (x, y): no effect above index 5.
    DecorationEffect(float x, float y, int episode);

    // Starts the effect into the list, which owns and updates it.
    void start(EffectList& effects);
    void update(float dt, EffectList& effects);

    std::wstring mName;
    float mX = 0.0f;
    float mY = 0.0f;
    bool mLooping = false;
    float mFirstDelay = 0.0f;
    float mRepeatInterval = 0.0f;
    float mNextWait = 0.0f;
    float mTimer = 0.0f;
    bool mStarted = false;
};

// The decorations of the current level, and the effect list they start
// their effects into (the controller's second world-effect list).
class DecorationList
{
public:
    explicit DecorationList(EffectList& effects);
    ~DecorationList();
    DecorationList(const DecorationList&) = delete;
    DecorationList& operator=(const DecorationList&) = delete;

    // One decoration at the corner of every layer of the container's "fx"
    // group.
    void addFromLayers(file::ImageContainer& container, int episode);
    void update(float dt);
    void clear() { mDecorations.clear(); }

    const std::vector<std::unique_ptr<DecorationEffect>>& getDecorations() const
    {
        return mDecorations;
    }

private:
    EffectList& mEffects;
    std::vector<std::unique_ptr<DecorationEffect>> mDecorations;
};
