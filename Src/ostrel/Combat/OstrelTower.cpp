/*
 * Runs a tower from target choice to shot. Each update() of an unblocked tower counts its timers
 * down, picks a target, turns towards it and then advances the state machine, whose usual round is
 * idle, aiming, firing and idle again. turn() starts the firing animation, and finishShot()
 * releases the bullet or beam when that animation ends and sets the reload time. Current values
 * come from getProto(-1), the row of the present tier, combined with the boost record and the
 * spot's multipliers. Units, sprites and beams belong to others, so the tower keeps plain pointers
 * or a handle and must let go of them in time.
 */
#include "Src/ostrel/Combat/OstrelTower.h"

#include "Core/Base/Log.h"
#include "Core/Base/Random.h"
#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/HoldAndTeleport.h"
#include "Src/ostrel/Combat/OstrelBullet.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelParticle.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/ParticleList.h"
#include "Src/ostrel/Combat/SpecialList.h"
#include "Src/ostrel/Combat/TowerPicture.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/OstrelAnimatedSprite.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Src/ostrel/Tables/AttributeBag.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace
{

// A full circle has 32 such sectors; headings are compared by sector, not by exact angle.
constexpr float kSectorDegrees = 11.25f;
// Units this far beyond the range are already aimed at, but not fired at.
constexpr float kTargetSlack = 100.0f;
constexpr float kBeamHold = 0.2f;
constexpr float kIdlePause = 3.0f;

// Rounds to the nearest sector: 5 degrees gives 0 and 6 gives 1. There is no wrap at the top, so
// 355 gives 32 and still differs from 0, which makes the tower turn on through 360.
int sectorOf(float angle)
{
    return int(angle / kSectorDegrees + 0.5f);
}

float degrees(float radians)
{
    return radians * 180.0f / std::numbers::pi_v<float>;
}

// Which way round is shorter from heading h to the wanted heading w: +1
// up through 360, -1 down.
int turnDirection(float h, float w)
{
    // From 10 to 350 the sum is 10 + 10 = 20, so the way is down; from 350 to 10 the other branch
    // also gets 20 and goes up. At exactly 180 apart this branch goes up and the other one down.
    if (w >= h)
        return h + (360.0f - w) < 180.0f ? -1 : 1;
    return w + (360.0f - h) < 180.0f ? 1 : -1;
}

float squaredDistance(const math::Point3& a, float x, float y)
{
    const float dx = a.x - x;
    const float dy = a.y - y;
    return dx * dx + dy * dy;
}

// Null for an empty list. The strict comparison lets the earlier unit win a tie, so the result
// depends on list order only when distances are equal.
OstrelUnit* findNearestUnit(const std::vector<OstrelUnit*>& units, float x, float y)
{
    OstrelUnit* best = nullptr;
    float bestDistance = 1000000000.0f;
    for (OstrelUnit* unit : units)
    {
        const float d = squaredDistance(unit->mDrawPosition, x, y);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = unit;
        }
    }
    return best;
}

bool contains(const std::vector<OstrelUnit*>& units, const OstrelUnit* unit)
{
    return std::find(units.begin(), units.end(), unit) != units.end();
}

bool isFlying(const OstrelUnit& unit)
{
    const ObjectProto* proto = unit.getProto();
    return proto != nullptr && proto->mAir;
}

} // namespace

// True only when a boosts and b does not. Two boosting towers compare as equal, which the sort
// needs for a consistent order.
bool boostTowersFirst(const OstrelTower* a, const OstrelTower* b)
{
    const ObjectProto* pa = a->getTierProto();
    const ObjectProto* pb = b->getTierProto();
    return (pa != nullptr && pa->mBoostTower) && !(pb != nullptr && pb->mBoostTower);
}

// Only the owning pointers change places, so plain pointers to the towers stay valid.
void sortBoostTowersFirst(std::vector<std::unique_ptr<OstrelTower>>& towers)
{
    std::stable_sort(towers.begin(), towers.end(), [](const auto& a, const auto& b)
                     { return boostTowersFirst(a.get(), b.get()); });
}

