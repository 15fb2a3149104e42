#pragma once

#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Combat/ShamanModifiers.h"
#include "Src/ostrel/Combat/UnitModifiers.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Ports/UnitWorld.h"
#include "Src/ostrel/Ports/WaveWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudPort.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"
#include "Tests/Src/ostrel/Fakes/RecordingWaveHint.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test
{

// The controller around a real wave manager and real units, as a fight
// needs it: spawning gives units their innate abilities, carriers drop
// their passengers, and every payment, gem and end of level is counted.
class FightWorld : public WaveWorld, public UnitWorld
{
public:
    FightWorld() { mWaves.setUnitWorld(this); }
    ~FightWorld() override
    {
        mMapModifiers.clear();
        mWaves.deleteUnits();
    }

    ObjectProto& addProto(int id, float health, float cost)
    {
        auto& proto = mProtos[id];
        proto = std::make_unique<ObjectProto>();
        proto->mId = id;
        proto->mHealth = health;
        proto->mCost = cost;
        proto->mSpeed = 30.0f;
        proto->mFps = 10.0f;
        proto->mCooldown = 1.0f;
        return *proto;
    }
    void addPoint(int id, bool spawn) { mPoints[id] = spawn; }

    // WaveWorld
    bool findSpawnPoint(WavePoint& out) const override
    {
        for (const auto& [id, spawn] : mPoints)
            if (spawn)
                return (out = WavePoint{id, 0.0f, 0.0f}), true;
        return false;
    }
    bool findPoint(int id, WavePoint& out) const override
    {
        out = WavePoint{id, float(id) * 10.0f, 0.0f};
        return mPoints.count(id) != 0;
    }
    const ObjectProto* findProto(int id) const override { return findUnitProto(id); }
    UnitView* spawnUnit(WaveEntryView& entry, const WavePoint& point) override
    {
        return spawnUnit(entry, point.mId);
    }
    void forgetUnit(UnitView& unit) override
    {
        ++mForgotten;
        (void)unit;
    }
    void onVictory() override { ++mVictories; }
    float getLives() const override { return mLives; }
    void addMoney(int amount) override { mWipeAwards += amount; }
    float getDropChanceOverride() const override { return 0.0f; }
    void addCrystall(const math::Point3&) override { ++mGems; }

    // UnitWorld
    const ObjectProto* findUnitProto(int id) const override
    {
        auto found = mProtos.find(id);
        return found == mProtos.end() ? nullptr : found->second.get();
    }
    float getDifficultyBonus() const override { return 0.0f; }
    float getKillRewardFactor() const override { return 0.15f; }
    void addKillReward(int gold, const math::Point3&) override
    {
        mKillRewards += gold;
        ++mKills;
    }
    void addPopup(float, float, int, const std::wstring&) override {}
    void startWorldEffect(const std::wstring&, float, float) override {}
    int startLoopingWorldEffect(const std::wstring&, float, float) override { return 0; }
    void finishWorldEffect(int) override {}
    void setWorldEffectSpeed(int, float) override {}
    float getUpgradedSpeed(int) const override { return 0.0f; }
    void addMapModifier(std::unique_ptr<OstrelModifier> modifier) override
    {
        mMapModifiers.push_back(std::move(modifier));
    }
    void playSound(const std::wstring&) override {}
    void addSpriteEffect(const std::wstring&, float, float, const FollowTarget*) override {}
    bool findPointPosition(int id, math::Point3& out) const override
    {
        out = {float(id) * 10.0f, 0.0f, 0.0f};
        return mPoints.count(id) != 0;
    }
    float getLinkLength(int, int) const override { return 100.0f; }
    std::vector<OstrelUnit*> getUnits() const override
    {
        std::vector<OstrelUnit*> out;
        for (const auto& unit : mWaves.getUnits())
            out.push_back(static_cast<OstrelUnit*>(unit.get()));
        return out;
    }
    std::vector<CombatTower*> getTowers() const override { return {}; }
    void spawnCarriedUnits(OstrelUnit& carrier, int count) override
    {
        auto* entry = dynamic_cast<WaveEntry*>(carrier.mEntry);
        for (int i = 0; entry != nullptr && i < count; ++i)
        {
            WaveEntry* child = entry->mOwner->addRuntimeEntry();
            child->mUnitId = 11;
            child->mTier = carrier.mTier + 1;
            child->mX = -1.0f;
            child->mY = entry->mY;
            child->mSpawned = 1;
            if (OstrelUnit* unit = spawnUnit(*child, carrier.mSpawnPoint))
                unit->setRoute(carrier.getRoute());
        }
    }
    OstrelUnit* spawnUnit(WaveEntryView& entry, int pointId) override
    {
        ++mSpawned;
        OstrelUnit* unit = mWaves.addUnit(entry, pointId);
        const ObjectProto* proto = unit->getProto();
        if (proto != nullptr && proto->mHealer)
            unit->addModifier(std::make_unique<HealerModifier>(proto->mCooldown));
        if (proto != nullptr && proto->mSummon)
            unit->addModifier(std::make_unique<ShamanModifier>(proto->mCooldown));
        return unit;
    }

    RecordingHudPort mHud;
    RecordingWaveHint mHint;
    RecordingTutorialSink mTutorial;
    std::map<int, std::unique_ptr<ObjectProto>> mProtos;
    std::map<int, bool> mPoints;
    WaveManager mWaves{*this, mHud, mHint, mTutorial};
    std::vector<std::unique_ptr<OstrelModifier>> mMapModifiers;
    float mLives = 20.0f;
    int mSpawned = 0;
    int mKills = 0;
    int mKillRewards = 0;
    int mWipeAwards = 0;
    int mGems = 0;
    int mForgotten = 0;
    int mVictories = 0;
};

} // namespace test
