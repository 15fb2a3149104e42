/*
 * Resolves one shot against a unit: the strength is worked out first, then immunity may end the
 * hit, then modifiers are attached, neighbours are splashed and the damage lands last. Splash
 * calls the same hit on the neighbours with direct false, which weakens it by distance and keeps
 * it from spreading further.
 */
#include "Src/ostrel/Combat/OstrelUnit.h"

#include "Src/ostrel/Combat/HoldAndTeleport.h"
#include "Src/ostrel/Combat/OstrelBullet.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/UnitModifiers.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Src/ostrel/Ports/UnitWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>

namespace
{

bool isImmune(const ObjectProto& unit, const ObjectProto& tower)
{
    if ((unit.mIce || unit.mStone) && (tower.mDot || tower.mStun))
        return true;
    if (unit.mPoisonImmun && tower.mHold)
        return true;
    // Whether a tower deals fire is told by its ammunition id alone.
    const bool fire = tower.mAmmoId == 2001 || tower.mAmmoId == 2002 || tower.mAmmoId == 2003;
    return unit.mFireDmgOnly && !fire;
}

} // namespace

void OstrelUnit::hit(OstrelBullet& bullet, bool direct)
{
    OstrelTower* tower = bullet.mTower;
    const ObjectProto* proto = bullet.mTowerProto;
    const ObjectProto* ammo = bullet.getAmmo();
    if (mHealth <= 0.0f || tower == nullptr || proto == nullptr || ammo == nullptr)
        return;

    // Boost and base strength add up before the spot's factor applies: (5 + 10) * 2 = 30.
    float amount = (tower->getBoostRecord().mStrength + proto->mStrength) *
                   tower->getSpotBoost("damage_mult");
    if (!direct)
    {
        const float d = distanceBetween(mDrawPosition, bullet.mPosition);
        // The loss is linear: with radius 100, a distance of 25 keeps 75 percent, and 100 or more
        // keeps nothing.
        amount *= ammo->mR > 0.0f ? std::max(0.0f, (ammo->mR - d) / ammo->mR) : 0.0f;
    }

    const ObjectProto* base = getBaseProto();
    // Returning here also skips the splash, so a direct hit on an immune unit does not reach its
    // neighbours.
    if (base != nullptr && isImmune(*base, *proto))
    {
        mWorld.addPopup(mDrawPosition.x, mDrawPosition.y - 20.0f, 2, L"");
        return;
    }

    auto attach = [this](std::unique_ptr<OstrelModifier> modifier)
    {
        if (canAddModifier(*modifier))
            addModifier(std::move(modifier));
    };
    if (proto->mTeleportEnemy)
        attach(std::make_unique<HoldAndTeleport>(tower));
    if (proto->mDot)
        attach(std::make_unique<DotModifier>(0.5f, 2.0f, 0.9f, tower));
    if (proto->mStun)
        attach(std::make_unique<StunModifier>("speed", 0.5f, 3.0f, tower));
    if (proto->mHold)
        attach(std::make_unique<HoldModifier>("speed", 0.5f, 3.0f, tower));
    if (proto->mFireSplash)
        mWorld.addMapModifier(std::make_unique<FireSplashModifier>(
            mWorld, mPosition.x, mPosition.y, 64.0f, 1.0f, 10.0f, 1.0f, tower));
    if (proto->mSplash && direct)
    {
        mWorld.addMapModifier(
            std::make_unique<AreaDamageModifier>(mWorld, mPosition.x, mPosition.y, tower));
        for (OstrelUnit* other : mWorld.getUnits())
        {
            // This unit takes its own damage below and must not be hit twice. Dead neighbours drop
            // out at the health check in hit.
            if (other != this &&
                distanceBetween(other->mDrawPosition, mPosition) <= ammo->mR * 0.5f)
                other->hit(bullet, false);
        }
    }
    damage(amount);
}
