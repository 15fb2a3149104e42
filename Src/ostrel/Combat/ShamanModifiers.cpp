/*
 * Lets a shaman open a portal that brings more units into its wave. The shaman's tick checks that
 * it can act and gives the world a ShamanPortal, which copies wave, entry y and route, and so does
 * not need the shaman afterwards. Each portal tick adds an entry and spawns its unit on that
 * route.
 */
#include "Src/ostrel/Combat/ShamanModifiers.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Ports/UnitWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

void ShamanModifier::tick(OstrelUnit* target, float)
{
    // A dying or dead shaman opens nothing: it would stand up again.
    if (target == nullptr || target->mSpeedReduction != 0.0f || target->mHealth <= 0.0f ||
        target->mState == UnitView::kDying || target->mState == UnitView::kDead)
        return;
    const ObjectProto* proto = target->getProto();
    UnitWorld& world = target->getWorld();
    const ObjectProto* portal = proto != nullptr ? world.findUnitProto(proto->mAmmoId) : nullptr;
    // The portal's speed becomes its period, so it must be above zero.
    if (portal == nullptr || !(portal->mSpeed > 0.0f))
    {
        PV_LOG(L"A summoner's portal %d is missing or has no speed; no portal opens\n") %
            (proto != nullptr ? proto->mAmmoId : -1);
        return;
    }
    target->mState = OstrelUnit::kSpecial;
    target->mAnimationTime = 0.0f;
    world.addMapModifier(std::make_unique<ShamanPortal>(*target, *portal, world));
}

ShamanPortal::ShamanPortal(OstrelUnit& shaman, const ObjectProto& portal, UnitWorld& world)
    : OstrelModifier("", 0.0f, portal.mCooldown, nullptr), mWorld(world), mWave(nullptr),
      mEntryY(shaman.mEntry != nullptr ? shaman.mEntry->mY : 0.0f), mRoute(shaman.getRoute())
{
    mPeriod = portal.mSpeed;
    // A missing entry, or one that is not a WaveEntry, leaves mWave null, and the portal then
    // spawns nothing.
    if (auto* entry = dynamic_cast<WaveEntry*>(shaman.mEntry))
        mWave = entry->mOwner;
    mEffect = world.startLoopingWorldEffect(base::ToWideString(portal.mOnFire), mRoute.mPosition.x,
                                            mRoute.mPosition.y);
}

ShamanPortal::~ShamanPortal()
{
    if (mEffect != 0)
        mWorld.finishWorldEffect(mEffect);
}

void ShamanPortal::tick(OstrelUnit*, float)
{
    // Checked before the entry is added, as an entry without a unit would keep the wave from
    // finishing.
    if (mWave == nullptr || mRoute.mPathIndex < 0 ||
        size_t(mRoute.mPathIndex) >= mRoute.mPath.size())
        return;
    WaveEntry* entry = mWave->addRuntimeEntry();
    entry->mState = 1;
    entry->mUnitId = 0;
    entry->mX = -1.0f;
    entry->mY = mEntryY;
    // Keeps spawnDueEntries from spawning this entry a second time.
    entry->mSpawned = 1;
    entry->mTier = 1;
    OstrelUnit* unit = mWorld.spawnUnit(*entry, mRoute.mPath[size_t(mRoute.mPathIndex)]);
    if (unit == nullptr)
        return;
    unit->mTier = 0;
    // Moves the new unit from the path point to where the shaman stood.
    unit->setRoute(mRoute);
}
