#pragma once

#include "Src/ostrel/Combat/OstrelWaves.h"

#include <memory>
#include <vector>

class HudPort;
class OstrelUnit;
class UnitWorld;
class TutorialSink;
class WaveHintPort;
class WaveWorld;

// The waves of a level and the units in the world: runs one main wave at a
// time with the waves linked to it, removes the units that left play
// (wipe awards, gem drops) and declares the level won after the last wave.
class WaveManager
{
public:
    WaveManager(WaveWorld& world, HudPort& hud, WaveHintPort& hint, TutorialSink& tutorial);
    ~WaveManager();
    WaveManager(const WaveManager&) = delete;
    WaveManager& operator=(const WaveManager&) = delete;

    // Replaces the waves with those of the level's "waves" element. False
    // when the waves cannot be played (no element, an entry's unit or a
    // spawner that does not exist): the level load fails.
    bool loadWaves(const tinyxml2::XMLElement* waves);
    // The waves as at the level start; the restart also zeroes the clock
    // and the next wave index and deletes the live units.
    void reset();
    void restart();

    void update(float dt);

    // Keeps a unit made for an entry; the entry is marked spawned.
    UnitView* addUnit(std::unique_ptr<UnitView> unit);
    // A new enemy unit for the entry at the spawn point, kept in the list.
    OstrelUnit* addUnit(WaveEntryView& entry, int spawnPoint);
    // The controller side that the units it makes talk to.
    void setUnitWorld(UnitWorld* world) { mUnitWorld = world; }
    void deleteUnits();

    // The first unit whose hit box holds the point; null when none.
    UnitView* findUnitAt(float x, float y) const;
    // Runs every unit's modifiers with that unit as the target.
    void updateUnitModifiers(float dt);
    // Every unit whose draw position lies within size * 0.5 of (x, y).
    void collectUnitsNear(float x, float y, float size, std::vector<UnitView*>& out) const;
    int countMainWaves() const;
    // The clock of the manager and of every active wave.
    void setTime(float t);
    float firstSpawnTime() const;
    bool allActiveFinished() const;

    const std::vector<OstrelWaveProto*>& getActiveWaves() const { return mActiveWaves; }
    const std::vector<std::unique_ptr<OstrelWaveProto>>& getWaves() const { return mWaves; }
    const std::vector<std::unique_ptr<UnitView>>& getUnits() const { return mUnits; }
    int getNextWaveIndex() const { return mNextWaveIndex; }
    int getFinishedWaves() const { return mFinishedWaves; }
    float getClock() const { return mClock; }

private:
    void removeLeftUnits();
    void removeUnit(UnitView& unit);
    void startNextWave();
    void startLinkedWaves();
    void runActiveWaves(float dt);
    bool checkPlayable() const;

    std::vector<OstrelWaveProto*> mActiveWaves;
    std::vector<std::unique_ptr<OstrelWaveProto>> mWaves;
    std::vector<std::unique_ptr<UnitView>> mUnits;
    int mNextWaveIndex = 0;
    int mFinishedWaves = 0;
    float mWaveDelay = 0.0f;
    float mClock = 0.0f;

    WaveWorld& mWorld;
    HudPort& mHud;
    WaveHintPort& mHint;
    TutorialSink& mTutorial;
    UnitWorld* mUnitWorld = nullptr;
    bool mWon = false;
};