OstrelTower::OstrelTower(TowerWorld& world)
    : mBoost(std::make_unique<ObjectProto>()), mCoins(std::make_unique<SpecialList>()),
      mWorld(world)
{
}

// Defined here because the header only forward-declares the types held by its unique_ptr members,
// and deleting them needs the full types.
OstrelTower::~OstrelTower() = default;

void OstrelTower::releaseEffects()
{
    // Only sprites still in the controller's list are removed: a level load
    // may have emptied it.
    showStateSprite(false, mBlockedSprite, nullptr, 0.0f);
    // With "off" the picture and rate are not read, so null and 0 will do.
    showStateSprite(false, mDebuffSprite, nullptr, 0.0f);
    stopBeam();
}

// The level has to be reset before updateSize(), which measures the picture of the current tier.
void OstrelTower::setProto(const ObjectProto* base)
{
    mBaseProto = base;
    mLevelId = 0;
    mTierLevel = 0;
    mBoost = std::make_unique<ObjectProto>();
    updateSize();
    setupPassives();
}

// A null entry detaches the tower from its spot but leaves its position as it was.
void OstrelTower::setSpot(SpotEntry* entry)
{
    mSpotEntry = entry;
    if (entry == nullptr)
        return;
    mX = mSpotX = entry->mRect.x + entry->mRect.width / 2.0f;
    mY = mSpotY = entry->mRect.y + entry->mRect.height / 2.0f;
}

// Only -1 falls back to another row. Asking for 0 explicitly searches the tiers like any other id
// and yields null when none carries it, while -1 at level 0 gives the base row.
const ObjectProto* OstrelTower::getProto(int levelId) const
{
    if (mBaseProto == nullptr)
        return nullptr;
    const int wanted = levelId == -1 ? mLevelId : levelId;
    if (levelId == -1 && wanted == 0)
        return mBaseProto;
    for (const auto& tier : mBaseProto->mTiers)
        if (tier->mLevelId == wanted)
            return tier.get();
    if (levelId != -1)
        return nullptr;
    // A level id without its row: the last tier, or the base row when the
    // prototype has no tiers at all.
    return mBaseProto->mTiers.empty() ? mBaseProto : mBaseProto->mTiers.back().get();
}

void OstrelTower::updateSize()
{
    const ObjectProto* proto = getProto(-1);
    const math::Point3 extent = getDescriptionExtent(proto != nullptr ? proto->mDescription : nullptr);
    mWidth = extent.x;
    mHeight = extent.y;
}

// A missing spot or attribute gives 0, the neutral value for a sum, where getSpotBoost() gives 1
// for a factor.
float OstrelTower::getSpotAttribute(const std::string& name) const
{
    if (mSpotEntry == nullptr || mSpotEntry->mSpot == nullptr)
        return 0.0f;
    AttributeBag& bag = *mSpotEntry->mSpot->mAttributes;
    return bag.has(name) ? bag.getFloat(name) : 0.0f;
}

float OstrelTower::getSpotBoost(const std::string& name) const
{
    if (mSpotEntry == nullptr || mSpotEntry->mSpot == nullptr)
        return 1.0f;
    return mSpotEntry->mSpot->getBoost(name);
}

// mR is a diameter, hence the half: a prototype's 180 plus a boost of 20, on a spot with
// multiplier 1.5, reaches 150.
float OstrelTower::getRange() const
{
    const ObjectProto* proto = getProto(-1);
    if (proto == nullptr)
        return 0.0f;
    return (mBoost->mR + proto->mR) * getSpotBoost("radius_mult") * 0.5f;
}

int OstrelTower::getBaseId() const
{
    return mBaseProto != nullptr ? mBaseProto->mId : -1;
}

float OstrelTower::getBoostRange() const
{
    return mBoost->mR;
}

