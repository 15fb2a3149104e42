/*
 * Brings units onto the map, takes lives when they get through, and tells which towers are held by
 * a nearby unit's ability. spawnUnit plans the route before it asks the combat port for a unit,
 * then gives the unit its modifiers and its first link. spawnCarriedUnits goes through the same
 * path and afterwards moves the passengers to the carrier's place on its route. The tower
 * questions share isNearUnitWith, which uses abilityReach to pass over distant units cheaply. That
 * reach is cached by ability and prototype generation, so it is worked out again once the
 * generation changes.
 */
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Base/Log.h"
#include "Core/Base/Random.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/TowerView.h"
#include "Src/ostrel/Ports/UnitView.h"
#include "Src/ostrel/Tables/DataSheets.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// The abilities that give a unit a modifier of its own at spawn, in the
// order they are given.
struct InnateAbility
{
    // A pointer to member, so that one loop in spawnUnit can test a different flag of the
    // prototype for each row.
    bool ObjectColumns::*mFlag;
    InnateModifier mKind;
};

constexpr InnateAbility kInnateAbilities[] = {
    {&ObjectColumns::mHasteBuff, InnateModifier::HasteArea},
    {&ObjectColumns::mInvisibleArea, InnateModifier::InvisibleArea},
    {&ObjectColumns::mInvisible, InnateModifier::Invisible},
    {&ObjectColumns::mRegen, InnateModifier::Regen},
    {&ObjectColumns::mHealer, InnateModifier::Healer},
    {&ObjectColumns::mSummon, InnateModifier::Shaman},
};

} // namespace

// Returns null in two cases that leave the entry differently: without a route it is marked as
// spawned and killed, while a refusal by addUnit leaves it as that call left it.
UnitView* OstrelMap::spawnUnit(WaveEntryView& entry, const OstrelPoint* spawn)
{
    // The route is planned first: a unit with nowhere to go is never made,
    // so nothing pays for it or waits for it.
    const ObjectProto* base = mServices.mTables->findProto(entry.mUnitId);
    const OstrelPoint* goal = mPoints->findGoalPoint();
    std::vector<int> route;
    if (base != nullptr && spawn != nullptr && goal != nullptr)
    {
        // A straight unit skips the path search and gets a route of just two points, the spawn and
        // the goal.
        route = base->mStraight ? std::vector<int>{spawn->mId, goal->mId} : findPath(spawn, goal);
    }
    // A route needs two points to have a link. A missing prototype, spawn or goal leaves it empty
    // and ends here too, so base and spawn are not null further down.
    if (route.size() < 2)
    {
        PV_LOG(L"Unit %d has no way from point %d to a goal; it is not spawned\n") %
            entry.mUnitId % (spawn != nullptr ? spawn->mId : -1);
        entry.mSpawned = 1;
        entry.mState = WaveEntryView::kKilled;
        return nullptr;
    }

    UnitView* unit = mServices.mCombat->addUnit(entry, *spawn);
    if (unit == nullptr)
    {
        return nullptr;
    }
    // The unit's own prototype may differ from the one found by the entry's id, so its flags and
    // cooldown come first and the base is the fallback.
    const ObjectProto* proto = unit->getProto() != nullptr ? unit->getProto() : base;
    for (const InnateAbility& ability : kInnateAbilities)
    {
        if (proto->*ability.mFlag)
        {
            // A summoner's period gets a random share of the cooldown on top, so summoners that
            // spawn together need not act together. With a cooldown of 4 and a draw of 0.5 the
            // period is 6; the other abilities take the plain 4.
            const float period = ability.mKind == InnateModifier::Shaman
                                     ? proto->mCooldown + math::Random(0) * proto->mCooldown
                                     : proto->mCooldown;
            mServices.mCombat->addInnateModifier(*unit, ability.mKind, period);
        }
    }

    unit->mPath = route;
    unit->mPathIndex = 0;
    // Straight units are placed at the spawn point and leave early, without a link length or an
    // upper layer being set here.
    if (base->mStraight)
    {
        unit->mPosition = {spawn->mX, spawn->mY, 0.0f};
        unit->mDrawPosition = unit->mPosition;
        return unit;
    }
    unit->mLinkLength = getLinkLength(route[0], route[1]);
    updateUpperLayer(*unit);
    return unit;
}

