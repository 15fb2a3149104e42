/*
 * Carries a shot from the muzzle to its end, which is signalled by setting mAlive to 0; the owner
 * does the deleting. The constructor copies what the flight needs from the tower's prototype, and
 * update() picks the flight from it: the lobbed arc, the instant hit, homing or the straight line.
 * A lobbed shell runs through its stages first and then goes on as a homing or straight shot from
 * where it landed. The target may become null in mid-flight, so the code that uses it tests it
 * first.
 */
#include "Src/ostrel/Combat/OstrelBullet.h"

#include "Core/Base/StringUtils.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleEmitter.h"
#include "Src/ostrel/Combat/BlastModifier.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/TowerPicture.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/ContentMath.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <cmath>
#include <numbers>

namespace
{

constexpr float kRiseSeconds = 0.5f;
constexpr float kArcSeconds = 1.0f;

// The heading of a step, in the sprites' degrees (0 down the screen).
float headingOf(float dx, float dy)
{
    // With x as the first argument, atan2 gives 0 for a step down the screen and 90 for one to the
    // right; the turn by -90 follows.
    return toHeadingDegrees(std::atan2(dx, dy) * 180.0f / std::numbers::pi_v<float> - 90.0f);
}

// The unit vector from a to b; (0, 0) when they coincide.
math::Point3 unitVector(const math::Point3& a, const math::Point3& b)
{
    const float d = distanceBetween(a, b);
    // Dividing by a zero distance would put NaN into the direction and from there into the
    // position.
    if (d == 0.0f)
        return {};
    return {(b.x - a.x) / d, (b.y - a.y) / d, 0.0f};
}

} // namespace

OstrelBullet::OstrelBullet(TowerWorld& world, OstrelTower* tower, OstrelUnit* target)
    : mTower(tower), mTarget(target), mWorld(world)
{
    if (target != nullptr)
        mAimPoint = target->mDrawPosition;
    if (tower == nullptr)
        return;
    mTowerProto = tower->getProto(-1);
    if (mTowerProto == nullptr)
        return;
    mAmmo = world.findUnitProto(mTowerProto->mAmmoId);
    // The corrected heading is written back to the tower, not just used for this shot.
    if (tower->mSpriteHeading < 0 || tower->mSpriteHeading > 31)
        tower->mSpriteHeading = 0;
    mPosition = muzzlePoint(*mTowerProto, tower->mX, tower->mY, tower->mSpriteHeading);
    mDirection = unitVector(mPosition, mAimPoint);
    mSpeed = mTowerProto->mSpeed;
    if (mTowerProto->mAmmoId == OstrelTower::kLobbedAmmo)
    {
        mPosition.y -= 15.0f;
        mSprite = std::make_unique<AnimationPlayer>(L"ostrel/tower3_1b", L"fire");
    }
}

OstrelBullet::~OstrelBullet() = default;

void OstrelBullet::update(float dt)
{
    mAnimationTime += dt;
    mTimer += dt;
    if (mSprite != nullptr)
        mSprite->update(dt);
    // A bullet without a tower has neither prototype, so this version of update() ends it at once;
    // a spell needs its own override.
    if (mTowerProto == nullptr || mAmmo == nullptr)
    {
        mAlive = 0;
        return;
    }
    // The update that lands the shell still returns from this branch. Homing or straight flight
    // takes over in the next one, starting at mArcEnd.
    if (mTowerProto->mAmmoId == OstrelTower::kLobbedAmmo && mStage != kLanded)
    {
        if (!flyArc(dt))
            return;
        // A zero step moves the emitter along with the shell without advancing its particles.
        followTrail(0.0f);
        loopShotAnimation();
        return;
    }
    // A speed of -1 marks an instant shot: it hits in its first update, or ends without effect if
    // the target is gone.
    if (mSpeed == -1.0f)
    {
        if (mTarget != nullptr)
            mTarget->hit(*this, true);
        mAlive = 0;
        return;
    }
    loopShotAnimation();
    if (mTowerProto->mAimed)
        home(dt);
    else
        flyStraight(dt);
    followTrail(dt);
}