bool OstrelTower::hasPickUpAt(int x, int y) const
{
    return mCoins != nullptr && mCoins->hasSpecialAt(x, y);
}

void OstrelTower::clearTarget()
{
    mTarget = nullptr;
    mState = kIdle;
    stopBeam();
}

// Compares addresses only and leaves the state alone. The beam has its own pointer to the unit and
// its own forgetUnit().
void OstrelTower::forgetUnit(const OstrelUnit& unit)
{
    if (mTarget == &unit)
        mTarget = nullptr;
}

// The beam is looked up by handle because the particle list owns it and may have dropped it
// already. Clearing the handle lets the tower fire a new beam while the old one finishes its
// particles.
void OstrelTower::stopBeam()
{
    if (mBeam == 0)
        return;
    if (OstrelBeamParticle* beam = mWorld.getParticles().findBeam(mBeam))
        beam->stop();
    mBeam = 0;
}

void OstrelTower::update(float dt)
{
    // Comes before the blocked check so that a blocked tower still fades in or out.
    fade();
    mBlocked = showStateSprite(mWorld.isTowerBlocked(*this), mBlockedSprite,
                               L"ostrel/disabletower", OstrelAnimatedSprite::kDefaultRate);
    // While blocked, reload, coins, aiming and passives all stand still and resume where they
    // stopped.
    if (mBlocked)
        return;
    mDebuffed = showStateSprite(mWorld.isTowerDebuffed(*this), mDebuffSprite,
                                L"ostrel/tower_debuff", 10.0f);

    mIdleTimer = std::max(0.0f, mIdleTimer - dt);
    mReload = std::max(0.0f, mReload - dt);
    mCoins->update(dt);

    const ObjectProto* proto = getProto(-1);
    if (proto == nullptr)
    {
        // Shared by all towers, so the message appears once per run and not on every frame.
        static bool logged = false;
        if (!logged)
            PV_LOG(L"A tower without a prototype does nothing\n");
        logged = true;
        return;
    }
    bool inRange = false;
    pickTarget(*proto, inRange);
    // During a beam shot or while a shell is in the air the heading stays as the shot left it.
    if (mTarget != nullptr && mState != kBeamShot && mState != kWaitingForShell)
    {
        const float dx = mTarget->mDrawPosition.x - mX;
        const float dy = mTarget->mDrawPosition.y - mY;
        // With dx first, the angle is measured from the +y axis. The 90 added here is taken off
        // again in setWantedHeading(): a unit straight along +x gives 90 + 90 = 180 and a wanted
        // heading of 90.
        setWantedHeading(degrees(std::atan2(dx, dy)) + 90.0f);
        mWantedHeading = std::floor(mWantedHeading);
    }
    // Turning comes before the state step, so a shot started in turn() begins its animation in the
    // same update.
    turn(dt, inRange);
    runState(*proto, dt);
    if (mHeading < 0.0f)
        mHeading += 360.0f;
    else if (mHeading > 360.0f)
        mHeading -= 360.0f;
    runPassives(dt);
    // Drops the handle once the beam is gone or has stopped playing; fire() starts no new beam
    // while it is set.
    if (mBeam != 0)
    {
        const OstrelBeamParticle* beam = mWorld.getParticles().findBeam(mBeam);
        if (beam == nullptr || !beam->isPlaying())
            mBeam = 0;
    }
}

// Runs on the world's frame time, not on dt. From 0 at a speed of 1.5 the alpha is full after two
// thirds of a time unit; a negative speed fades out, and the speed becomes 0 at either end.
void OstrelTower::fade()
{
    if (mFadeSpeed == 0.0f)
        return;
    mAlpha += mWorld.getFrameTime() * mFadeSpeed;
    if (mAlpha >= 1.0f || mAlpha <= 0.0f)
    {
        mAlpha = std::clamp(mAlpha, 0.0f, 1.0f);
        mFadeSpeed = 0.0f;
    }
}

