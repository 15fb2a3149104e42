#pragma once

#include "Src/ostrel/Ports/TowerBoostTarget.h"

#include <string>

// A tower as the units and the modifiers see it: where it stands and how far
// it reaches; its current tier prototype comes from the boost side.
class CombatTower : public TowerBoostTarget
{
public:
    virtual float getX() const = 0;
    virtual float getY() const = 0;
    // The reach of the tower's attacks (map units).
    virtual float getRange() const = 0;
    virtual void setState(int state) = 0;
    // The tower lets its current target go.
    virtual void clearTarget() = 0;
    // The named attribute of the build spot the tower stands on; 0 when
    // absent.
    virtual float getSpotAttribute(const std::string& name) const = 0;
    // Pays the tower's gold income into the wallet.
    virtual void payGoldIncome() = 0;
    // Marks the tower boosted by another tower in this update.
    virtual void setBoosted(bool boosted) = 0;
    // Marks the tower as under the towers-boost spell.
    virtual void setSpellBoosted(bool boosted) = 0;
};
