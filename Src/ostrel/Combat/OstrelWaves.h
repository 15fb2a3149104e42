#pragma once

#include "Src/ostrel/Ports/UnitView.h"

#include <memory>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class OstrelWaveProto;
class TutorialSink;
class WaveWorld;
struct WavePoint;

// One enemy of a wave.
class WaveEntry : public WaveEntryView
{
public:
    // An entry made while the level runs: waiting, tier 1, x and y 0, not
    // spawned; the creator fills it in and appends it to the owner.
    explicit WaveEntry(OstrelWaveProto* owner) : mOwner(owner) {}

    OstrelWaveProto* mOwner = nullptr;
};

// One wave of a level: its timing, its spawner and its entries.
class OstrelWaveProto
{
public:
    OstrelWaveProto(WaveWorld& world, TutorialSink& tutorial);
    virtual ~OstrelWaveProto();
    OstrelWaveProto(const OstrelWaveProto&) = delete;
    OstrelWaveProto& operator=(const OstrelWaveProto&) = delete;

    // The clock advances; a running wave spawns its due entries.
    virtual void update(float dt);
    // Every entry was killed or reached the goal (true without entries).
    virtual bool isFinished() const;
    // One of the wave's units left play.
    virtual void onUnitRemoved(int unitId, float value, WaveEntry* entry);

    // Reads the wave element's attributes and entries; delay is the floor
    // of the "waves" element's timeout, added to the wave's own.
    void loadFromXML(const tinyxml2::XMLElement* wave, int delay);
    // Spawns every entry whose time has come.
    void spawnDueEntries();
    // Resolves the wave's spawner (-1: the first spawn point).
    bool resolveSpawner(WavePoint& out) const;
    // Back to the state of the level start: idle, clocks and counts 0, the
    // entries added at run time deleted, the others waiting again.
    void reset();
    // A new entry added while the level runs, appended to the entries.
    WaveEntry* addRuntimeEntry();
    // Every entry was killed.
    bool isWiped() const;

    float mClock = 0.0f;
    int mState = 0; // 0 idle, 1 running
    int mSpawner = 0;
    int mTimeout = 0;
    int mWipeAward = 0;
    int mLinked = -1;
    float mScale = 1.0f;
    int mSpawnedCount = 0;
    std::vector<std::unique_ptr<WaveEntry>> mEntries;
    // The wipe award was paid in this run of the wave: a shaman's portal may
    // add entries to a wave already wiped, and the award is paid once.
    bool mWipeAwardPaid = false;

private:
    void spawnEntry(WaveEntry& entry);

    WaveWorld& mWorld;
    TutorialSink& mTutorial;
};