// The sprite parameter is the caller's own field, and it doubles as the record of whether the
// sprite is shown, so repeated calls with the same "on" change nothing.
bool OstrelTower::showStateSprite(bool on, OstrelAnimatedSprite*& sprite,
                                  const wchar_t* description, float fps)
{
    SpriteList& list = mWorld.getSpriteEffects();
    if (on && sprite == nullptr)
    {
        auto* shown = new OstrelAnimatedSprite(description);
        shown->mLooping = true;
        shown->mPlayer->mFps = fps;
        shown->mX = mX;
        shown->mY = mY;
        list.add(shown);
        sprite = shown;
    }
    else if (!on && sprite != nullptr)
    {
        // Searches by address without touching the sprite, which may no longer exist.
        const auto& sprites = list.getSprites();
        if (std::any_of(sprites.begin(), sprites.end(),
                        [sprite](const auto& held) { return held.get() == sprite; }))
            list.remove(sprite);
        sprite = nullptr;
    }
    return on;
}

// Appends to out without clearing it. A unit exactly at the reach is left out.
void OstrelTower::collectTargets(const std::vector<OstrelUnit*>& units,
                                 std::vector<OstrelUnit*>& out, float extra) const
{
    const ObjectProto* proto = getProto(-1);
    if (proto == nullptr)
        return;
    const float reach = getRange() + extra;
    for (OstrelUnit* unit : units)
    {
        if (unit->mInvisibilityTimer > 0.0f || unit->mState == UnitView::kDying ||
            unit->mState == UnitView::kDead)
            continue;
        if (squaredDistance(unit->mPosition, mX, mY) >= reach * reach)
            continue;
        // A tower without mAir skips flying units; one with it shoots both kinds. A unit without a
        // base prototype counts as walking.
        const ObjectProto* base = unit->getBaseProto();
        if (proto->mAir || base == nullptr || !base->mAir)
            out.push_back(unit);
    }
}

// The order of preference is the player's selected unit, then the current target, then a fresh
// choice. With preferMarked set the candidates must not be empty, as the lowest health is read
// from the front of the pool.
OstrelUnit* OstrelTower::chooseTarget(const std::vector<OstrelUnit*>& candidates,
                                      OstrelUnit* current, bool preferMarked) const
{
    if (current != nullptr && !contains(candidates, current))
        current = nullptr;
    if (preferMarked)
    {
        const UnitView* selected = mWorld.getSelectedUnit();
        for (OstrelUnit* unit : candidates)
            if (unit == selected)
                return unit;
    }
    if (current != nullptr)
        return current;
    if (!preferMarked)
        return findNearestUnit(candidates, mX, mY);

    std::vector<OstrelUnit*> pool;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(pool),
                 [](const OstrelUnit* unit) { return isFlying(*unit); });
    // Flying units go first; the others are considered only when no candidate flies.
    if (pool.empty())
        pool = candidates;
    // Stable, so that equal health keeps the spawn order and runs repeat.
    std::stable_sort(pool.begin(), pool.end(), [](const OstrelUnit* a, const OstrelUnit* b)
                     { return a->mHealth < b->mHealth; });
    // From healths 40, 40 and 70 both units with 40 remain, and the nearer of them is chosen.
    const float lowest = pool.front()->mHealth;
    std::erase_if(pool, [lowest](const OstrelUnit* unit) { return unit->mHealth != lowest; });
    return findNearestUnit(pool, mX, mY);
}

