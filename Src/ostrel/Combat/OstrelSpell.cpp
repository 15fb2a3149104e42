/*
 * Casts a spell and lets it linger on the map. castSpell() hands a new spell to the world's bullet
 * list and calls cast(), which applies the upgraded prototype's effects once at mPosition. From
 * then on update() works from the prototype that findUnitProto() returns and strikes units within
 * its radius until its time is up. Both share mHitList, so a unit struck by the cast's splash is
 * not struck again by the lingering area.
 */
#include "Src/ostrel/Combat/OstrelSpell.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/TowerModifiers.h"
#include "Src/ostrel/Combat/UnitModifiers.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/OstrelAnimatedSprite.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Map/LaneGeometry.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>

namespace
{

// The units whose draw position lies within half the size of the point.
template <typename Action>
void forEachUnitWithin(TowerWorld& world, const math::Point3& at, float size, Action action)
{
    // The size is a diameter and the edge counts as inside: with a size of 100, a unit exactly 50
    // away is reached.
    for (OstrelUnit* unit : world.getUnits())
        if (distanceBetween(unit->mDrawPosition, at) <= size * 0.5f)
            action(*unit);
}

} // namespace

// A spell has no tower behind it and no unit it flies at, hence the two nulls.
OstrelSpell::OstrelSpell(TowerWorld& world, int protoId)
    : OstrelBullet(world, nullptr, nullptr), mProtoId(protoId)
{
}

void OstrelSpell::cast()
{
    TowerWorld& world = getWorld();
    // b below refers into this copy, so it has to live until the function returns.
    const std::unique_ptr<ObjectProto> upgraded = world.makeUpgradedProto(mProtoId);
    const ObjectProto* base = world.findUnitProto(mProtoId);
    if (upgraded == nullptr || base == nullptr)
    {
        PV_LOG(L"Spell prototype %d does not exist; nothing is cast\n") % mProtoId;
        mAlive = 0;
        return;
    }
    const ObjectProto& b = *upgraded;
    const float x = mPosition.x;
    const float y = mPosition.y;
    if (b.mFireSplash)
        world.addMapModifier(std::make_unique<FireSplashModifier>(world, x, y, b.mR, b.mStrength,
                                                                  b.mSpeed, 1.0f, nullptr));
    if (b.mSplash)
        forEachUnitWithin(world, mPosition, b.mR,
                          [this, &b](OstrelUnit& unit)
                          {
                              unit.damage(b.mStrength);
                              mHitList.push_back(&unit);
                          });
    if (b.mHold)
        world.addMapModifier(std::make_unique<MapImpassableArea>(world, x, y, b.mR, 0.0f, b.mSpeed,
                                                                 -1.0f, nullptr));
    if (b.mDot)
        world.addMapModifier(std::make_unique<DotModifierArea>(world, x, y, b.mR, b.mStrength,
                                                               b.mSpeed, -1.0f, nullptr));
    // The strength is a percentage here: 25 becomes a boost of 0.25.
    if (b.mBoostTower)
        world.addMapModifier(
            std::make_unique<TowersBoost>(world, b.mStrength / 100.0f, b.mSpeed));
    // With a base mSpeed of 4 and an upgraded one of 8 the effect plays at speed 0.5.
    if (!b.mOnAmmo.empty())
    {
        // A longer, upgraded spell plays its effect more slowly; a spell
        // without a duration plays it as it is.
        const float speed = b.mSpeed != 0.0f ? base->mSpeed / b.mSpeed : 1.0f;
        world.startPacedWorldEffect(base::ToWideString(b.mOnAmmo), x, y, speed);
    }
    if (b.mDescription != nullptr && b.mDescription->mAnimated && !b.mPsd.empty())
    {
        const std::wstring picture = L"ostrel/" + base::ToWideString(b.mPsd);
        // One picture starts at the cast point without delay; two more wait 0.5 and 0.75 at random
        // points around it.
        const std::pair<math::Point3, float> places[] = {
            {mPosition, 0.0f},
            {randomPointInRing(x, y, 50.0f, 25.0f), 0.5f},
            {randomPointInRing(x, y, 50.0f, 25.0f), 0.75f}};
        for (const auto& [at, delay] : places)
        {
            auto* sprite = new OstrelAnimatedSprite(picture);
            sprite->mPlayer->mFps = float(int(b.mFps));
            sprite->mX = at.x;
            sprite->mY = at.y;
            sprite->mStartDelay = delay;
            world.getSpriteEffects().add(sprite);
        }
    }
    world.getTutorial().onEvent(L"spell_casted");
}

void OstrelSpell::update(float dt)
{
    const ObjectProto* proto = getWorld().findUnitProto(mProtoId);
    mAnimationTime += dt;
    // A missing prototype ends the spell as well, and with an mSpeed of 0 the first update ends it
    // before it strikes a unit.
    mAlive = proto != nullptr && mAnimationTime < proto->mSpeed ? 1 : 0;
    if (mAlive == 0)
        return;
    forEachUnitWithin(getWorld(), mPosition, proto->mR,
                      [this, proto](OstrelUnit& unit)
                      {
                          if (std::find(mHitList.begin(), mHitList.end(), &unit) != mHitList.end())
                              return;
                          // Health is lowered directly here, while the splash in cast() goes
                          // through damage().
                          unit.mHealth -= proto->mStrength;
                          if (proto->mStun)
                              unit.addModifier(std::make_unique<StunModifier>("", 0.0f,
                                                                              proto->mSpeed,
                                                                              nullptr));
                          mHitList.push_back(&unit);
                      });
}

void castSpell(TowerWorld& world, int protoId, float x, float y)
{
    auto spell = std::make_unique<OstrelSpell>(world, protoId);
    // cast() places its effects at mPosition, so the position has to be set first.
    spell->mPosition = {x, y, 0.0f};
    // Taken before the move, which leaves the pointer null while the spell itself stays where it
    // is.
    OstrelSpell& cast = *spell;
    world.getBullets().addBullet(std::move(spell));
    cast.cast();
}
