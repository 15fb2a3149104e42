#pragma once

#include <memory>
#include <vector>

namespace render
{
class Graphics;
}

class FollowTarget;
class OstrelSprite;

// The map's animated effects: owned sprites, updated and drawn in order and
// deleted as soon as their run has ended.
class SpriteList
{
public:
    SpriteList();
    ~SpriteList();
    SpriteList(const SpriteList&) = delete;
    SpriteList& operator=(const SpriteList&) = delete;

    // Takes ownership; null is ignored.
    void add(OstrelSprite* sprite);
    // Updates every sprite in order and deletes, in the same pass, each one
    // that is no longer alive afterwards.
    void update(float dt);
    void draw(render::Graphics* graphics);
    // Deletes the first occurrence of the sprite.
    void remove(OstrelSprite* sprite);
    // Deletes every sprite, front first.
    void clear();
    // Sprites that follow the target stop following it and stay where it was
    // last drawn; called before the target goes.
    void forgetTarget(const FollowTarget* target);

    const std::vector<std::unique_ptr<OstrelSprite>>& getSprites() const { return mSprites; }

private:
    std::vector<std::unique_ptr<OstrelSprite>> mSprites;
};
