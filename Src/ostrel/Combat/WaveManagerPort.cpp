/*
 * Answers the level flow's side of the combat port: level clearing, lane and schedule snapshots,
 * making units and towers, the combat step and part of the drawing. The waves and units belong to
 * the manager, while map modifiers, pick-ups, towers, bullets and particles live in lists owned
 * elsewhere and reached through raw pointers that may be null. Methods therefore test the pointer
 * first and treat a missing list as an empty one. Units are held as UnitView and cast to
 * OstrelUnit where combat behaviour is needed; a view of another kind is passed over there.
 */
#include "Src/ostrel/Combat/WaveManager.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Combat/CombatStep.h"
#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/OstrelTowerSpecial.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/ParticleList.h"
#include "Src/ostrel/Combat/ShamanModifiers.h"
#include "Src/ostrel/Combat/SpecialList.h"
#include "Src/ostrel/Combat/UnitModifiers.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <memory>

// Only the addresses are kept, so both lists must outlive the manager's use of them or be replaced
// by null first.
void WaveManager::setLevelLists(std::vector<std::unique_ptr<OstrelModifier>>* mapModifiers,
                                SpecialList* pickUps)
{
    mMapModifiers = mapModifiers;
    mPickUps = pickUps;
}

// The world and the tower list go together: placeTower pushes into the list and then asks the
// world to sort the towers.
void WaveManager::setTowerLists(TowerWorld* world,
                                std::vector<std::unique_ptr<OstrelTower>>* towers,
                                BulletManager* bullets, ParticleList* particles)
{
    mTowerWorld = world;
    mTowers = towers;
    mBullets = bullets;
    mParticles = particles;
}

void WaveManager::clearLevel()
{
    // Map modifiers go first: a summoner's portal remembers its wave's
    // units' route, and a boost or portal effect is let go through its
    // handle. Bullets refer to their towers, so they go before them.
    if (mMapModifiers != nullptr)
        mMapModifiers->clear();
    // The lists are emptied but the pointers stay set, so the same lists serve the next level
    // without another call to the setters.
    if (mBullets != nullptr)
        mBullets->clear();
    if (mParticles != nullptr)
        mParticles->clear();
    if (mTowers != nullptr)
        mTowers->clear();
    deleteUnits();
    if (mPickUps != nullptr)
        mPickUps->clear();
}

// Lanes follow the order of mWaves and the y values the order of each wave's entries, so a caller
// can match both by index. A wave without entries still gets its element, with no y values.
std::vector<WaveLanes> WaveManager::waveLanes() const
{
    std::vector<WaveLanes> lanes;
    for (const auto& wave : mWaves)
    {
        // The reference holds only until the next emplace_back may move the elements, so each lane
        // is filled before the loop goes on.
        WaveLanes& wanted = lanes.emplace_back();
        wanted.mSpawner = wave->mSpawner;
        for (const auto& entry : wave->mEntries)
            wanted.mEntryYs.push_back(entry->mY);
    }
    return lanes;
}

// Only the spawn point's id is passed on to the other overload; its position is not read here.
UnitView* WaveManager::addUnit(WaveEntryView& entry, const OstrelPoint& spawn)
{
    return addUnit(entry, spawn.mId);
}

void WaveManager::addInnateModifier(UnitView& view, InnateModifier kind, float period)
{
    auto* unit = dynamic_cast<OstrelUnit*>(&view);
    if (unit == nullptr)
        return;
    // Each kind needs a case of its own below: the pointer starts null and reaches addModifier as
    // the switch leaves it.
    std::unique_ptr<OstrelModifier> modifier;
    switch (kind)
    {
    case InnateModifier::HasteArea:
        modifier = std::make_unique<HasteAreaModifier>(period);
        break;
    case InnateModifier::InvisibleArea:
        modifier = std::make_unique<InvisibleAreaModifier>(period);
        break;
    case InnateModifier::Invisible:
        modifier = std::make_unique<InvisibleModifier>(period);
        break;
    case InnateModifier::Regen:
        modifier = std::make_unique<RegenModifier>(period);
        break;
    case InnateModifier::Healer:
        modifier = std::make_unique<HealerModifier>(period);
        break;
    case InnateModifier::Shaman:
        modifier = std::make_unique<ShamanModifier>(period);
        break;
    }
    unit->addModifier(std::move(modifier));
}

// The wave that owns the unit's entry makes the new one. A unit with no entry, or whose entry has
// no owner, gets null; the cast of a null mEntry simply gives null.
WaveEntryView* WaveManager::addRuntimeEntry(const UnitView& unit)
{
    auto* entry = dynamic_cast<WaveEntry*>(unit.mEntry);
    return entry != nullptr && entry->mOwner != nullptr ? entry->mOwner->addRuntimeEntry()
                                                        : nullptr;
}

// The result is a copy of the list as raw pointers, so it goes stale when a unit joins or leaves.
// A holder can compare getUnitListVersion with the number it saw before.
std::vector<UnitView*> WaveManager::getUnits() const
{
    std::vector<UnitView*> units;
    units.reserve(mUnits.size());
    for (const auto& unit : mUnits)
        units.push_back(unit.get());
    return units;
}

