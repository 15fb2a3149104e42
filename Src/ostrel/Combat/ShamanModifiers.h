#pragma once

#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/UnitModifiers.h"

class ObjectProto;
class OstrelWaveProto;

// A summoner's ability: now and then it stops to open a portal that
// summons units on its lane.
class ShamanModifier : public InnateUnitModifier
{
public:
    // The spawner stretches the "cooldown" by 1 to 2 at random into the
    // period.
    using InnateUnitModifier::InnateUnitModifier;
    void tick(OstrelUnit* target, float dt) override;
};

// A portal where the shaman stood: each tick one unit of the shaman's wave
// steps out on the shaman's lane.
class ShamanPortal : public OstrelModifier
{
public:
    ShamanPortal(OstrelUnit& shaman, const ObjectProto& portal, UnitWorld& world);
    ~ShamanPortal() override;
    void tick(OstrelUnit* target, float dt) override;

private:
    UnitWorld& mWorld;
    OstrelWaveProto* mWave;
    float mEntryY;
    UnitRoute mRoute;
    int mEffect;
};
