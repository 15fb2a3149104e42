#pragma once

#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/TowerView.h"
#include "Src/ostrel/Ports/UnitView.h"

#include <memory>
#include <string>
#include <vector>

class GameTables;
class OstrelMap;

namespace test
{

// A wave entry that knows its wave.
class FakeEntry : public WaveEntryView
{
public:
    int mWave = 0;
};

// A unit whose prototype is the one of its entry's unit and tier when it was
// made.
class FakeUnit : public UnitView
{
public:
    const ObjectProto* getProto() const override { return mProto; }

    const ObjectProto* mProto = nullptr;
    const OstrelPoint* mSpawn = nullptr;
    std::vector<std::pair<InnateModifier, float>> mInnate; // kind, period
};

class FakeTower : public TowerView
{
public:
    const ObjectProto* mProto = nullptr;
    SpotEntry* mSpotEntry = nullptr;
};

// The combat world as far as the map needs it: waves read from the level's
// "waves" element (the spawner, the timeout and every entry), units and
// towers made on request, and a record of every call ("loadWaves",
// "forgetUnit 3", ...).
class RecordingCombat : public CombatPort
{
public:
    struct Wave
    {
        int mSpawner = 0;
        int mTimeout = 0;
        std::vector<std::unique_ptr<FakeEntry>> mEntries;
    };

    // Prototypes are taken from the tables the map reloads.
    explicit RecordingCombat(const GameTables* tables = nullptr) : mTables(tables) {}

    bool loadWaves(const tinyxml2::XMLElement* waves) override;
    void resetWaves() override;
    void clearLevel() override;
    std::vector<WaveLanes> waveLanes() const override;
    UnitView* addUnit(WaveEntryView& entry, const OstrelPoint& spawn) override;
    void addInnateModifier(UnitView& unit, InnateModifier kind, float period) override;
    WaveEntryView* addRuntimeEntry(const UnitView& unit) override;
    std::vector<UnitView*> getUnits() const override;
    void forgetUnit(UnitView& unit) override;
    TowerView* placeTower(const ObjectProto& prototype, SpotEntry& entry) override;
    int takeLyingPickUps() override;
    WaveScheduleView getWaveSchedule() const override;
    // Queues a copy of each of the given sprite items; the draws are
    // recorded.
    void queueSprites(render::Graphics& graphics, FrameQueue& ground, FrameQueue& upper) override;
    void drawHealthBars(render::Graphics&, const HealthBarView&) override
    {
        mCalls.push_back("drawHealthBars");
    }
    void drawTowerOverlays(render::Graphics&) override { mCalls.push_back("drawTowerOverlays"); }
    void drawBullets(render::Graphics&) override { mCalls.push_back("drawBullets"); }
    void drawPickUps(render::Graphics&) override { mCalls.push_back("drawPickUps"); }
    void drawParticles(render::Graphics&) override { mCalls.push_back("drawParticles"); }
    std::vector<RangeMark> getRangeMarks() const override { return mRangeMarks; }
    float getWaveClock() const override { return mWaveClock; }

    // Deletes the units that left play, as the wave manager does after
    // telling the map.
    void removeUnitsOutOfPlay(OstrelMap& map);

    const GameTables* mTables;
    bool mWavesPlayable = true; // what loadWaves answers
    int mLyingPickUps = 0;
    float mWaveDelay = 0.0f;
    std::vector<std::string> mCalls;
    std::vector<Wave> mWaves;
    std::vector<std::unique_ptr<FakeUnit>> mUnits;
    std::vector<std::unique_ptr<FakeTower>> mTowers;
    std::vector<OstrelFrameEntry> mGroundSprites;
    std::vector<OstrelFrameEntry> mUpperSprites;
    std::vector<RangeMark> mRangeMarks;
    float mWaveClock = 0.0f;
};

} // namespace test
