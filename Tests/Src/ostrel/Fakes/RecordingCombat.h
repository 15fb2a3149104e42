#pragma once

#include "Src/ostrel/Combat/OstrelTowerSpecial.h"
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

// A tower of one prototype whose values the test sets; its tiers are the
// tiers of the prototype's line found by "levelid".
class FakeTower : public TowerView
{
public:
    const ObjectProto* getProto(int levelId) const override;
    int getBaseId() const override { return mBaseId; }
    float getRange() const override { return mRange; }
    float getBoostRange() const override { return mBoostRange; }
    int getLevelId() const override { return mLevelId; }
    int getTierLevel() const override { return mTierLevel; }
    void setTierLevel(int level) override { mTierLevel = level; }
    SpotEntry* getSpotEntry() const override { return mSpotEntry; }
    bool hasPickUpAt(int, int) const override { return mHasPickUp; }
    void clearTarget() override { ++mTargetClears; }
    void drawSprite(render::Graphics*) override { ++mSpriteDraws; }

    const ObjectProto* mProto = nullptr; // the current tier
    const ObjectProto* mBase = nullptr;  // the line's base, whose tiers getProto searches
    SpotEntry* mSpotEntry = nullptr;
    int mBaseId = 0;
    float mRange = 0.0f;
    float mBoostRange = 0.0f;
    int mLevelId = 0;
    int mTierLevel = 0;
    bool mHasPickUp = false;
    int mTargetClears = 0;
    int mSpriteDraws = 0;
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
    void step(float dt) override;
    void updateParticles(float dt) override { mParticleTime += dt; }
    UnitView* findUnitAt(float x, float y) const override;
    float getClock() const override { return mClock; }
    void setTime(float t) override;
    // Every wave is a main wave; mFinishedWaves is what the test sets.
    int countMainWaves() const override { return int(mWaves.size()); }
    int getFinishedWaves() const override { return mFinishedWaves; }
    void castSpell(int spellId, float x, float y) override;
    void updatePickUps(float dt) override;
    std::vector<OstrelTowerSpecial*> getPickUps() const override;
    OstrelTowerSpecial* findSpecialAt(int x, int y) const override;
    void collectPickUp(OstrelTowerSpecial& special) override;
    std::vector<TowerView*> getTowers() const override;
    void upgradeTower(TowerView& tower, int levelId, float price) override;
    bool applyTierUpdate(TowerView& tower) override;
    void removeTower(TowerView& tower) override;
    void releaseHold(TowerView& tower) override;
    void deleteTower(TowerView& tower) override;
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
    // Plain pick-ups at chosen points; they age with updatePickUps and are
    // found within 20 units.
    std::vector<std::unique_ptr<OstrelTowerSpecial>> mPickUps;
    float mClock = 0.0f;
    float mWorldTime = 0.0f; // the game time the combat steps were given
    float mParticleTime = 0.0f;
    int mSteps = 0;
    int mFinishedWaves = 0;
    bool mTierUpdateAccepted = true;
    std::vector<OstrelFrameEntry> mGroundSprites;
    std::vector<OstrelFrameEntry> mUpperSprites;
    std::vector<RangeMark> mRangeMarks;
};

} // namespace test
