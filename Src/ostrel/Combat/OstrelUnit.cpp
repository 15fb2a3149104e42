/*
 * Runs one enemy unit from its spawn to the moment it leaves play. update moves the timers on,
 * then acts on mState: walking and beamed units follow their route, special ones play an
 * animation, and dying ones play their death, fade out and clear mInPlay. damage just lowers
 * health, and the next update notices and calls die, which pays the reward. A route position is
 * mPathIndex plus mLinkProgress, the share of the current link already walked. Prototype data
 * comes through one cached lookup that the other methods share.
 */
#include "Src/ostrel/Combat/OstrelUnit.h"

#include "Core/Base/Log.h"
#include "Core/Base/MathUtils.h"
#include "Core/Base/Random.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Src/ostrel/Map/LaneGeometry.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Src/ostrel/Ports/CombatTower.h"
#include "Src/ostrel/Ports/UnitWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{

// getFps returns this in place of a zero, negative or non-finite rate, so the divisions by fps in
// the constructor and update stay valid.
constexpr float kFallbackFps = 10.0f;

// Dying counts as dead here. That keeps damage from hitting a falling unit and update from calling
// die, with its reward, a second time.
bool isDeadState(int state)
{
    return state == UnitView::kDying || state == UnitView::kDead;
}

} // namespace

OstrelUnit::OstrelUnit(WaveEntryView& entry, UnitWorld& world) : mWorld(world)
{
    // The entry is kept by pointer and read later, so it must outlive the unit. It and mTier are
    // set first because the calls below look up the prototype through them. Entry tiers count from
    // 1: tier 1 becomes 0, which selects the base prototype.
    mEntry = &entry;
    mTier = entry.mTier - 1;
    // The random start is scaled to the length of one walk cycle: 12 frames at 8 fps last 1.5
    // seconds. Without walk frames it is 0.
    mAnimationTime = math::Random(0) * (float(frameCount("walk")) / getFps());
    mHealth = getMaxHealth();
    measurePicture();
    loadShadow();
}

void OstrelUnit::measurePicture()
{
    const ObjectProto* proto = getProto();
    if (proto == nullptr || proto->mDescription == nullptr)
        return;
    for (const auto& [name, frames] : proto->mDescription->mAnimations)
    {
        for (const auto& frame : frames)
        {
            // The size is the farthest right and bottom edge over all animations, measured from
            // the picture's origin: a frame at x 10 with width 50 counts as 60.
            mSizeX = std::max(mSizeX, frame->mRect.x + frame->mRect.width);
            mSizeY = std::max(mSizeY, frame->mRect.y + frame->mRect.height);
        }
    }
}

void OstrelUnit::loadShadow()
{
    // Ground units, and air units whose id is not listed below, keep mShadow empty.
    const ObjectProto* proto = getProto();
    if (proto == nullptr || !proto->mAir)
        return;
    const wchar_t* name = nullptr;
    switch (proto->mId)
    {
    case 3:
    case 30:
    case 31:
    case 38:
        name = L"ostrel/data/ui_parts/shadows/wywern_shadow";
        break;
    case 10:
    case 32:
    case 33:
        name = L"ostrel/data/ui_parts/shadows/dragon_shadow";
        break;
    default:
        return;
    }
    mShadow.reset(loadGameImage(name, nullptr));
}

OstrelUnit::~OstrelUnit() = default;

const OstrelUnit::ProtoLookup& OstrelUnit::lookUpProtos() const
{
    const uint64_t generation = mWorld.getProtoGeneration();
    const int unitId = mEntry != nullptr ? mEntry->mUnitId : 0;
    // The cached pair is reused while generation, entry, unit id and tier are all unchanged. A
    // change in one of them forces a new lookup, so prototype pointers from an older generation
    // are not handed out. Generation 0 turns the cache off.
    if (generation != 0 && generation == mLookup.mGeneration && mEntry == mLookup.mEntry &&
        unitId == mLookup.mUnitId && mTier == mLookup.mTier)
        return mLookup;
    mLookup.mGeneration = generation;
    mLookup.mEntry = mEntry;
    mLookup.mUnitId = unitId;
    mLookup.mTier = mTier;
    const ObjectProto* base = mEntry != nullptr ? mWorld.findUnitProto(unitId) : nullptr;
    mLookup.mBase = base;
    mLookup.mProto = base;
    if (base != nullptr && mTier != 0 && !base->mTiers.empty())
    {
        // The last tier is the fallback when no level matches: with levels 1 and 2, an mTier of 5
        // gets the prototype of level 2.
        mLookup.mProto = base->mTiers.back().get();
        for (const auto& tier : base->mTiers)
            if (tier->mLevelId == mTier)
            {
                mLookup.mProto = tier.get();
                break;
            }
    }
    return mLookup;
}