bool OstrelBullet::flyArc(float dt)
{
    if (mStage == kRising)
    {
        if (mTarget == nullptr)
        {
            mAlive = 0;
            return false;
        }
        if (mTimer < kRiseSeconds)
        {
            mPosition.y -= dt * mSpeed;
            return true;
        }
        mTimer = 0.0f;
        mArcStart = mPosition;
        // The landing point is fixed when the rise ends. The arc does not follow the target after
        // that and no longer needs it.
        mArcEnd = mTarget->mDrawPosition;
        // The control point lies halfway across and is lifted. From (100, 300) to (200, 400) it is
        // x = 100 + 50 = 150 and y = 300 - 50 - 35 = 215.
        mArcControl = {mArcStart.x + (mArcEnd.x - mArcStart.x) / 2.0f,
                       mArcStart.y - (mArcEnd.y - mArcStart.y) / 2.0f - 35.0f, 0.0f};
        mStage = kOnArc;
        return true;
    }
    // The timer serves directly as the curve's parameter from 0 to 1, which works because
    // kArcSeconds is 1. Another duration would need a division here.
    if (mTimer <= kArcSeconds)
    {
        const math::Point3 next = quadraticBezierPoint(mArcStart, mArcControl, mArcEnd, mTimer);
        mHeading = headingOf(next.x - mPosition.x, next.y - mPosition.y);
        mPosition = next;
    }
    else
    {
        mTimer = 0.0f;
        mStage = kLanded;
        mPosition = mArcEnd;
    }
    return true;
}

void OstrelBullet::loopShotAnimation()
{
    const int frames = frameCount(mAmmo->mDescription, "shot");
    // For example, 12 frames at 24 per second restart the clock once it passes 0.5 seconds.
    if (frames > 0 && mAnimationTime > float(frames) / towerFps(*mAmmo))
        mAnimationTime = 0.0f;
}

void OstrelBullet::home(float dt)
{
    // The range is measured from the tower to the target, not to the shot. A target that walks out
    // of range therefore turns the shot into a blast where the shot is now.
    if (mTarget == nullptr ||
        distanceBetween(mTarget->mDrawPosition, {mTower->mX, mTower->mY, 0.0f}) >
            mTower->getRange())
    {
        mWorld.addMapModifier(std::make_unique<BlastModifier>(*this));
        mAlive = 0;
        return;
    }
    const float d = distanceBetween(mPosition, mTarget->mPosition);
    if (d < kHitDistance)
    {
        mTarget->hit(*this, true);
        onHit(mPosition);
        mAlive = 0;
        return;
    }
    mDirection = unitVector(mPosition, mTarget->mPosition);
    mPosition.x += mDirection.x * mSpeed * dt;
    mPosition.y += mDirection.y * mSpeed * dt;
    mHeading = headingOf(mDirection.x, mDirection.y);
}

void OstrelBullet::flyStraight(float dt)
{
    mPosition.x += mDirection.x * mSpeed * dt;
    mPosition.y += mDirection.y * mSpeed * dt;
    // Range is tested before the aim point, so a shot that has left the range ends without a burst
    // even when it is close to its aim point.
    if (distanceBetween(mPosition, {mTower->mX, mTower->mY, 0.0f}) > mTower->getRange())
    {
        mAlive = 0;
        return;
    }
    if (distanceBetween(mPosition, mAimPoint) < kHitDistance)
        burst();
}

void OstrelBullet::burst()
{
    // The burst reaches half the ammunition's "r" (a diameter); the damage
    // falls off over the whole "r".
    const float reach = mAmmo->mR / 2.0f;
    for (OstrelUnit* unit : mWorld.getUnits())
    {
        if (distanceBetween(unit->mDrawPosition, mPosition) > reach)
            continue;
        // Each unit in reach shows its own impact, in addition to the one at the burst point
        // below.
        onHit(unit->mDrawPosition);
        unit->hit(*this, false);
    }
    onHit(mPosition);
    mAlive = 0;
}

void OstrelBullet::followTrail(float dt)
{
    if (mTrail == nullptr)
        return;
    mTrail->Update(dt);
    mTrail->SetPosition(mPosition, 0);
}

void OstrelBullet::onHit(const math::Point3& point)
{
    // An empty mOnHit silences the impact as well, since the sound is played only along with an
    // effect. Ammunition with the id 7 plays "ammo7hit".
    if (mTower == nullptr || mAmmo == nullptr || mAmmo->mOnHit.empty())
        return;
    mWorld.playSound(L"ammo" + std::to_wstring(mAmmo->mId) + L"hit");
    mWorld.startWorldEffect(base::ToWideString(mAmmo->mOnHit), point.x, point.y);
}

void OstrelBullet::draw(render::Graphics* graphics)
{
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    if (mTrail != nullptr)
        graphics->DrawParticles(mTrail.get());
    if (mTower == nullptr || mAmmo == nullptr || mAmmo->mDescription == nullptr)
        return;
    const SpriteDescription& picture = *mAmmo->mDescription;
    // An animated picture is drawn through mSprite, which the constructor makes for lobbed
    // ammunition; without it nothing but the trail appears.
    if (picture.mAnimated)
    {
        if (mSprite != nullptr)
            mSprite->draw(graphics, mPosition.x, mPosition.y, mHeading);
    }
    else if (picture.mImage != nullptr)
    {
        graphics->DrawImage(picture.mImage.get())
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate(mPosition);
    }
}
