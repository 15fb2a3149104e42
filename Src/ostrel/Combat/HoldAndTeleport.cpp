#include "Src/ostrel/Combat/HoldAndTeleport.h"

#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Ports/CombatTower.h"
#include "Src/ostrel/Ports/UnitWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

HoldAndTeleport::HoldAndTeleport(CombatTower* source) : OstrelModifier("", 0.0f, 3.0f, source)
{
    mKind = kHolding;
}

HoldAndTeleport::~HoldAndTeleport()
{
    if (mWorld == nullptr)
        return;
    if (mStartPortal != 0)
        mWorld->finishWorldEffect(mStartPortal);
    if (mUnitPortal != 0)
        mWorld->finishWorldEffect(mUnitPortal);
}

void HoldAndTeleport::update(OstrelUnit* target, float dt)
{
    OstrelModifier::update(target, dt);
    if (!mActive && mKind == kHolding)
    {
        // The hold is over: the teleport is due at the next tick.
        mActive = true;
        mKind = kTeleportDue;
    }
}

void HoldAndTeleport::tick(OstrelUnit* target, float)
{
    if (target == nullptr)
        return;
    mWorld = &target->getWorld();
    openPortals(*target);
    if (mKind == kHolding)
        target->mSpeedReduction = target->getBaseSpeed();
    else if (mKind == kTeleportDue)
        teleport(*target);
}

void HoldAndTeleport::openPortals(OstrelUnit& unit)
{
    const float remaining = mDuration - mElapsed;
    math::Point3 start;
    if (remaining < 1.0f && mStartPortal == 0 && !unit.mPath.empty() &&
        mWorld->findPointPosition(unit.mPath.front(), start))
        mStartPortal = mWorld->startLoopingWorldEffect(L"portal_1", start.x, start.y);
    if (remaining < 2.0f && mUnitPortal == 0)
        mUnitPortal = mWorld->startLoopingWorldEffect(L"portal_1", unit.mDrawPosition.x,
                                                      unit.mDrawPosition.y - 15.0f);
}

void HoldAndTeleport::teleport(OstrelUnit& unit)
{
    mKind = kDone;
    mElapsed = 0.0f;
    mDuration = 0.5f;
    // A unit killed during the hold stays dead: setting it walking would
    // let it die again and pay its reward twice.
    if (unit.mState == UnitView::kDying || unit.mState == UnitView::kDead || unit.mHealth <= 0.0f)
        return;
    unit.mLinkProgress = 0.0f;
    unit.mLinkTime = 0.0f;
    unit.mPathIndex = 0;
    mWorld->playSound(L"teleportEnemy");
    if (mSource != nullptr)
    {
        mSource->setState(0);
        mSource->clearTarget();
    }
    if (!unit.mPath.empty())
        unit.mSpawnPoint = unit.mPath.front();
    mWorld->startWorldEffect(L"blow_bub", unit.mDrawPosition.x, unit.mDrawPosition.y);
    // The handle stays, so that no second portal opens at the unit.
    if (mUnitPortal != 0)
        mWorld->finishWorldEffect(mUnitPortal);
    const ObjectProto* proto = unit.getProto();
    if (proto == nullptr || !proto->mStraight)
    {
        if (unit.mPath.size() >= 2)
            unit.mLinkLength = mWorld->getLinkLength(unit.mPath[0], unit.mPath[1]);
    }
    // A straight walker is not moved back, but it leaves the beam's state
    // too instead of flickering for good.
    unit.mState = UnitView::kWalking;
}

void HoldAndTeleport::forgetSource(CombatTower* tower)
{
    if (mSource == tower)
        mSource = nullptr;
}
