/*
 * Owns sprites from add until they die, are removed or the list is cleared. Updating and drawing
 * both go front to back, so sprites added later are drawn later.
 */
#include "Src/ostrel/Content/SpriteList.h"

#include "Src/ostrel/Content/OstrelSprite.h"
#include "Src/ostrel/Ports/FollowTarget.h"

SpriteList::SpriteList() = default;

SpriteList::~SpriteList()
{
    clear();
}

void SpriteList::add(OstrelSprite* sprite)
{
    if (sprite != nullptr)
    {
        mSprites.emplace_back(sprite);
    }
}

void SpriteList::update(float dt)
{
    for (std::size_t i = 0; i < mSprites.size();)
    {
        mSprites[i]->update(dt);
        if (mSprites[i]->isAlive())
        {
            ++i;
            continue;
        }
        // Erasing moves the next sprite to index i, so i stays put and no sprite is skipped.
        mSprites.erase(mSprites.begin() + std::ptrdiff_t(i));
    }
}

void SpriteList::draw(render::Graphics* graphics)
{
    for (const auto& sprite : mSprites)
    {
        sprite->draw(graphics);
    }
}

void SpriteList::remove(OstrelSprite* sprite)
{
    for (auto it = mSprites.begin(); it != mSprites.end(); ++it)
    {
        if (it->get() == sprite)
        {
            mSprites.erase(it);
            return;
        }
    }
}

void SpriteList::clear()
{
    // Each sprite is reset by hand because vector::clear does not promise an order of destruction.
    for (auto& sprite : mSprites)
    {
        sprite.reset();
    }
    mSprites.clear();
}

void SpriteList::forgetTarget(const FollowTarget* target)
{
    if (target == nullptr)
    {
        return;
    }
    for (const auto& sprite : mSprites)
    {
        if (sprite->mFollow == target)
        {
            // The position is read from the target itself, so the target must still exist.
            const math::Point3 last = target->getDrawPosition();
            sprite->mX = last.x;
            sprite->mY = last.y;
            sprite->mFollow = nullptr;
        }
    }
}