// The layer comes from the point at mPathIndex, where the current link begins. An index outside
// the path or an unknown point gives 0, so this has to be called again when the index moves on.
void OstrelMap::updateUpperLayer(UnitView& unit) const
{
    const OstrelPoint* point =
        unit.mPathIndex >= 0 && size_t(unit.mPathIndex) < unit.mPath.size()
            ? mPoints->findPoint(unit.mPath[size_t(unit.mPathIndex)])
            : nullptr;
    unit.mUpper = point != nullptr ? point->getAttribute("upper") : 0.0f;
}

void OstrelMap::spawnCarriedUnits(UnitView& carrier, int count)
{
    if (count <= 0)
    {
        return;
    }
    if (mServices.mTables->findProto(kCarriedUnitId) == nullptr)
    {
        PV_LOG(L"The sheets have no unit %d; a carrier leaves no passengers\n") % kCarriedUnitId;
        return;
    }
    const OstrelPoint* spawn =
        carrier.mPathIndex >= 0 && size_t(carrier.mPathIndex) < carrier.mPath.size()
            ? mPoints->findPoint(carrier.mPath[size_t(carrier.mPathIndex)])
            : nullptr;
    // The first passenger starts 0.1 behind the carrier and the next ones 0.1 apart: at progress
    // 0.5 three of them get 0.4, 0.5 and 0.6. Near the ends the start is held between 0 and 0.85,
    // so at progress 1.0 two get 0.85 and 0.95.
    const float start = std::min(std::max(carrier.mLinkProgress - 0.1f, 0.0f), 0.85f);
    for (int i = 0; i < count; ++i)
    {
        WaveEntryView* entry = mServices.mCombat->addRuntimeEntry(carrier);
        if (entry == nullptr)
        {
            continue;
        }
        entry->mUnitId = kCarriedUnitId;
        entry->mTier = carrier.mTier + 1;
        entry->mX = -1.0f;
        entry->mY = carrier.mEntry != nullptr ? carrier.mEntry->mY : 0.0f;
        // Set by hand, because spawnUnit marks an entry as spawned only when it finds no route.
        entry->mSpawned = 1;
        entry->mAddedAtRunTime = true;
        UnitView* child = spawnUnit(*entry, spawn);
        if (child == nullptr)
        {
            continue;
        }
        // spawnUnit has put the child at the start of a route of its own; from here on it follows
        // the carrier's route from the carrier's link and place instead.
        child->mPath = carrier.mPath;
        child->mPathIndex = carrier.mPathIndex;
        child->mLinkLength = carrier.mLinkLength;
        child->mLinkTime = carrier.mLinkTime;
        child->mPosition = carrier.mPosition;
        child->mDrawPosition = carrier.mDrawPosition;
        child->mLinkProgress = start + 0.1f * float(i);
    }
}

void OstrelMap::onUnitReachedGoal(UnitView& unit)
{
    if (unit.mReachedGoal)
    {
        return; // counted already
    }
    // The strength is looked up by the entry's unit id, not taken from the unit's own prototype.
    // Without an entry or prototype it is 0, so the leak is counted but costs no life.
    const ObjectProto* proto =
        unit.mEntry != nullptr ? mServices.mTables->findProto(unit.mEntry->mUnitId) : nullptr;
    unit.mInPlay = 0;
    unit.mReachedGoal = true;
    if (unit.mEntry != nullptr)
    {
        unit.mEntry->mState = WaveEntryView::kReachedGoal;
    }
    startWorldEffect("damage_h", unit.mDrawPosition);

    const float strength = proto != nullptr ? proto->mStrength : 0.0f;
    // The leaked total is cut to whole numbers while the lives lose the full value: a strength of
    // 1.5 adds 1 here and takes 1.5 below.
    mWallet->mLeakedStrength += int(strength);
    mWallet->mLeakedCount += 1;
    // Units that arrive after the lives have run out still count as leaked, but onDefeat is not
    // called again.
    if (mLives <= 0.0f)
    {
        return;
    }
    mLives -= strength;
    mServices.mHud->refreshLivesText();
    if (mLives <= 0.0f)
    {
        mLives = 0.0f;
        onDefeat();
    }
}

// Clears the selection and tells the combat port and the sprite effects, so it has to run while
// the unit still exists; mSelectedUnit would otherwise keep pointing at it.
void OstrelMap::forgetUnit(UnitView& unit)
{
    if (mSelectedUnit == &unit)
    {
        mSelectedUnit = nullptr;
    }
    mServices.mCombat->forgetUnit(unit);
    mSpriteEffects->forgetTarget(&unit);
}

