#pragma once

#include <memory>

namespace render
{
class Graphics;
}

class AnimationPlayer;
class FollowTarget;
class FrameQueue;

// A self-contained picture on the map with a life of its own. Its users set
// the position, the looping flag, the start delay and the followed target
// directly after construction.
class OstrelSprite
{
public:
    OstrelSprite();
    virtual ~OstrelSprite();
    OstrelSprite(const OstrelSprite&) = delete;
    OstrelSprite& operator=(const OstrelSprite&) = delete;

    virtual bool isAlive() const { return mAlive; }
    virtual void draw(render::Graphics* graphics);
    // Hands the sprite's current frame to the map's draw list.
    virtual void queueSprite(FrameQueue* queue);
    virtual void update(float dt);

    float mX = 0.0f;
    float mY = 0.0f;
    bool mAlive = true;
    float mClock = 0.0f;
    std::unique_ptr<AnimationPlayer> mPlayer;
    bool mLooping = false;
    float mStartDelay = 0.0f; // counts down
    // Not owned; while set, the sprite is drawn at its position instead of its own.
    FollowTarget* mFollow = nullptr;
};
