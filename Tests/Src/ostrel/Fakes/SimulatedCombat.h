#pragma once

#include "Src/ostrel/Map/PathCache.h"
#include "Tests/Src/ostrel/Fakes/RecordingCombat.h"

#include <map>
#include <vector>

class OstrelLink;
class OstrelMap;
class WaveHint;

namespace test
{

// The link of the unit's path it is on; null when the map lacks it.
const OstrelLink* linkOfUnit(const OstrelMap& map, const UnitView& unit);
// Walks the unit for dt along its lane, taking the next link's lane from the
// map at each point; true when it reached the goal (the map was told).
bool walkLane(OstrelMap& map, UnitView& unit, std::vector<PathSample*>& lane, float dt);

// The combat as a plain driver over the real controller, for playing whole
// levels headless: each wave's entries spawn through the map at their times
// (wave k opens 20 s after wave k - 1, the wave hint marking the next one),
// units walk their lanes with the map's lane paths and reach the goal
// through it, and every tower aims at the nearest live unit within its reach
// each step and kills it once a period has passed, paid through the wallet. The last unit gone after the last
// wave wins the level.
class SimulatedCombat : public RecordingCombat
{
public:
    static constexpr float kWaveSpacing = 20.0f;
    static constexpr float kTowerReach = 150.0f;

    explicit SimulatedCombat(const GameTables* tables = nullptr) : RecordingCombat(tables) {}

    // The controller whose map the units walk and whose hint shows the
    // coming wave; unbound, the steps are only recorded.
    void bind(OstrelMap& map) { mMap = &map; }

    void resetWaves() override;
    void clearLevel() override;
    void step(float dt) override;
    // A unit of the entry spawned through the map, put at the fraction of
    // the link of its path with that index, and marked spawned.
    UnitView* spawnAt(WaveEntryView& entry, const OstrelPoint& spawn, int pathIndex,
                      float fraction);

    float mTowerPeriod = 1.0f;

    int mKills = 0;
    int mLeaks = 0;
    int mSpawns = 0;

private:
    struct Walker
    {
        std::vector<PathSample*> mLane;
        float mTowerClock = 0.0f;
    };

    float waveStart(size_t wave) const;
    void spawnDueEntries();
    void markNextWave();
    void fireTowers(float dt);
    bool everythingSpawned() const;

    OstrelMap* mMap = nullptr;
    std::map<const UnitView*, Walker> mWalkers;
    std::map<const TowerView*, float> mTowerClocks;
    size_t mMarkedWave = size_t(-1);
};

} // namespace test
