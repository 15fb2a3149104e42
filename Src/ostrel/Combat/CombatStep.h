#pragma once

#include <memory>
#include <vector>

class OstrelModifier;
class WaveManager;

// The combat's share of one world update, in the controller's order: the
// map modifiers, the units' modifiers and the units, the map modifiers
// that ended dropped, then the waves; last, every held unit is let go.
void runCombatStep(WaveManager& waves, std::vector<std::unique_ptr<OstrelModifier>>& mapModifiers,
                   float dt);
