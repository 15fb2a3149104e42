#pragma once

class ObjectProto;

// A tower as the bought upgrades see it: the prototype of its current tier
// and the record of boosted combat values that the upgrades add to.
class TowerBoostTarget
{
public:
    virtual ~TowerBoostTarget() = default;

    // Null when the tower has no prototype.
    virtual const ObjectProto* getTierProto() const = 0;
    virtual ObjectProto& getBoostRecord() = 0;
};
