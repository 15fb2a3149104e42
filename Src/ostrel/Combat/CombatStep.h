#pragma once

#include <memory>
#include <vector>

class BulletManager;
class OstrelModifier;
class OstrelTower;
class ParticleList;
class UpgradeList;
class WaveManager;
struct UpgradeState;

// What one world update of the combat runs; the parts left null are not
// there (a level without towers, a test of the units alone).
struct CombatStepParts
{
    WaveManager& mWaves;
    std::vector<std::unique_ptr<OstrelModifier>>& mMapModifiers;
    std::vector<std::unique_ptr<OstrelTower>>* mTowers = nullptr; // in the controller's order
    BulletManager* mBullets = nullptr;
    ParticleList* mParticles = nullptr;
    // The bought upgrades that strengthen the towers; both or neither.
    const UpgradeList* mUpgrades = nullptr;
    const UpgradeState* mUpgradeState = nullptr;
};

// The combat's share of one world update, in the controller's order: the
// particles; the towers' boost records cleared and their in-tier
// improvements added; the map modifiers; the bought upgrades and the
// towers; the units' modifiers, the units and the bullets; the map
// modifiers that ended dropped, then the waves; last, every held unit is
// let go.
void runCombatStep(const CombatStepParts& parts, float dt);
void runCombatStep(WaveManager& waves, std::vector<std::unique_ptr<OstrelModifier>>& mapModifiers,
                   float dt);
