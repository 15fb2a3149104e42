/*
 * Carries out tower commands, spell casts and the drawing of towers, bullets and particles. A
 * command arrives with a TowerView, which findTower turns into the tower of the list; a view the
 * list lacks makes the command do nothing. Taking a tower out of play is split over removeTower
 * for its bullets, releaseHold for modifiers and deleteTower for the object itself. Deletion has
 * to come last, because the other two can no longer find the tower after it.
 */
#include "Src/ostrel/Combat/WaveManager.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelSpell.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/ParticleList.h"
#include "Src/ostrel/Ports/SpellCatalog.h"
#include "Src/ostrel/Ports/TowerWorld.h"

#include <algorithm>

// The list is kept by address and must outlive its use, while the state is the manager's own. step
// passes them on only when the list is not null.
void WaveManager::setUpgrades(const UpgradeList* upgrades, UpgradeState state)
{
    mUpgrades = upgrades;
    mUpgradeState = std::move(state);
}

// Compares addresses and reads nothing from the view. The cast makes both sides TowerView
// pointers, so the same base part is compared.
OstrelTower* WaveManager::findTower(const TowerView& view) const
{
    if (mTowers == nullptr)
        return nullptr;
    for (const auto& tower : *mTowers)
        if (static_cast<const TowerView*>(tower.get()) == &view)
            return tower.get();
    return nullptr;
}

std::vector<OstrelUnit*> WaveManager::enemyUnits() const
{
    std::vector<OstrelUnit*> units;
    units.reserve(mUnits.size());
    for (const auto& unit : mUnits)
        if (auto* enemy = dynamic_cast<OstrelUnit*>(unit.get()))
            units.push_back(enemy);
    return units;
}

void WaveManager::updateParticles(float dt)
{
    if (mParticles != nullptr)
        mParticles->update(dt);
}

// A missing catalogue and a spell without a prototype both end as id 0. The cast itself goes to
// the free function of the same name, hence the leading colons; without them this method would be
// meant.
void WaveManager::castSpell(int spellId, float x, float y)
{
    const int protoId = mSpells != nullptr ? mSpells->getSpellProtoId(spellId) : 0;
    if (mTowerWorld == nullptr || protoId == 0)
    {
        PV_LOG(L"Spell %d has no prototype to cast; nothing happens\n") % spellId;
        return;
    }
    ::castSpell(*mTowerWorld, protoId, x, y);
}

std::vector<TowerView*> WaveManager::getTowers() const
{
    std::vector<TowerView*> towers;
    if (mTowers != nullptr)
        for (const auto& tower : *mTowers)
            towers.push_back(tower.get());
    return towers;
}

void WaveManager::upgradeTower(TowerView& view, int levelId, float price)
{
    if (OstrelTower* tower = findTower(view))
    {
        tower->upgrade(levelId, price);
        // The new tier may boost: it moves in front of the towers it boosts.
        mTowerWorld->sortTowers();
    }
}

// False means either that the list lacks the tower or that the tower itself reported false.
bool WaveManager::applyTierUpdate(TowerView& view)
{
    OstrelTower* tower = findTower(view);
    return tower != nullptr && tower->applyTierUpdate();
}

// The tower stays in the list; only the bullet manager is told, with the current enemy units.
void WaveManager::removeTower(TowerView& view)
{
    OstrelTower* tower = findTower(view);
    if (tower != nullptr && mBullets != nullptr)
        mBullets->removeTower(*tower, enemyUnits());
}

// Units drop the modifiers that came from this tower, and map modifiers forget it as their source,
// so neither keeps its address once it is deleted.
void WaveManager::releaseHold(TowerView& view)
{
    OstrelTower* tower = findTower(view);
    if (tower == nullptr)
        return;
    for (OstrelUnit* unit : enemyUnits())
        unit->removeModifiersFrom(tower);
    if (mMapModifiers != nullptr)
        for (const auto& modifier : *mMapModifiers)
            modifier->forgetSource(tower);
}

void WaveManager::deleteTower(TowerView& view)
{
    OstrelTower* tower = findTower(view);
    if (tower == nullptr)
        return;
    // Must run while the tower still exists; the next line destroys it, and the caller's view with
    // it. Erasing keeps the order of the others, so no new sort is needed.
    tower->releaseEffects();
    std::erase_if(*mTowers, [tower](const auto& held) { return held.get() == tower; });
}

void WaveManager::drawTowerOverlays(render::Graphics& graphics)
{
    if (mTowers != nullptr)
        for (const auto& tower : *mTowers)
            tower->drawOverlay(&graphics);
}

void WaveManager::drawBullets(render::Graphics& graphics)
{
    if (mBullets != nullptr)
        mBullets->draw(&graphics);
}

void WaveManager::drawParticles(render::Graphics& graphics)
{
    if (mParticles != nullptr)
        mParticles->draw(&graphics);
}

// The third value is a diameter: a tower with range 80 gives 160.
std::vector<RangeMark> WaveManager::getRangeMarks() const
{
    std::vector<RangeMark> marks;
    if (mTowers != nullptr)
        for (const auto& tower : *mTowers)
            marks.push_back(RangeMark{tower->getX(), tower->getY(), 2.0f * tower->getRange()});
    return marks;
}
