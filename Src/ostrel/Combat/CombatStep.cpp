/*
 * Runs one combat frame over parts that are owned elsewhere. The order matters because values are
 * rebuilt in each step: tower boosts start from a cleared record before the towers use them, and a
 * unit's speed reduction lasts through its own update and is then zeroed, so a hold has to set it
 * again in the next step.
 */
#include "Src/ostrel/Combat/CombatStep.h"

#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/ParticleList.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/ObjectProto.h"

void runCombatStep(const CombatStepParts& parts, float dt)
{
    if (parts.mParticles != nullptr)
        parts.mParticles->update(dt);
    if (parts.mTowers != nullptr)
    {
        for (const auto& tower : *parts.mTowers)
        {
            // All records are cleared before any map modifier or tower runs, so that a boost given
            // later in the step is not wiped.
            tower->getBoostRecord().clearCombatStats();
            tower->setBoosted(false);
            tower->addTierBoost();
        }
    }
    // A modifier may add map modifiers while they run (a summoner's portal),
    // hence indexes.
    for (size_t i = 0; i < parts.mMapModifiers.size(); ++i)
        parts.mMapModifiers[i]->update(nullptr, dt);
    if (parts.mTowers != nullptr)
    {
        for (const auto& tower : *parts.mTowers)
        {
            if (parts.mUpgrades != nullptr && parts.mUpgradeState != nullptr)
                parts.mUpgrades->applyToTower(*tower, *parts.mUpgradeState);
            tower->update(dt);
        }
    }

    WaveManager& waves = parts.mWaves;
    waves.updateUnitModifiers(dt);
    // A dying unit may raise or carry new ones, which join the list.
    for (size_t i = 0; i < waves.getUnitList().size(); ++i)
    {
        auto* unit = dynamic_cast<OstrelUnit*>(waves.getUnitList()[i].get());
        if (unit != nullptr && unit->mInPlay != 0)
            unit->update(dt);
    }
    if (parts.mBullets != nullptr)
        parts.mBullets->update(dt);

    // A blast added by a homing bullet just above is still active here. It stays in the list until
    // its first update, in the next step.
    std::erase_if(parts.mMapModifiers, [](const auto& modifier) { return !modifier->mActive; });

    waves.update(dt);
    for (const auto& unit : waves.getUnitList())
        unit->mSpeedReduction = 0.0f;
}

void runCombatStep(WaveManager& waves, std::vector<std::unique_ptr<OstrelModifier>>& mapModifiers,
                   float dt)
{
    runCombatStep(CombatStepParts{waves, mapModifiers}, dt);
}
