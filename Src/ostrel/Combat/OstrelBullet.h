#pragma once

#include "Core/Base/MathTypes.h"

#include <memory>
#include <vector>

namespace render
{
class Graphics;
class ParticleEmitter;
}

class AnimationPlayer;
class ObjectProto;
class OstrelTower;
class OstrelUnit;
class TowerWorld;

// A tower's shot until it ends: instant, lobbed in an arc, homing on its
// target or flying straight to where the target stood. Spells are bullets
// without tower or target.
class OstrelBullet
{
public:
    static constexpr int kRising = 0;
    static constexpr int kOnArc = 1;
    static constexpr int kLanded = 4;
    // How close a shot must come to its target or aim point to hit.
    static constexpr float kHitDistance = 10.0f;

    // Leaves the tower's muzzle towards the target; a null tower (a spell)
    // has no prototype.
    OstrelBullet(TowerWorld& world, OstrelTower* tower, OstrelUnit* target);
    OstrelBullet(const OstrelBullet&) = delete;
    OstrelBullet& operator=(const OstrelBullet&) = delete;

    virtual void update(float dt);
    virtual ~OstrelBullet();
    // The impact's sound and effect at the point.
    void onHit(const math::Point3& point);
    void draw(render::Graphics* graphics);
    // The ammunition prototype of the tower's tier; null for spells and for
    // a tier whose "ammoid" names no row.
    const ObjectProto* getAmmo() const { return mAmmo; }
    TowerWorld& getWorld() const { return mWorld; }

    int mStage = kRising;
    float mTimer = 0.0f;
    math::Point3 mArcStart;
    math::Point3 mArcControl;
    math::Point3 mArcEnd;
    const ObjectProto* mTowerProto = nullptr;
    math::Point3 mAimPoint;
    std::unique_ptr<AnimationPlayer> mSprite;
    std::unique_ptr<render::ParticleEmitter> mTrail;
    int mAlive = 1;
    OstrelTower* mTower = nullptr;
    OstrelUnit* mTarget = nullptr;
    float mAnimationTime = 0.0f;
    float mHeading = 0.0f;
    math::Point3 mDirection;
    math::Point3 mPosition;
    float mSpeed = 0.0f;
    // The units already hurt (by spells); units leaving play are taken out.
    std::vector<OstrelUnit*> mHitList;

private:
    // True while the lobbed shell is still in the air.
    bool flyArc(float dt);
    void loopShotAnimation();
    void home(float dt);
    void flyStraight(float dt);
    void burst();
    void followTrail(float dt);

    TowerWorld& mWorld;
    const ObjectProto* mAmmo = nullptr;
};
