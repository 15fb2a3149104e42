#pragma once

#include "Src/ostrel/Combat/OstrelModifier.h"

#include <utility>
#include <vector>

class UnitWorld;

// A tower's passive: runs for ever in the tower's own list, without a target.
class TowerPassive : public OstrelModifier
{
public:
    TowerPassive(UnitWorld& world, CombatTower& tower, float period);

protected:
    // The tower's "r" (a diameter) times the spot's "radius_mult", halved;
    // a spot without the attribute counts as 1.
    float boostedReach() const;

    UnitWorld& mWorld;
    CombatTower& mTower;
};

// Pays the tower's gold income every "cooldown".
class GoldIncomerModifier : public TowerPassive
{
public:
    GoldIncomerModifier(UnitWorld& world, CombatTower& tower, float cooldown, int income);
    void tick(OstrelUnit* target, float dt) override;

    int mIncome;
};

// Reveals the hidden units near the tower.
class ShowInvisible : public TowerPassive
{
public:
    ShowInvisible(UnitWorld& world, CombatTower& tower);
    void tick(OstrelUnit* target, float dt) override;
};

// Strengthens the other towers near it by its "speed" in percent.
class MagicTowerBoost : public TowerPassive
{
public:
    MagicTowerBoost(UnitWorld& world, CombatTower& tower);
    void tick(OstrelUnit* target, float dt) override;
};

// The towers-boost spell: every tower is strengthened by the value (a share
// of its own stats) while it lasts, with a hammer over each.
class TowersBoost : public OstrelModifier
{
public:
    TowersBoost(UnitWorld& world, float value, float duration);
    ~TowersBoost() override;
    void tick(OstrelUnit* target, float dt) override;

private:
    float hammerSpeed() const;

    UnitWorld& mWorld;
    std::vector<std::pair<CombatTower*, int>> mHammers; // tower, effect handle
};