// A strength of -1 marks a tower that does not shoot: it gathers no units and loses its target.
// inRange is only ever set to true here, so the caller has to start it as false.
void OstrelTower::pickTarget(const ObjectProto& proto, bool& inRange)
{
    // Both searches read the same units: nothing between them changes the
    // world.
    const std::vector<OstrelUnit*> units =
        proto.mStrength != -1.0f ? mWorld.getUnits() : std::vector<OstrelUnit*>();
    std::vector<OstrelUnit*> near;
    if (proto.mStrength == -1.0f)
        mTarget = nullptr;
    else
        collectTargets(units, near, 0.0f);
    if (!near.empty())
    {
        inRange = true;
        mTarget = chooseTarget(near, mTarget, true);
        // Only an idle tower starts aiming; one in its idle turn or pause finishes that first.
        if (mState == kIdle)
            mState = kAiming;
        return;
    }
    std::vector<OstrelUnit*> approaching;
    if (proto.mStrength != -1.0f)
        collectTargets(units, approaching, kTargetSlack);
    if (!approaching.empty())
    {
        mTarget = chooseTarget(approaching, mTarget, false);
        // Aiming replaces whatever state there was, but inRange stays false, so turn() rotates the
        // tower without firing.
        mState = kAiming;
        return;
    }
    if (mTarget != nullptr)
        clearTarget();
    // Also reached right after clearTarget(), so a tower that lost its target starts an idle turn
    // to a random heading at once.
    if (mState == kIdle)
    {
        mState = kIdleTurn;
        mWantedHeading = math::Random(0) * 360.0f;
    }
}

void OstrelTower::setWantedHeading(float angle)
{
    const float b = angle >= 90.0f ? angle - 90.0f : angle + 270.0f;
    // Small movements of the unit are ignored until it enters another sector: with 100 wanted, 95
    // keeps the old value and 102 replaces it.
    if (std::floor(b / kSectorDegrees) != std::floor(mWantedHeading / kSectorDegrees))
        mWantedHeading = b;
}

void OstrelTower::turn(float dt, bool inRange)
{
    if (sectorOf(mHeading) != sectorOf(mWantedHeading))
    {
        const int direction = turnDirection(mHeading, mWantedHeading);
        // How far the wanted heading lies in that direction, round the circle.
        const float left = direction > 0 ? std::fmod(mWantedHeading - mHeading + 720.0f, 360.0f)
                                         : std::fmod(mHeading - mWantedHeading + 720.0f, 360.0f);
        // A full turn per time unit: a dt of 0.05 moves 18 degrees. A step that would pass the
        // wanted heading lands on it instead.
        const float step = 360.0f * dt;
        mHeading = step >= left ? mWantedHeading : mHeading + float(direction) * step;
        if (sectorOf(mHeading) != sectorOf(mWantedHeading))
            return;
    }
    // The same sector is close enough to fire. This only starts the animation; the shot itself
    // leaves in finishShot().
    if (inRange && mState == kAiming)
    {
        mHeading = mWantedHeading;
        if (mReload <= 0.0f)
        {
            mAnimationTime = 0.0f;
            mState = kFiring;
        }
    }
}

void OstrelTower::runIdleAnimation(const ObjectProto& animated, float fps, float dt)
{
    mAnimationTime += dt;
    if (mAnimationTime > float(frameCount(animated.mDescription, "idle")) / fps)
        mAnimationTime = 0.0f;
}

void OstrelTower::runState(const ObjectProto& proto, float dt)
{
    const float fps = towerFps(proto);
    switch (mState)
    {
    case kIdle:
        if (!proto.mRotating)
            runIdleAnimation(proto, fps, dt);
        break;
    case kIdleTurn:
        if (sectorOf(mHeading) == sectorOf(mWantedHeading))
        {
            mState = kPause;
            mIdleTimer = kIdlePause;
        }
        break;
    // A rotating tower shoots after 4 frames, at 20 frames per second after 0.2; a fixed one plays
    // its whole "blast" first.
    case kFiring:
        mAnimationTime += dt;
        if (proto.mRotating ? mAnimationTime > 4.0f / fps
                            : mAnimationTime > float(frameCount(proto.mDescription, "blast")) / fps)
            finishShot(proto);
        break;
    case kAiming:
        if (!proto.mRotating)
            runIdleAnimation(*mBaseProto, fps, dt);
        break;
    // While the target stays held the state remains, and the clock, already past the limit,
    // repeats the check on every update.
    case kBeamShot:
        mAnimationTime += dt;
        if (mAnimationTime > kBeamHold)
        {
            stopBeam();
            // A unit the beam could not hold is no reason to stay: the tower
            // looks for targets again.
            if (mTarget == nullptr || mTarget->mState != OstrelUnit::kBeamed)
                mState = kIdle;
        }
        break;
    case kPause:
        if (mIdleTimer <= 0.0f)
        {
            mIdleTimer = 0.0f;
            mState = kIdle;
        }
        break;
    // kWaitingForShell lands here: this switch does not end it, so the change has to come from
    // elsewhere, such as setState().
    default:
        break;
    }
}