// Bullets, particles and towers drop their references while the unit is still alive. The unit
// stays in mUnits; taking it out is not done here.
void WaveManager::forgetUnit(UnitView& unit)
{
    if (auto* gone = dynamic_cast<OstrelUnit*>(&unit))
    {
        if (mBullets != nullptr)
            mBullets->forgetUnit(*gone);
        if (mParticles != nullptr)
            mParticles->forgetUnit(*gone);
        if (mTowers != nullptr)
            for (const auto& tower : *mTowers)
                tower->forgetUnit(*gone);
    }
    // This runs for every kind of view, as the wave's count of its units depends on the entry and
    // not on OstrelUnit.
    auto* entry = dynamic_cast<WaveEntry*>(unit.mEntry);
    if (entry != nullptr && entry->mOwner != nullptr)
        entry->mOwner->onUnitRemoved(entry->mUnitId, 0.0f, entry);
}

TowerView* WaveManager::placeTower(const ObjectProto& prototype, SpotEntry& entry)
{
    if (mTowerWorld == nullptr || mTowers == nullptr)
    {
        PV_LOG(L"No tower list takes tower %d; it is not placed\n") % prototype.mId;
        return nullptr;
    }
    auto tower = std::make_unique<OstrelTower>(*mTowerWorld);
    tower->setProto(&prototype);
    tower->setSpot(&entry);
    mTowers->push_back(std::move(tower));
    // The pointer is taken before the sort, since the new tower may not be last afterwards.
    // Sorting moves the owning pointers, not the towers, so it stays valid.
    OstrelTower* placed = mTowers->back().get();
    // A boosting tower joins in front, so that its boost reaches the others
    // in the same update.
    mTowerWorld->sortTowers();
    return placed;
}

int WaveManager::takeLyingPickUps()
{
    return mPickUps != nullptr ? mPickUps->takeUncollected() : 0;
}

// Covers all waves of the level, not just the active ones, each with its own clock beside the
// manager's shared delay. The values are a snapshot and do not follow later steps.
WaveScheduleView WaveManager::getWaveSchedule() const
{
    WaveScheduleView schedule;
    schedule.mDelay = mWaveDelay;
    for (const auto& wave : mWaves)
    {
        WaveScheduleView::Wave& shown = schedule.mWaves.emplace_back();
        shown.mTimeout = wave->mTimeout;
        shown.mClock = wave->mClock;
        for (const auto& entry : wave->mEntries)
            shown.mEntries.emplace_back(entry->mUnitId, entry->mX);
    }
    return schedule;
}

void WaveManager::step(float dt)
{
    // Stands in when no map modifiers are set. The parts refer to the list rather than copy it, so
    // this one has to live until runCombatStep returns.
    std::vector<std::unique_ptr<OstrelModifier>> none;
    // The particles advance in updateParticles, ahead of the step.
    CombatStepParts parts{*this, mMapModifiers != nullptr ? *mMapModifiers : none, mTowers,
                          mBullets};
    // Without an upgrade list both fields keep their defaults. The state is passed by address, so
    // the step works on the manager's own copy.
    if (mUpgrades != nullptr)
    {
        parts.mUpgrades = mUpgrades;
        parts.mUpgradeState = &mUpgradeState;
    }
    runCombatStep(parts, dt);
}

void WaveManager::updatePickUps(float dt)
{
    if (mPickUps != nullptr)
        mPickUps->update(dt);
}

std::vector<OstrelTowerSpecial*> WaveManager::getPickUps() const
{
    std::vector<OstrelTowerSpecial*> pickUps;
    if (mPickUps != nullptr)
        for (const auto& special : mPickUps->getSpecials())
            pickUps.push_back(special.get());
    return pickUps;
}

OstrelTowerSpecial* WaveManager::findSpecialAt(int x, int y) const
{
    return mPickUps != nullptr ? mPickUps->findSpecialAt(x, y) : nullptr;
}

// Only the state changes; the pick-up is not taken out of its list here, so pointers from
// getPickUps stay valid across this call.
void WaveManager::collectPickUp(OstrelTowerSpecial& special)
{
    special.setState(OstrelTowerSpecial::kCollected);
}

void WaveManager::queueSprites(render::Graphics& graphics, FrameQueue& ground, FrameQueue& upper)
{
    for (const auto& unit : mUnits)
    {
        if (auto* enemy = dynamic_cast<OstrelUnit*>(unit.get()))
        {
            enemy->queueSprite(graphics, ground, upper);
        }
    }
    // A tower queues into its world's ground list.
    if (mTowers != nullptr)
    {
        for (const auto& tower : *mTowers)
        {
            tower->queueSprite(&graphics);
        }
    }
}

void WaveManager::drawHealthBars(render::Graphics& graphics, const HealthBarView& look)
{
    // Filled by position, so the values must keep the order of HealthBarLook's fields. It is built
    // once, as the look is the same for each unit.
    const HealthBarLook bar{look.mBar, look.mMapScale, look.mMapOffset, look.mDebug};
    for (const auto& unit : mUnits)
    {
        if (const auto* enemy = dynamic_cast<const OstrelUnit*>(unit.get()))
        {
            enemy->drawHealthBar(graphics, bar);
        }
    }
}

void WaveManager::drawPickUps(render::Graphics& graphics)
{
    if (mPickUps != nullptr)
    {
        mPickUps->draw(&graphics);
    }
}
