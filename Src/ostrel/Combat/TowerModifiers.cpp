/*
 * Lets towers act on units and on other towers, one tick at a time. The passives that work over an
 * area measure from their own tower, with a reach computed anew at each tick from its current tier
 * prototype. Both boosts add to the receiving tower's boost record instead of overwriting it, so
 * the contributions of several sources sum up. The boost spell has no tower of its own: it walks
 * every tower of the world and keeps the handles of its looping hammers until its destructor ends
 * them.
 */
#include "Src/ostrel/Combat/TowerModifiers.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Ports/CombatTower.h"
#include "Src/ostrel/Ports/UnitWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>

TowerPassive::TowerPassive(UnitWorld& world, CombatTower& tower, float period)
    : OstrelModifier("", 0.0f, -1.0f, &tower), mWorld(world), mTower(tower)
{
    mPeriod = period;
}

float TowerPassive::boostedReach() const
{
    const ObjectProto* proto = mTower.getTierProto();
    if (proto == nullptr)
        return 0.0f;
    // A spot boost is a multiplier: absent (0) is the neutral 1.
    float mult = mTower.getSpotAttribute("radius_mult");
    if (mult == 0.0f)
        mult = 1.0f;
    // An r of 200 on a spot with a multiplier of 1.5 reaches 150.
    return proto->mR * 0.5f * mult;
}

GoldIncomerModifier::GoldIncomerModifier(UnitWorld& world, CombatTower& tower, float cooldown,
                                         int income)
    : TowerPassive(world, tower, cooldown), mIncome(income)
{
}

void GoldIncomerModifier::tick(OstrelUnit*, float)
{
    mTower.payGoldIncome();
}

ShowInvisible::ShowInvisible(UnitWorld& world, CombatTower& tower)
    : TowerPassive(world, tower, -1.0f)
{
}

void ShowInvisible::tick(OstrelUnit*, float)
{
    const float reach = boostedReach();
    const math::Point3 at{mTower.getX(), mTower.getY(), 0.0f};
    for (OstrelUnit* unit : mWorld.getUnits())
    {
        // The comparison is strict, so the reach of 0 of a tower without a tier prototype reveals
        // no unit. The hiding modifiers write the same two fields, so whichever ticks last
        // decides.
        if (distanceBetween(unit->mPosition, at) < reach)
        {
            unit->mInvisibilityTimer = 0.0f;
            unit->mAlphaTarget = 1.0f;
        }
    }
}

MagicTowerBoost::MagicTowerBoost(UnitWorld& world, CombatTower& tower)
    : TowerPassive(world, tower, -1.0f)
{
}

void MagicTowerBoost::tick(OstrelUnit*, float)
{
    const ObjectProto* booster = mTower.getTierProto();
    if (booster == nullptr)
        return;
    // A speed of 25 becomes a share of 0.25: a neighbour of strength 40 gains 10.
    const float share = booster->mSpeed / 100.0f;
    const float reach = boostedReach();
    const math::Point3 at{mTower.getX(), mTower.getY(), 0.0f};
    for (CombatTower* other : mWorld.getTowers())
    {
        const ObjectProto* proto = other->getTierProto();
        // Boosters do not strengthen each other. As the gain is taken from the prototype and not
        // from the boosted stats, the order in which several boosters tick does not change the
        // sum.
        if (other == &mTower || proto == nullptr || proto->mBoostTower)
            continue;
        if (distanceBetween({other->getX(), other->getY(), 0.0f}, at) > reach)
            continue;
        ObjectProto& boost = other->getBoostRecord();
        boost.mStrength += proto->mStrength * share;
        boost.mR += proto->mR * share;
        other->setBoosted(true);
    }
}

TowersBoost::TowersBoost(UnitWorld& world, float value, float duration)
    : OstrelModifier("", value, duration, nullptr), mWorld(world)
{
}

TowersBoost::~TowersBoost()
{
    for (const auto& [tower, effect] : mHammers)
    {
        if (effect != 0)
            mWorld.finishWorldEffect(effect);
    }
    // The flag is cleared on the towers the world holds now; the tower pointers kept with the
    // hammers are not dereferenced, as a tower may be gone by this time.
    for (CombatTower* tower : mWorld.getTowers())
        tower->setSpellBoosted(false);
}

float TowersBoost::hammerSpeed() const
{
    const ObjectProto* hammer = mWorld.findUnitProto(3004);
    const float upgraded = mWorld.getUpgradedSpeed(3004);
    // The negated comparison also catches NaN, and it keeps zero out of the division. A prototype
    // speed of 3 against an upgraded speed of 1.5 plays at 2.
    if (hammer == nullptr || !(upgraded > 0.0f))
    {
        PV_LOG(L"The hammer prototype 3004 is missing or has no speed; it plays at 1\n");
        return 1.0f;
    }
    return hammer->mSpeed / upgraded;
}

void TowersBoost::tick(OstrelUnit*, float)
{
    for (CombatTower* tower : mWorld.getTowers())
    {
        const ObjectProto* proto = tower->getTierProto();
        if (proto == nullptr)
            continue;
        ObjectProto& boost = tower->getBoostRecord();
        boost.mStrength += proto->mStrength * mValue;
        boost.mR += proto->mR * mValue;
        // A tower gets its hammer at the first tick that meets it, also when it is built while the
        // boost runs. The pair is stored even with a handle of 0, so a failed start is not tried
        // again.
        const bool met = std::any_of(mHammers.begin(), mHammers.end(),
                                     [tower](const auto& hammer) { return hammer.first == tower; });
        if (!met)
        {
            const int effect =
                mWorld.startLoopingWorldEffect(L"hammer", tower->getX(), tower->getY() - 50.0f);
            if (effect != 0)
                mWorld.setWorldEffectSpeed(effect, hammerSpeed());
            mHammers.emplace_back(tower, effect);
        }
        tower->setSpellBoosted(true);
    }
}
