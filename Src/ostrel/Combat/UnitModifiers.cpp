/*
 * Damages, heals, slows, hastens and hides units, one tick at a time. Modifiers bound to a unit
 * receive it as the target; the innate ones that act on neighbours share one walk around that
 * unit, while area modifiers ignore the target and walk the world's units around their own centre.
 * Slowing, haste and hiding are assigned to fields of the unit, so repeated ticks renew them
 * without stacking, whereas damage and healing add up.
 */
#include "Src/ostrel/Combat/UnitModifiers.h"

#include "Src/ostrel/Map/MapMath.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Ports/UnitWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

bool isDying(const OstrelUnit& unit)
{
    return unit.mState == UnitView::kDying || unit.mState == UnitView::kDead;
}

// Every other unit whose position is closer than half the unit's "r" (a
// diameter).
template <typename Action>
void forEachNeighbour(OstrelUnit& unit, Action action)
{
    const ObjectProto* proto = unit.getProto();
    // Without a prototype there is no radius, and the action does not run at all.
    if (proto == nullptr)
        return;
    const float reach = proto->mR / 2.0f;
    for (OstrelUnit* other : unit.getWorld().getUnits())
    {
        if (other != &unit && distanceBetween(other->mPosition, unit.mPosition) < reach)
            action(*other);
    }
}

// Heals by a tenth of the maximum, capped at the maximum.
void healTenth(OstrelUnit& unit)
{
    const float maximum = unit.getMaxHealth();
    // Negative damage heals. With a maximum of 200 and 190 left, the 20 gained could reach 210,
    // which the next line cuts back to 200.
    unit.damage(-maximum / 10.0f);
    unit.mHealth = std::min(unit.mHealth, maximum);
}

} // namespace

DotModifier::DotModifier(float value, float duration, float period, CombatTower* source)
    : OstrelModifier("health", value, duration, source)
{
    mPeriod = period;
}

void DotModifier::tick(OstrelUnit* target, float)
{
    if (target == nullptr)
        return;
    target->damage(mValue);
    target->getWorld().addSpriteEffect(L"ostrel/mob_dot", target->mDrawPosition.x,
                                       target->mDrawPosition.y, nullptr);
}

InnateUnitModifier::InnateUnitModifier(float period) : OstrelModifier("", 0.0f, -1.0f, nullptr)
{
    mInnate = true;
    mPeriod = period;
}

void HealerModifier::tick(OstrelUnit* target, float)
{
    // Any speed reduction silences the healer, so a stun that only halves the speed stops it as
    // well as a hold.
    if (target == nullptr || target->mSpeedReduction != 0.0f || isDying(*target))
        return;
    bool healed = false;
    forEachNeighbour(*target,
                     [&healed](OstrelUnit& other)
                     {
                         // Unhurt neighbours are passed over, so they neither show the effect nor
                         // count as healed.
                         if (isDying(other) || other.mHealth >= other.getMaxHealth())
                             return;
                         healTenth(other);
                         other.getWorld().addSpriteEffect(L"ostrel/mob_heal", other.mDrawPosition.x,
                                                          other.mDrawPosition.y, &other);
                         healed = true;
                     });
    // The healer enters its special state, with the animation restarted, only when at least one
    // neighbour was healed.
    if (healed)
    {
        target->mState = OstrelUnit::kSpecial;
        target->mAnimationTime = 0.0f;
    }
}

void RegenModifier::tick(OstrelUnit* target, float)
{
    if (target == nullptr || target->mSpeedReduction != 0.0f || isDying(*target))
        return;
    if (target->mHealth < target->getMaxHealth())
        healTenth(*target);
}

void HasteAreaModifier::tick(OstrelUnit* target, float)
{
    // Unlike healing and regeneration, this ability keeps working while its unit is slowed or
    // held; only dying stops it.
    if (target == nullptr || isDying(*target))
        return;
    forEachNeighbour(*target,
                     [](OstrelUnit& other)
                     {
                         // The factor is set, not multiplied: two hasteners still give 2, and each
                         // tick puts the timer back to 5.
                         other.mSpeedFactorTarget = 2.0f;
                         other.mSpeedFactorTimer = 5.0f;
                     });
}

void InvisibleAreaModifier::tick(OstrelUnit* target, float)
{
    if (target == nullptr || isDying(*target))
        return;
    // The walk leaves out the unit itself, so the one that hides the others stays visible unless
    // something else hides it.
    forEachNeighbour(*target,
                     [](OstrelUnit& other)
                     {
                         other.mInvisibilityTimer = 2.0f;
                         other.mAlphaTarget = 0.4f;
                     });
}

InvisibleModifier::InvisibleModifier(float period) : InnateUnitModifier(period)
{
    // The accumulator starts far ahead so that the first tick need not wait out a period.
    mAccumulator = 100.0f;
}

void InvisibleModifier::tick(OstrelUnit* target, float)
{
    if (target == nullptr || isDying(*target))
        return;
    target->mInvisibilityTimer = 2.0f;
    target->mAlphaTarget = 0.4f;
}

void StunModifier::tick(OstrelUnit* target, float)
{
    // Assigned, not added: a base speed of 60 gives a reduction of 30. When a hold sits on the
    // same unit, the last one to tick decides.
    if (target != nullptr)
        target->mSpeedReduction = target->getBaseSpeed() * 0.5f;
}

void HoldModifier::tick(OstrelUnit* target, float)
{
    if (target != nullptr)
        target->mSpeedReduction = target->getBaseSpeed();
}

AreaModifier::AreaModifier(UnitWorld& world, float x, float y, float size, float value,
                           float duration, float period, CombatTower* source)
    : OstrelModifier("", value, duration, source), mWorld(world)
{
    mX = x;
    mY = y;
    mSize = size;
    mPeriod = period;
}

// Being a template defined here and not in the header, it can be instantiated only by the areas of
// this source file.
template <typename Action>
void AreaModifier::forEachUnitInside(Action action) const
{
    const math::Point3 centre{mX, mY, 0.0f};
    for (OstrelUnit* unit : mWorld.getUnits())
    {
        // Uses the drawn position and includes the edge, while the neighbour walk uses mPosition
        // and a strict bound. A size of 100 reaches up to and including 50.
        if (distanceBetween(unit->mDrawPosition, centre) <= mSize * 0.5f)
            action(*unit);
    }
}

void FireSplashModifier::tick(OstrelUnit*, float)
{
    forEachUnitInside([this](OstrelUnit& unit) { unit.damage(mValue); });
}

AreaDamageModifier::AreaDamageModifier(UnitWorld& world, float x, float y, CombatTower* source)
    : AreaModifier(world, x, y, 100.0f, 0.0f, 1.5f, -1.0f, source)
{
    mKind = 101;
}

void MapImpassableArea::tick(OstrelUnit*, float)
{
    forEachUnitInside([](OstrelUnit& unit) { unit.mSpeedReduction = unit.getBaseSpeed(); });
}

void DotModifierArea::tick(OstrelUnit*, float)
{
    forEachUnitInside(
        [this](OstrelUnit& unit)
        {
            // The poison gets the area's value and duration but its own period of 1. The unit is
            // asked before ownership is handed over; a refused poison is freed when the lambda
            // ends.
            auto dot = std::make_unique<DotModifier>(mValue, mDuration, 1.0f, nullptr);
            if (unit.canAddModifier(*dot))
                unit.addModifier(std::move(dot));
        });
}
