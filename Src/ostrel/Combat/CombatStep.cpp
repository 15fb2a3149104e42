#include "Src/ostrel/Combat/CombatStep.h"

#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/WaveManager.h"

void runCombatStep(WaveManager& waves, std::vector<std::unique_ptr<OstrelModifier>>& mapModifiers,
                   float dt)
{
    // Towers and their passives run here once they exist. A modifier may
    // add map modifiers while they run (a summoner's portal), hence indexes.
    for (size_t i = 0; i < mapModifiers.size(); ++i)
        mapModifiers[i]->update(nullptr, dt);

    waves.updateUnitModifiers(dt);
    // A dying unit may raise or carry new ones, which join the list.
    for (size_t i = 0; i < waves.getUnitList().size(); ++i)
    {
        auto* unit = dynamic_cast<OstrelUnit*>(waves.getUnitList()[i].get());
        if (unit != nullptr && unit->mInPlay != 0)
            unit->update(dt);
    }
    // Bullets move here once they exist.

    std::erase_if(mapModifiers, [](const auto& modifier) { return !modifier->mActive; });

    waves.update(dt);
    for (const auto& unit : waves.getUnitList())
        unit->mSpeedReduction = 0.0f;
}