const ObjectProto* OstrelUnit::getBaseProto() const
{
    return lookUpProtos().mBase;
}

const ObjectProto* OstrelUnit::getProto() const
{
    return lookUpProtos().mProto;
}

float OstrelUnit::getBaseSpeed() const
{
    const ObjectProto* base = getBaseProto();
    return base != nullptr ? base->mSpeed : 0.0f;
}

float OstrelUnit::getMaxHealth() const
{
    const ObjectProto* proto = getProto();
    // A bonus of 0.25 turns 80 health into 100. Without a prototype the result is 0, so a unit
    // built that way goes to die on its first update.
    return proto != nullptr ? (1.0f + mWorld.getDifficultyBonus()) * proto->mHealth : 0.0f;
}

float OstrelUnit::getFps() const
{
    const ObjectProto* proto = getProto();
    if (proto != nullptr && std::isfinite(proto->mFps) && proto->mFps > 0.0f)
        return proto->mFps;
    // Logged once per prototype: a unit of it would otherwise never finish
    // its death, and the level would never end.
    static std::set<int> logged;
    const int id = proto != nullptr ? proto->mId : -1;
    if (logged.insert(id).second)
        PV_LOG(L"Unit %d has no positive fps; it plays at 10\n") % id;
    return kFallbackFps;
}

int OstrelUnit::frameCount(const char* animation) const
{
    const ObjectProto* proto = getProto();
    if (proto == nullptr || proto->mDescription == nullptr)
        return 0;
    const SpriteDescription::FrameList* frames = proto->mDescription->getAnimation(animation);
    return frames != nullptr ? int(frames->size()) : 0;
}

void OstrelUnit::damage(float amount)
{
    if (isDeadState(mState))
        return;
    mHealthBarTimer = 2.5f;
    // Health may drop below zero here without the unit dying at once. Leaving that to update means
    // explode can damage many units without one death calling another in a chain.
    mHealth -= amount;
    // A hit ends invisibility; an amount of zero or less leaves it running.
    if (amount > 0.0f)
    {
        mInvisibilityTimer = 0.0f;
        mAlphaTarget = 1.0f;
    }
    mWorld.playSound(L"enemy" + std::to_wstring(mEntry->mUnitId) + L"hit");
}