namespace
{

// A live unit with the ability whose prototype holds the tower within half its
// "r" of the unit's drawn place.
bool holdsTower(const UnitView& unit, const TowerView& tower, bool ObjectColumns::*ability)
{
    const ObjectProto* proto = unit.getProto();
    // A held unit, all of whose speed is taken, blocks nothing.
    if (!unit.isLive() || proto == nullptr || !(proto->*ability) ||
        proto->mSpeed == unit.mSpeedReduction)
    {
        return false;
    }
    return distanceBetween(unit.mDrawPosition.x, unit.mDrawPosition.y, tower.mX, tower.mY) <=
           0.5f * proto->mR;
}

} // namespace

// A boosted tower is never held, whichever ability is asked about.
bool OstrelMap::isNearUnitWith(const TowerView& tower, bool ObjectColumns::*ability) const
{
    if (tower.mBoosted)
    {
        return false;
    }
    combatUnits();
    // The fight's own units of this map take their prototypes from the
    // tables: one farther than the largest reach of the ability there holds
    // no tower, whatever its prototype.
    // The squares are compared with a margin well above their rounding, so
    // that only units certainly beyond the reach are passed over.
    const float reach = abilityReach(ability);
    // A reach of -1 gives -1, which any square exceeds, so all of this map's own units are passed
    // over; an infinite reach passes over none. A reach of 100 gives 10010, so a unit at 100.04,
    // square about 10008, still gets the exact test.
    const float farSquare = reach < 0.0f ? -1.0f : reach * reach * 1.001f;
    const UnitWorld* world = this;
    for (const OstrelUnit* unit : mFightUnits)
    {
        const float dx = tower.mX - unit->mDrawPosition.x;
        const float dy = tower.mY - unit->mDrawPosition.y;
        if (dx * dx + dy * dy > farSquare && &unit->getWorld() == world)
        {
            continue;
        }
        if (holdsTower(*unit, tower, ability))
        {
            return true;
        }
    }
    // These views have no such shortcut, since their prototypes need not come from this map's
    // tables; they get the exact test directly.
    for (const UnitView* unit : mOtherUnitViews)
    {
        if (holdsTower(*unit, tower, ability))
        {
            return true;
        }
    }
    return false;
}

float OstrelMap::abilityReach(bool ObjectColumns::*ability) const
{
    const uint64_t generation = getProtoGeneration();
    if (generation == 0)
    {
        // Generation 0 gives no key to cache under, so the answer is an infinite reach, which
        // makes the caller test its units exactly.
        return std::numeric_limits<float>::infinity();
    }
    for (const AbilityReach& known : mAbilityReaches)
    {
        if (known.mAbility == ability && known.mGeneration == generation)
        {
            return known.mReach;
        }
    }
    // Half the largest "r" of a prototype or tier with the ability; below
    // every distance when none has it, above every one when an "r" is no
    // number.
    float reach = -1.0f;
    const DataSheets* sheets = mServices.mTables != nullptr ? mServices.mTables->getSheets() : nullptr;
    const auto take = [&reach, ability](const ObjectProto& proto)
    {
        if (!(proto.*ability))
        {
            return;
        }
        const float half = 0.5f * proto.mR;
        // std::max(reach, half) would keep the old reach when half is not a number, hence the
        // explicit check. Once infinite, the reach stays so through the remaining prototypes.
        reach = std::isnan(half) ? std::numeric_limits<float>::infinity() : std::max(reach, half);
    };
    if (sheets != nullptr)
    {
        for (const auto& proto : sheets->getProtos())
        {
            take(*proto);
            // Tiers are searched as well, because a tier can have the ability or a larger "r" than
            // its base prototype.
            for (const auto& tier : proto->mTiers)
            {
                take(*tier);
            }
        }
    }
    // Drops the result of an older generation first, so the cache holds at most one entry per
    // ability and the search above stays short.
    mAbilityReaches.erase(std::remove_if(mAbilityReaches.begin(), mAbilityReaches.end(),
                                         [ability](const AbilityReach& known)
                                         { return known.mAbility == ability; }),
                          mAbilityReaches.end());
    mAbilityReaches.push_back({ability, generation, reach});
    return reach;
}

// Blocking and debuffing differ only in the flag that is passed on, so a change in isNearUnitWith
// affects both.
bool OstrelMap::isTowerBlocked(const TowerView& tower) const
{
    return isNearUnitWith(tower, &ObjectColumns::mBlockTower);
}

bool OstrelMap::isTowerDebuffed(const TowerView& tower) const
{
    return isNearUnitWith(tower, &ObjectColumns::mDebuffTower);
}
