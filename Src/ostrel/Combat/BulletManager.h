#pragma once

#include <memory>
#include <vector>

namespace render
{
class Graphics;
}

class CombatTower;
class OstrelBullet;
class OstrelTower;
class OstrelUnit;

// The shots and lingering spells in the world, in creation order; each is
// deleted in the update in which it ends.
class BulletManager
{
public:
    BulletManager();
    ~BulletManager();
    BulletManager(const BulletManager&) = delete;
    BulletManager& operator=(const BulletManager&) = delete;

    // Starts the ammunition's firing effect and trail and keeps the bullet.
    // A tower's bullet without an ammunition row is dropped (logged).
    void addBullet(std::unique_ptr<OstrelBullet> bullet);
    // Moves every bullet, then deletes the ended ones; a tower waiting for
    // its shell is released when the shell ends.
    void update(float dt);
    void draw(render::Graphics* graphics);
    // The unit leaves play: no bullet aims at it or keeps it in its hit list.
    void forgetUnit(const OstrelUnit& unit);
    // The tower is sold: its bullets go, and no unit's modifier refers to it.
    void removeTower(OstrelTower& tower, const std::vector<OstrelUnit*>& units);
    void clear();

    const std::vector<std::unique_ptr<OstrelBullet>>& getBullets() const { return mBullets; }

private:
    std::vector<std::unique_ptr<OstrelBullet>> mBullets;
};