void OstrelUnit::update(float dt)
{
    mInvisibilityTimer -= dt;
    mAlphaTarget = mInvisibilityTimer > 0.0f ? 0.4f : 1.0f;
    math::Approach(mAlpha, dt, mAlphaTarget);

    mSpeedFactorTimer -= dt;
    // When the timer runs out just the target goes back to 1; mSpeedFactor itself is moved there
    // by Approach.
    if (mSpeedFactorTimer <= 0.0f)
    {
        mSpeedFactorTimer = 0.0f;
        mSpeedFactorTarget = 1.0f;
    }
    math::Approach(mSpeedFactor, dt, mSpeedFactorTarget);

    mHealthBarTimer = std::max(0.0f, mHealthBarTimer - dt);

    if (mFadeSpeed != 0.0f)
    {
        // The fade stops itself at either limit by zeroing its speed. At the -1.5 set on death, a
        // full fade from 1 to 0 takes two thirds of a second.
        mFade += dt * mFadeSpeed;
        if (mFade > 1.0f)
            mFade = 1.0f, mFadeSpeed = 0.0f;
        else if (mFade < 0.0f)
            mFade = 0.0f, mFadeSpeed = 0.0f;
    }

    if (mHealth <= 0.0f && !isDeadState(mState))
    {
        die();
        // Leaving here lets the death animation start from time 0 on the next update instead of
        // losing this dt.
        return;
    }

    const ObjectProto* proto = getProto();
    const float speed = proto != nullptr ? proto->mSpeed : 0.0f;
    // A unit held to a standstill, such as speed 40 with a reduction of 40, freezes on its frame.
    // Dead states are exempt, because a held unit could not finish its death otherwise.
    if (speed - mSpeedReduction > 0.0f || isDeadState(mState))
        mAnimationTime += dt;

    const float fps = getFps();
    if (mState == kDying)
    {
        if (proto != nullptr && proto->mAir)
        {
            mSpin += 50.0f * dt;
            mFall += 80.0f * dt;
        }
        const int n = frameCount("death");
        // With no death frames there is nothing to play or fade, so the unit leaves play in this
        // same update.
        if (n == 0)
        {
            mInPlay = 0;
            raiseDead();
        }
        else if (mAnimationTime >= float(n) / fps)
        {
            mState = kDead;
            // Pins the time to the start of the last frame for the fade: 8 frames at 10 fps end at
            // 0.8 seconds and hold at 0.7.
            mAnimationTime = float(n - 1) / fps;
            mFadeSpeed = -1.5f;
        }
        return;
    }
    if (mState == kDead)
    {
        // The test of mInPlay makes this run once; without it a unit that stays in the list would
        // call raiseDead on each update.
        if (mFade <= 0.0f && mInPlay != 0)
        {
            mInPlay = 0;
            raiseDead();
            mAnimationTime = 0.0f;
        }
        return;
    }
    if (mState == kSpecial)
    {
        // Without frames the special animation is over at once: healers,
        // summoners and raisers would otherwise stand for good.
        const int n = frameCount("special");
        if (n == 0 || mAnimationTime >= float(n) / fps)
        {
            mState = kWalking;
            mAnimationTime = 0.0f;
        }
    }
    else
    {
        const int n = frameCount("walk");
        if (n > 0 && mAnimationTime >= float(n) / fps)
            mAnimationTime = 0.0f;
        // A unit caught by a beam flickers between death frames; once let go
        // it walks from the first frame again.
        bool flickers = false;
        animationOfState(flickers);
        if (flickers)
            mAnimationTime = 0.0f;
    }
    // Modifiers that have switched themselves off are dropped before the unit moves. Dying and
    // dead units have returned earlier and keep theirs.
    std::erase_if(mModifiers, [](const auto& modifier) { return !modifier->mActive; });
    // The state is tested afresh, so a unit whose special animation has just ended walks in this
    // same update.
    if (mState == kWalking || mState == kBeamed)
        walk(dt);
}

void OstrelUnit::updateUpperLayer()
{
    mWorld.updateUpperLayer(*this);
}

void OstrelUnit::walk(float dt)
{
    mLinkTime += dt;
    // A route of fewer than two points has nothing left to walk.
    if (mPathIndex < 0 || size_t(mPathIndex) + 1 >= mPath.size())
    {
        reachGoal();
        return;
    }
    const ObjectProto* base = getBaseProto();
    if (base != nullptr && base->mStraight)
        walkStraight(*base, dt);
    else
        walkLane(dt);
}

void OstrelUnit::reachGoal()
{
    // The world is told while the unit still counts as in play; mInPlay is cleared after the call.
    mWorld.onUnitReachedGoal(*this);
    mInPlay = 0;
}

void OstrelUnit::walkStraight(const ObjectProto& proto, float dt)
{
    // Straight walkers head for the goal at their own speed: stuns, holds
    // and haste do not move them.
    math::Point3 goal;
    const bool hasGoal = mWorld.findGoalPoint(goal);
    if (hasGoal && distanceBetween(mDrawPosition, goal) < 50.0f)
        mWorld.onUnitReachedGoal(*this);
    math::Point3 next;
    if (!mWorld.findPointPosition(mPath[size_t(mPathIndex) + 1], next))
        return;
    mFacingLeft = (hasGoal ? goal.x : next.x) < mPosition.x;
    const float length = distanceBetween(mPosition, next);
    if (length > 0.0f)
    {
        // The step is a fraction of the remaining distance: speed 60 for 0.5 seconds with 60 left
        // gives 0.5, a move of 30. The length test above guards the division.
        const float step = proto.mSpeed * dt / length;
        mPosition.x += (next.x - mPosition.x) * step;
        mPosition.y += (next.y - mPosition.y) * step;
    }
    mDrawPosition = mPosition;
}

