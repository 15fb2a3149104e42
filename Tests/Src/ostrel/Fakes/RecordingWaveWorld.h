#pragma once

#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Ports/WaveWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test
{

// A unit that stands where the test puts it; the test decides when it dies
// or reaches the goal.
class WaveFakeUnit : public UnitView
{
public:
    explicit WaveFakeUnit(const ObjectProto* proto) : mProto(proto) {}
    const ObjectProto* getProto() const override { return mProto; }

    const ObjectProto* mProto;
};

// The controller as the waves see it: points and unit prototypes the test
// adds, and every call recorded. Spawning hands a WaveFakeUnit to the manager.
class RecordingWaveWorld : public WaveWorld
{
public:
    struct Spawn
    {
        int mUnitId;
        int mPointId;
        float mClock; // the spawning wave's clock
    };

    void addPoint(int id, float x, float y, bool spawn)
    {
        mPoints.push_back({WavePoint{id, x, y}, spawn});
    }
    ObjectProto& addProto(int id, int dropChance = 0)
    {
        auto& proto = mProtos[id];
        proto = std::make_unique<ObjectProto>();
        proto->mId = id;
        proto->mDropChance = dropChance;
        return *proto;
    }

    bool findSpawnPoint(WavePoint& out) const override
    {
        for (const auto& point : mPoints)
            if (point.mSpawn)
                return (out = point.mPoint), true;
        return false;
    }
    bool findPoint(int id, WavePoint& out) const override
    {
        for (const auto& point : mPoints)
            if (point.mPoint.mId == id)
                return (out = point.mPoint), true;
        return false;
    }
    const ObjectProto* findProto(int id) const override
    {
        if (mProtoSource)
            return mProtoSource(id);
        auto found = mProtos.find(id);
        return found == mProtos.end() ? nullptr : found->second.get();
    }

    UnitView* spawnUnit(WaveEntryView& entry, const WavePoint& point) override
    {
        mSpawns.push_back({entry.mUnitId, point.mId, 0.0f});
        auto unit = std::make_unique<WaveFakeUnit>(findProto(entry.mUnitId));
        unit->mEntry = &entry;
        unit->mDrawPosition = {point.mX, point.mY, 0.0f};
        return mManager != nullptr ? mManager->addUnit(std::move(unit)) : nullptr;
    }
    void forgetUnit(UnitView& unit) override { mForgotten.push_back(&unit); }
    void onVictory() override { ++mVictories; }
    float getLives() const override { return mLives; }
    void addMoney(int amount) override { mMoney.push_back(amount); }
    float getDropChanceOverride() const override { return mDropChanceOverride; }
    void addCrystall(const math::Point3& at) override { mCrystalls.push_back(at); }

    // The live units of the manager as fakes.
    std::vector<WaveFakeUnit*> units() const
    {
        std::vector<WaveFakeUnit*> out;
        for (const auto& unit : mManager->getUnitList())
            out.push_back(static_cast<WaveFakeUnit*>(unit.get()));
        return out;
    }

    struct Point
    {
        WavePoint mPoint;
        bool mSpawn;
    };

    WaveManager* mManager = nullptr;
    std::vector<Point> mPoints;
    std::map<int, std::unique_ptr<ObjectProto>> mProtos;
    // When set, prototypes come from here (the real tables) instead.
    std::function<const ObjectProto*(int)> mProtoSource;
    std::vector<Spawn> mSpawns;
    std::vector<UnitView*> mForgotten;
    std::vector<int> mMoney;
    std::vector<math::Point3> mCrystalls;
    int mVictories = 0;
    float mLives = 20.0f;
    float mDropChanceOverride = 0.0f;
};

} // namespace test
