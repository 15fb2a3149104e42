/*
 * Owns the shots in flight: addBullet() takes one over and starts its effects, update() moves them
 * and then sweeps out those whose mAlive has become 0, and draw() shows the rest. Bullets point to
 * towers and units they do not own, so forgetUnit() and removeTower() have to run before a unit or
 * tower is deleted. A bullet without a tower, such as a spell, skips the effects and is simply
 * stored.
 */
#include "Src/ostrel/Combat/BulletManager.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Src/ostrel/Combat/OstrelBullet.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <set>

namespace
{

// An effect name of a sheet cell, without a carriage return left at its end.
std::string effectName(const std::string& cell)
{
    if (!cell.empty() && cell.back() == '\r')
        return cell.substr(0, cell.size() - 1);
    return cell;
}

} // namespace

BulletManager::BulletManager() = default;

BulletManager::~BulletManager() = default;

void BulletManager::addBullet(std::unique_ptr<OstrelBullet> bullet)
{
    if (bullet == nullptr)
        return;
    if (bullet->mTower != nullptr)
    {
        const ObjectProto* ammo = bullet->getAmmo();
        if (ammo == nullptr)
        {
            // The set outlives the call, so a tower that keeps firing is logged once per prototype
            // id. Bullets without a tower prototype share the id -1.
            static std::set<int> logged;
            const int id = bullet->mTowerProto != nullptr ? bullet->mTowerProto->mId : -1;
            if (logged.insert(id).second)
                PV_LOG(L"Tower %d has no ammunition row; it fires nothing\n") % id;
            return;
        }
        const math::Point3& at = bullet->mPosition;
        const std::string onFire = effectName(ammo->mOnFire);
        if (!onFire.empty())
            bullet->getWorld().startDirectedWorldEffect(base::ToWideString(onFire), at.x, at.y,
                                                        bullet->mTower->mHeading - 180.0f);
        const std::string onAmmo = effectName(ammo->mOnAmmo);
        if (!onAmmo.empty())
        {
            // An emitter that cannot be made leaves mTrail null; the bullet then flies without a
            // trail.
            bullet->mTrail = render::ParticleSystem::Instance()->CreateEmitter(onAmmo);
            if (bullet->mTrail != nullptr)
            {
                bullet->mTrail->SetPosition(at, 0);
                bullet->mTrail->SetState(render::kParticlePlaying);
            }
        }
    }
    mBullets.push_back(std::move(bullet));
}

void BulletManager::update(float dt)
{
    // A hit may kill a unit whose death adds nothing here, but a spell's
    // cast may: hence indexes.
    for (size_t i = 0; i < mBullets.size(); ++i)
        mBullets[i]->update(dt);
    // The sweep waits until the loop is over, since erasing inside it would shift the indexes.
    // Bullets added during the loop have already had their first update here.
    std::erase_if(mBullets,
                  [](const std::unique_ptr<OstrelBullet>& bullet)
                  {
                      if (bullet->mAlive != 0)
                          return false;
                      OstrelTower* tower = bullet->mTower;
                      // The state is tested because the tower may have left the wait by other
                      // means; its state and animation are then left alone.
                      if (tower != nullptr && tower->mState == OstrelTower::kWaitingForShell)
                      {
                          tower->mState = OstrelTower::kIdle;
                          tower->mAnimationTime = 0.0f;
                      }
                      return true;
                  });
}

void BulletManager::draw(render::Graphics* graphics)
{
    for (const auto& bullet : mBullets)
        bullet->draw(graphics);
}

void BulletManager::forgetUnit(const OstrelUnit& unit)
{
    for (const auto& bullet : mBullets)
    {
        if (bullet->mTarget == &unit)
            bullet->mTarget = nullptr;
        // A stale pointer here could match a later unit created at the same address, which would
        // then count as already hurt.
        std::erase(bullet->mHitList, &unit);
    }
}

void BulletManager::removeTower(OstrelTower& tower, const std::vector<OstrelUnit*>& units)
{
    std::erase_if(mBullets, [&tower](const auto& bullet) { return bullet->mTower == &tower; });
    // Just the units passed in are searched, so the caller has to include every unit that may
    // carry a modifier from this tower.
    for (OstrelUnit* unit : units)
        for (const auto& modifier : unit->mModifiers)
            modifier->forgetSource(&tower);
}

void BulletManager::clear()
{
    mBullets.clear();
}