// Moves along the sampled lane between two route points, or along the straight line between them
// when the world has no lane. Both ways produce a progress from 0 to 1 and a point, and the rest
// of the method treats them alike.
void OstrelUnit::walkLane(float dt)
{
    const int from = mPath[size_t(mPathIndex)];
    const int to = mPath[size_t(mPathIndex) + 1];
    const std::vector<PathSample*> lane =
        mWorld.findLanePath(from, to, laneOffsetForY(mEntry != nullptr ? mEntry->mY : 0.0f));
    const ObjectProto* proto = getProto();
    const float speed = proto != nullptr ? proto->mSpeed : 0.0f;
    // A hold takes the base speed, which may exceed a tier's own: the unit
    // then stands, it is not sent backwards.
    const float distance = std::max(0.0f, (speed - mSpeedReduction) * dt * mSpeedFactor);

    math::Point3 next = mPosition;
    float progress = 0.0f;
    if (lane.empty())
        progress = walkStraightLink(from, to, distance, next);
    else
    {
        progress = advancePathProgress(lane, mLinkProgress, distance);
        samplePathAt(lane, progress, next);
    }
    // Written as a negation so that a NaN progress also ends the link. The position is not updated
    // in this case and the distance left over is dropped; walking resumes on the next update.
    if (!(progress >= 0.0f && progress < 1.0f))
    {
        enterNextLink();
        return;
    }
    mLinkProgress = progress;
    if (lane.empty())
        mFacingLeft = next.x - mPosition.x < 0.0f;
    else
    {
        // On a lane the facing comes from the sample's normal, not from the movement: with 11
        // samples, progress 0.5 reads sample 5. The clamp keeps the index inside the lane.
        const size_t sample = size_t(float(lane.size() - 1) * progress);
        mFacingLeft = lane[std::min(sample, lane.size() - 1)]->mNormalX <= -0.05f;
    }
    mPreviousPosition = mPosition;
    const float length = distanceBetween(mPreviousPosition, next);
    // A unit that did not move keeps its last direction, which also avoids dividing by zero.
    if (length > 0.0f)
        mDirection = {(next.x - mPreviousPosition.x) / length,
                      (next.y - mPreviousPosition.y) / length, 0.0f};
    mPosition = next;
    mDrawPosition = next;
}

float OstrelUnit::walkStraightLink(int from, int to, float distance, math::Point3& next) const
{
    math::Point3 a;
    math::Point3 b;
    // Returning 1 tells walkLane that the link is done, so a missing point or a link without
    // length is passed over instead of blocking the unit.
    if (!mWorld.findPointPosition(from, a) || !mWorld.findPointPosition(to, b))
        return 1.0f;
    const float length = distanceBetween(a, b);
    if (!(length > 0.0f))
        return 1.0f;
    // Distance becomes a share of the link: 10 along a link of 200 adds 0.05.
    const float progress = mLinkProgress + distance / length;
    next = {a.x + (b.x - a.x) * progress, a.y + (b.y - a.y) * progress, 0.0f};
    return progress;
}

void OstrelUnit::enterNextLink()
{
    mLinkProgress = 0.0f;
    mLinkTime = 0.0f;
    ++mPathIndex;
    // The last point has no link after it. On a route of three points, indexes 0 and 1 are walked
    // and reaching 2 means the goal.
    if (size_t(mPathIndex) + 1 >= mPath.size())
    {
        reachGoal();
        return;
    }
    updateUpperLayer();
    mLinkLength = mWorld.getLinkLength(mPath[size_t(mPathIndex)], mPath[size_t(mPathIndex) + 1]);
}

