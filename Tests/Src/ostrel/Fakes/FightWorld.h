/*
 * Stands in for the controller in a fight by implementing both the wave manager's and the units'
 * world interface on one object. The wave manager calls in to find points and prototypes and to
 * spawn units, and the units call in for lanes, goals, towers and rewards. Both sides share the
 * points, links, prototypes and counters held here, which a test reads directly afterwards.
 * Prototypes and the map should be set up before waves run, since spawning looks both up. Effects,
 * sounds and popups are swallowed.
 */
#pragma once

#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Combat/SpecialList.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Map/MapGraph.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Map/PathCache.h"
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

// The controller around a real wave manager and real units on a real map
// graph with its lanes, as a fight needs it: the wave manager is its combat
// port, spawning plans the route and gives units their innate abilities,
// carriers drop their passengers, arrivals cost lives, and every payment,
// gem and end of level is counted.
class FightWorld : public WaveWorld, public UnitWorld
{
public:
    FightWorld();
    ~FightWorld() override;

    ObjectProto& addProto(int id, float health, float cost);
    // The level's "points" and "links" elements.
    void loadMap(const char* points, const char* links);
    // Only the address is kept, so the tower must outlive this world or at least the last call to
    // getTowers.
    void addTower(CombatTower& tower) { mTowers.push_back(&tower); }

    // WaveWorld
    bool findSpawnPoint(WavePoint& out) const override;
    bool findPoint(int id, WavePoint& out) const override;
    // Both interfaces look prototypes up through findUnitProto, so waves and units can't disagree
    // about an id.
    const ObjectProto* findProto(int id) const override { return findUnitProto(id); }
    UnitView* spawnUnit(WaveEntryView& entry, const WavePoint& point) override;
    void forgetUnit(UnitView& unit) override;
    void onVictory() override;
    float getLives() const override { return mLives; }
    // Money paid through the wave interface is summed apart from kill gold, which comes in through
    // addKillReward.
    void addMoney(int amount) override { mWipeAwards += amount; }
    float getDropChanceOverride() const override { return 0.0f; }
    void addCrystall(const math::Point3&) override { ++mGems; }

    // UnitWorld
    const ObjectProto* findUnitProto(int id) const override;
    float getDifficultyBonus() const override { return 0.0f; }
    float getKillRewardFactor() const override { return 0.15f; }
    void addKillReward(int gold, const math::Point3&) override;
    void addPopup(float, float, int, const std::wstring&) override {}
    void startWorldEffect(const std::wstring&, float, float) override {}
    // Looping effects all get the handle 0, which is harmless because the finish and speed calls
    // ignore their handle.
    int startLoopingWorldEffect(const std::wstring&, float, float) override { return 0; }
    void finishWorldEffect(int) override {}
    void setWorldEffectSpeed(int, float) override {}
    float getUpgradedSpeed(int) const override { return 0.0f; }
    void addMapModifier(std::unique_ptr<OstrelModifier> modifier) override
    {
        // The world takes ownership and holds the modifier in the order of arrival.
        mMapModifiers.push_back(std::move(modifier));
    }
    void playSound(const std::wstring&) override {}
    void addSpriteEffect(const std::wstring&, float, float, const FollowTarget*) override {}
    bool findPointPosition(int id, math::Point3& out) const override;
    float getLinkLength(int from, int to) const override;
    std::vector<PathSample*> findLanePath(int from, int to, int offset) override;
    bool findGoalPoint(math::Point3& out) const override;
    void onUnitReachedGoal(UnitView& unit) override;
    void updateUpperLayer(UnitView& unit) const override;
    std::vector<OstrelUnit*> getUnits() const override;
    std::vector<CombatTower*> getTowers() const override { return mTowers; }
    void spawnCarriedUnits(OstrelUnit& carrier, int count) override;
    // Overload for a spawn at a map point given by its id, where the wave interface passes a point
    // already found.
    OstrelUnit* spawnUnit(WaveEntryView& entry, int pointId) override;

    RecordingHudPort mHud;
    RecordingWaveHint mHint;
    RecordingTutorialSink mTutorial;
    std::map<int, std::unique_ptr<ObjectProto>> mProtos;
    OstrelPointList mPoints;
    OstrelLinkList mLinks;
    // The graph is built on the two lists and the lane cache on the graph, so these four members
    // must keep this order: members are built top down and destroyed bottom up.
    MapGraph mGraph{mPoints, mLinks};
    PathCache mLanes{mGraph};
    std::vector<std::unique_ptr<OstrelModifier>> mMapModifiers;
    SpecialList mPickUps;
    // Declared after the ports it is given, so it is destroyed before them. It receives this
    // object while the members below are not yet initialised, so its constructor must not call
    // back for towers, lives or counters.
    WaveManager mWaves{*this, mHud, mHint, mTutorial};
    std::vector<CombatTower*> mTowers;
    float mLives = 20.0f;
    int mSpawned = 0;
    int mKills = 0;
    int mLeaks = 0;
    int mKillRewards = 0;
    int mWipeAwards = 0;
    int mGems = 0;
    int mForgotten = 0;
    int mVictories = 0;
};

} // namespace test
