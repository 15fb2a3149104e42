/*
 * The constructor does the whole blast, damage and effect, before the modifier reaches any list.
 * The zero duration then ends it at its first update with a positive dt.
 */
#include "Src/ostrel/Combat/BlastModifier.h"

#include "Src/ostrel/Combat/OstrelBullet.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include "Core/Base/StringUtils.h"

BlastModifier::BlastModifier(OstrelBullet& bullet) : OstrelModifier("", 0.0f, 0.0f, nullptr)
{
    mX = bullet.mPosition.x;
    mY = bullet.mPosition.y;
    const ObjectProto* ammo = bullet.getAmmo();
    if (ammo == nullptr || bullet.mTowerProto == nullptr)
        return;
    mSize = ammo->mR;
    TowerWorld& world = bullet.getWorld();
    for (OstrelUnit* unit : world.getUnits())
    {
        // The edge counts: with an mR of 80 a unit 40 away is hurt, and by the same amount as one
        // at the centre.
        if (distanceBetween(unit->mDrawPosition, bullet.mPosition) <= ammo->mR / 2.0f)
            unit->damage(bullet.mTowerProto->mStrength);
    }
    if (!ammo->mOnHit.empty())
        world.startWorldEffect(base::ToWideString(ammo->mOnHit, base::StringEncoding::Utf8), mX,
                               mY);
}