// update calls this once, on the first update that finds no health left. Setting kDying is what
// stops a second call and a second reward.
void OstrelUnit::die()
{
    const ObjectProto* proto = getProto();
    if (proto != nullptr && proto->mCarrier)
        mWorld.spawnCarriedUnits(*this, 3);
    mState = kDying;
    mWorld.playSound(L"enemy" + std::to_wstring(proto != nullptr ? proto->mId : 0) + L"die");

    const float cost = proto != nullptr ? proto->mCost : 0.0f;
    const float m = getKillBonusFactor();
    const float e = mWorld.getKillRewardFactor();
    // The three parts round differently: the cost as it is, the tower bonus to the nearest whole,
    // the world's share upwards. A cost of 10 with m 0.25 and e 0.125 gives 10 + 3 + 2 = 15.
    const int gold = int(cost + float(int(m * cost + 0.5f)) + std::ceil(e * cost));
    mWorld.addKillReward(gold, {mDrawPosition.x, mDrawPosition.y - 50.0f, 0.0f});
    mWorld.addPopup(mDrawPosition.x, mDrawPosition.y, 4, L"+ " + std::to_wstring(gold));
    mAnimationTime = 0.0f;
    if (proto != nullptr && proto->mExplodeStr > 0.0f)
        explode(*proto);
}

void OstrelUnit::explode(const ObjectProto& proto)
{
    mWorld.startWorldEffect(L"mg_00", mPosition.x, mPosition.y);
    for (OstrelUnit* other : mWorld.getUnits())
    {
        // Units already dying or out of play are passed over. Those killed by the blast die, and
        // may explode, in their own update.
        if (other == this || other->mInPlay == 0 || other->mState == kDying)
            continue;
        if (distanceBetween(other->mPosition, mPosition) <= proto.mExplodeRadius)
            other->damage(proto.mExplodeStr);
    }
}

bool OstrelUnit::canAddModifier(const OstrelModifier& modifier) const
{
    // A source may have one modifier on the unit at a time, with innate ones not counted.
    // addModifier does not check this itself, so callers must ask here first.
    return std::none_of(mModifiers.begin(), mModifiers.end(),
                        [&](const auto& held)
                        { return held->mSource == modifier.mSource && !held->mInnate; });
}

void OstrelUnit::addModifier(std::unique_ptr<OstrelModifier> modifier)
{
    mModifiers.push_back(std::move(modifier));
}

void OstrelUnit::removeModifiersFrom(const CombatTower* source)
{
    // Innate modifiers of this source go too, unlike in canAddModifier, which ignores them.
    std::erase_if(mModifiers, [source](const auto& held) { return held->mSource == source; });
}

float OstrelUnit::getKillBonusFactor() const
{
    float factor = 0.0f;
    for (CombatTower* tower : mWorld.getTowers())
    {
        const ObjectProto* proto = tower->getTierProto();
        if (proto == nullptr || proto->mGoldIncome <= 0)
            continue;
        if (distanceBetween({tower->getX(), tower->getY(), 0.0f}, mDrawPosition) <=
            tower->getRange())
            factor += proto->mHealth / 100.0f;
    }
    return factor;
}

bool OstrelUnit::isRaiserFor(const OstrelUnit& dead) const
{
    // Only a raiser in play and alive raises: a dead one would die again
    // and pay its reward twice.
    if (this == &dead || mInPlay == 0 || mHealth <= 0.0f)
        return false;
    if (mState != kWalking && mState != kSpecial && mState != kBeamed)
        return false;
    const ObjectProto* proto = getProto();
    if (proto == nullptr || !proto->mRaiseDead)
        return false;
    if (mSpeedReduction == -proto->mSpeed)
        return false;
    // The reach is half of mR and excludes the edge: an mR of 200 means a distance below 100.
    return distanceBetween(mPosition, dead.mPosition) < proto->mR / 2.0f;
}

