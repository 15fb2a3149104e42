#pragma once

#include "Core/Base/MathTypes.h"

class ObjectProto;
class UnitView;
class WaveEntryView;

// A map point as the waves use it: where units of a wave appear.
struct WavePoint
{
    int mId = 0;
    float mX = 0.0f;
    float mY = 0.0f;
};

// The game controller as the wave manager talks to it: the level's points,
// the unit prototypes, spawning and forgetting units, the wallet, the lives,
// the gem pick-ups and the end of the level.
class WaveWorld
{
public:
    virtual ~WaveWorld() = default;

    // The first point whose "spawn" reads 1; false when the level has none.
    virtual bool findSpawnPoint(WavePoint& out) const = 0;
    // The point with the id; false when there is none.
    virtual bool findPoint(int id, WavePoint& out) const = 0;
    // The unit prototype with the id from the data sheets; null when absent.
    virtual const ObjectProto* findProto(int id) const = 0;

    // Creates the entry's unit at the point (the manager's addUnit keeps it)
    // and returns it.
    virtual UnitView* spawnUnit(WaveEntryView& entry, const WavePoint& point) = 0;
    // Everything that points at the unit lets it go; called before the
    // manager deletes it.
    virtual void forgetUnit(UnitView& unit) = 0;
    virtual void onVictory() = 0;
    // The lives left; 0 means the level is lost.
    virtual float getLives() const = 0;

    // The level wallet's money grows by the amount.
    virtual void addMoney(int amount) = 0;
    // The tutorial's gem-drop chance override (1: every kill drops a gem).
    virtual float getDropChanceOverride() const = 0;
    // A new gem pick-up at the position, appended to the controller's
    // pick-ups.
    virtual void addCrystall(const math::Point3& at) = 0;
};
