#pragma once

#include "Src/ostrel/Ports/UnitView.h"

#include <memory>
#include <string>
#include <vector>

class OstrelBullet;
class OstrelFrameEntry;
class OstrelModifier;
class CombatTower;
class UnitWorld;

// Where a unit is on its way: what a raised or summoned unit takes over
// from the unit it appears at.
struct UnitRoute
{
    std::vector<int> mPath;
    int mPathIndex = 0;
    float mLinkProgress = 0.0f;
    int mSpawnPoint = -1;
    float mLinkLength = 0.0f;
    float mLinkTime = 0.0f;
    math::Point3 mPosition;
};

// One enemy on the map: its health, its animations by state, its death
// (reward, explosion, passengers) and the raising of the dead.
class OstrelUnit : public UnitView
{
public:
    static constexpr int kSpecial = 4;
    static constexpr int kBeamed = 5;

    OstrelUnit(WaveEntryView& entry, UnitWorld& world);
    ~OstrelUnit() override;
    OstrelUnit(const OstrelUnit&) = delete;
    OstrelUnit& operator=(const OstrelUnit&) = delete;

    // The prototype of the unit's tier; the base prototype when the tier has
    // no row of its own.
    const ObjectProto* getProto() const override;
    // The prototype of the entry's unit id, whatever the tier.
    const ObjectProto* getBaseProto() const;
    float getMaxHealth() const;
    // Hurts (or heals, when negative) a unit that is neither dying nor dead.
    void damage(float amount);
    // A shot's impact: the tower's boosted strength, less with the distance
    // for a splash hit, unless the unit is immune to the tower; the
    // ammunition's effects attach their modifiers first.
    void hit(OstrelBullet& bullet, bool direct);
    // The per-frame step: timers, death, animation by state, the inactive
    // modifiers dropped. Walking along the lane is the map's.
    void update(float dt);

    bool canAddModifier(const OstrelModifier& modifier) const;
    void addModifier(std::unique_ptr<OstrelModifier> modifier);
    void removeModifiersFrom(const CombatTower* source);
    float getKillBonusFactor() const;
    // A dead unit leaving play may be raised by a raiser near it.
    void raiseDead();

    // The "speed" of the entry's base prototype; 0 without one.
    float getBaseSpeed() const;
    UnitWorld& getWorld() const { return mWorld; }

    UnitRoute getRoute() const;
    // Takes the route over; the draw position joins the position.
    void setRoute(const UnitRoute& route);

    // The current frame's box where it is drawn: the root frame's bottom
    // centre on the draw position. Empty (and never hit) before the unit was
    // first drawn.
    math::Rect<float> getHitRect() const;
    bool hitTest(float x, float y) const;

    // The frames of the named animation of the unit's picture; 0 without.
    int frameCount(const char* animation) const;
    // The prototype's "fps"; a value that is not positive reads as 10.
    float getFps() const;

    float mSpin = 0.0f;
    float mFall = 0.0f;
    float mAlpha = 1.0f;
    float mAlphaTarget = 1.0f;
    float mInvisibilityTimer = 0.0f;
    float mFade = 0.0f;
    float mFadeSpeed = 1.5f;
    bool mFacingLeft = false;
    float mAnimationTime = 0.0f;
    OstrelFrameEntry* mCurrentFrame = nullptr;
    int mSpawnPoint = -1; // the id of the map point it appeared at
    math::Point3 mPreviousPosition;
    math::Point3 mDirection;
    float mHealth = 0.0f;
    float mHealthBarTimer = 0.0f;
    std::vector<std::unique_ptr<OstrelModifier>> mModifiers;
    float mSpeedFactorTimer = 0.0f;
    float mSpeedFactor = 1.0f;
    float mSpeedFactorTarget = 1.0f;

private:
    void die();
    void explode(const ObjectProto& proto);
    bool isRaiserFor(const OstrelUnit& dead) const;

    UnitWorld& mWorld;
};