void OstrelUnit::raiseDead()
{
    auto* entry = dynamic_cast<WaveEntry*>(mEntry);
    // Id 39 is the unit created below, so a raised unit is not raised again. The null test also
    // covers entries that are not a WaveEntry.
    if (entry == nullptr || entry->mUnitId == 39 || entry->mOwner == nullptr)
        return;
    const std::vector<OstrelUnit*> units = mWorld.getUnits();
    // The first suitable raiser in the world's list is taken, not the nearest.
    auto raiser = std::find_if(units.begin(), units.end(),
                               [this](const OstrelUnit* unit) { return unit->isRaiserFor(*this); });
    if (raiser == units.end())
        return;
    const int pointId = mPathIndex >= 0 && size_t(mPathIndex) < mPath.size()
                            ? mPath[size_t(mPathIndex)]
                            : mSpawnPoint;
    WaveEntry* raised = entry->mOwner->addRuntimeEntry();
    // The entry is filled in before spawnUnit because a unit's constructor reads its tier and id.
    // Tier 1 stands for the base prototype.
    raised->mUnitId = 39;
    raised->mTier = 1;
    raised->mX = -1.0f;
    raised->mY = entry->mY;
    raised->mSpawned = 1;
    OstrelUnit* unit = mWorld.spawnUnit(*raised, pointId);
    if (unit == nullptr)
        return;
    // Copying the route puts the new unit where the dead one lay, with the same progress along its
    // link, so it walks on from there.
    unit->setRoute(getRoute());
    unit->mState = kSpecial;
    unit->mAnimationTime = 0.0f;
    // A raiser already in its special animation is not restarted, so several deaths in a row
    // cannot keep it standing.
    if ((*raiser)->mState != kSpecial)
    {
        (*raiser)->mState = kSpecial;
        (*raiser)->mAnimationTime = 0.0f;
    }
}

math::Rect<float> OstrelUnit::getHitRect() const
{
    const ObjectProto* proto = getProto();
    if (mCurrentFrame == nullptr || proto == nullptr || proto->mDescription == nullptr)
        return {};
    const SpriteDescription::FrameList* roots = proto->mDescription->getAnimation("");
    const math::Rect<float> frame = mCurrentFrame->mRect;
    const math::Rect<float> root =
        roots != nullptr && !roots->empty() ? roots->front()->mRect : frame;
    // The unit pictures stand on the bottom centre of their root frame, which
    // is placed on the draw position (the feet on the lane); the frame keeps
    // its place within the root and mirrors about the draw position.
    const float s = mFacingLeft ? -1.0f : 1.0f;
    // With a root of 100 by 120 at the origin and a frame at (20, 30) sized 40 by 60, the centre
    // lies 10 left of the draw position, or 10 right when facing left, and 60 above it. mFall
    // moves the box down with a falling unit.
    const float cx =
        mDrawPosition.x + s * (frame.x - root.x + frame.width / 2.0f - root.width / 2.0f);
    const float cy = mDrawPosition.y + mFall - root.height + frame.y - root.y + frame.height / 2.0f;
    return {cx - frame.width / 2.0f, cy - frame.height / 2.0f, frame.width, frame.height};
}

bool OstrelUnit::hitTest(float x, float y) const
{
    if (mCurrentFrame == nullptr)
        return false;
    const math::Rect<float> box = getHitRect();
    const float cx = box.x + box.width / 2.0f;
    const float cy = box.y + box.height / 2.0f;
    // Points exactly on the edge count as hits.
    return std::fabs(x - cx) <= box.width / 2.0f && std::fabs(y - cy) <= box.height / 2.0f;
}

UnitRoute OstrelUnit::getRoute() const
{
    return {mPath, mPathIndex, mLinkProgress, mSpawnPoint, mLinkLength, mLinkTime, mPosition};
}

void OstrelUnit::setRoute(const UnitRoute& route)
{
    mPath = route.mPath;
    mPathIndex = route.mPathIndex;
    mLinkProgress = route.mLinkProgress;
    mSpawnPoint = route.mSpawnPoint;
    mLinkLength = route.mLinkLength;
    mLinkTime = route.mLinkTime;
    mPosition = route.mPosition;
    // Both positions are set together, so the unit is drawn at the new place before its first
    // step.
    mDrawPosition = route.mPosition;
}
