#pragma once

namespace render
{
class Graphics;
}

class ObjectProto;
class SpotEntry;

// A tower as the map reads and writes it while placing it, asking whether
// units block it, offering its menu and selling it.
class TowerView
{
public:
    virtual ~TowerView() = default;

    // The tier of that "levelid"; -1 the current tier. Null when none.
    virtual const ObjectProto* getProto(int levelId) const = 0;
    // The id of the base prototype of the tower's line (its tiers hang off
    // it in the data sheets).
    virtual int getBaseId() const = 0;
    // The reach of the tower's attacks (map units).
    virtual float getRange() const = 0;
    // The "r" of the tower's record of boosted values.
    virtual float getBoostRange() const = 0;
    // The "levelid" of the current tier.
    virtual int getLevelId() const = 0;
    // The in-tier improvements taken at the current tier.
    virtual int getTierLevel() const = 0;
    virtual void setTierLevel(int level) = 0;
    // The scene entry of the spot it stands on.
    virtual SpotEntry* getSpotEntry() const = 0;
    // One of the tower's own pick-ups (its coins) lies at the point.
    virtual bool hasPickUpAt(int x, int y) const = 0;
    // The tower lets its current target go.
    virtual void clearTarget() = 0;
    // The tower's current frame, drawn at once.
    virtual void drawSprite(render::Graphics* graphics) = 0;

    float mX = 0.0f;
    float mY = 0.0f;
    bool mBoosted = false; // under the towers-boost spell
};
