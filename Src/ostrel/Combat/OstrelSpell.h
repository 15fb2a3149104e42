#pragma once

#include "Src/ostrel/Combat/OstrelBullet.h"

// A cast spell: it places its effects at the cast point at once, then stays
// as a lingering area that hurts each unit entering it once, for as long as
// its prototype's "speed".
class OstrelSpell : public OstrelBullet
{
public:
    OstrelSpell(TowerWorld& world, int protoId);

    // The effects of the prototype with the bought upgrades, at the position.
    void cast();
    void update(float dt) override;

    int mProtoId;
};

// The spell of the prototype cast at the map point: kept in the world's
// bullets while it lingers.
void castSpell(TowerWorld& world, int protoId, float x, float y);
