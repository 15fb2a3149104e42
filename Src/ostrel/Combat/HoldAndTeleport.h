#pragma once

#include "Src/ostrel/Combat/OstrelModifier.h"

class UnitWorld;

// A teleporting tower's hit: the unit stands still for the hold, portals
// open at its place and at its path's start, then it goes back to the start
// of its path.
class HoldAndTeleport : public OstrelModifier
{
public:
    static constexpr int kHolding = 0;
    static constexpr int kTeleportDue = 1;
    static constexpr int kDone = 2;

    explicit HoldAndTeleport(CombatTower* source);
    ~HoldAndTeleport() override;

    void update(OstrelUnit* target, float dt) override;
    void tick(OstrelUnit* target, float dt) override;
    void forgetSource(CombatTower* tower) override;

private:
    void openPortals(OstrelUnit& unit);
    void teleport(OstrelUnit& unit);

    UnitWorld* mWorld = nullptr; // the target's, known from the first tick
    int mStartPortal = 0;        // effect handles; 0 none
    int mUnitPortal = 0;
};