void OstrelTower::finishShot(const ObjectProto& proto)
{
    if (proto.mRotating)
    {
        mAnimationTime = 0.0f;
        fire();
        mState = kIdle;
    }
    else
    {
        fire();
        if (proto.mAmmoId == kLobbedAmmo)
        {
            // The last "blast" frame stays up until the shell lands.
            mState = kWaitingForShell;
            // Has to follow fire(), which needs the target.
            mTarget = nullptr;
        }
        else
        {
            mAnimationTime = 0.0f;
            mState = proto.mTeleportEnemy ? kBeamShot : kIdle;
        }
    }
    // Set even if fire() found no target. A cooldown of 2 with a boost of 0.5 gives 1.5, and a
    // debuff makes that 2.25.
    mReload = (mDebuffed ? 1.5f : 1.0f) * (proto.mCooldown - mBoost->mCooldown);
}

void OstrelTower::runPassives(float dt)
{
    // Indexing stays valid even if an update adds a passive. Finished ones are erased only after
    // the loop, so none is skipped.
    for (size_t i = 0; i < mPassives.size(); ++i)
        mPassives[i]->update(nullptr, dt);
    std::erase_if(mPassives, [](const auto& passive) { return !passive->mActive; });
}

void OstrelTower::fire()
{
    const ObjectProto* proto = getProto(-1);
    // The target may have been forgotten while the blast animation was playing.
    if (mTarget == nullptr || proto == nullptr)
        return;
    mWorld.playSound(L"tower" + std::to_wstring(proto->mId) + L"shot");
    // The beam needs both mTeleportEnemy and a speed of -1; any other combination sends a bullet.
    if (proto->mSpeed != -1.0f || !proto->mTeleportEnemy)
        mWorld.getBullets().addBullet(std::make_unique<OstrelBullet>(mWorld, this, mTarget));
    else if (mBeam == 0 && mTarget->mState != OstrelUnit::kBeamed)
        fireBeam(*proto);
}

void OstrelTower::fireBeam(const ObjectProto& proto)
{
    const math::Point3 muzzle = muzzlePoint(proto, mX, mY, mSpriteHeading);
    auto beam = std::make_unique<OstrelBeamParticle>(muzzle.x, muzzle.y, *mTarget, "t_line");
    // A beam without segments (an unknown effect) is not kept.
    if (beam->isPlaying())
        mBeam = mWorld.getParticles().add(std::move(beam));

    // Held by reference so that the lines after hit() do not depend on mTarget.
    OstrelUnit& target = *mTarget;
    auto heldBy = [this, &target]
    {
        return std::count_if(target.mModifiers.begin(), target.mModifiers.end(),
                             [this](const auto& held)
                             {
                                 return held->mSource == this &&
                                        dynamic_cast<HoldAndTeleport*>(held.get()) != nullptr;
                             });
    };
    // Counting before and after shows whether this hit added a hold: 0 then 1 means it took, while
    // an older hold from this tower alone leaves the count equal.
    const auto before = heldBy();
    // This bullet never enters the bullet list; it exists only to deliver the hit at once.
    OstrelBullet shot(mWorld, this, &target);
    target.hit(shot, true);
    // Only a unit the teleport took hold of shows the beam's state.
    if (heldBy() > before)
    {
        target.mState = OstrelUnit::kBeamed;
        target.mAnimationTime = 0.0f;
    }
}
