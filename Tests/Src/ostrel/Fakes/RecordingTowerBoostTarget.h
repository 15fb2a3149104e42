#pragma once

#include "Src/ostrel/Ports/TowerBoostTarget.h"
#include "Src/ostrel/Tables/ObjectProto.h"

namespace test
{

// A tower standing on the given tier prototype, with its own boost record.
class RecordingTowerBoostTarget : public TowerBoostTarget
{
public:
    explicit RecordingTowerBoostTarget(const ObjectProto* tier) : mTier(tier) {}

    const ObjectProto* getTierProto() const override { return mTier; }
    ObjectProto& getBoostRecord() override { return mBoost; }

    const ObjectProto* mTier;
    ObjectProto mBoost;
};

} // namespace test
