#pragma once

#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Progress/UpgradeList.h"

#include <memory>
#include <vector>

class BulletManager;
class HudPort;
class OstrelTower;
class ParticleList;
class OstrelModifier;
class OstrelUnit;
class SpecialList;
class SpellCatalog;
class UnitWorld;
class TowerWorld;
class TutorialSink;
class WaveHintPort;
class WaveWorld;

// The waves of a level and the units in the world: runs one main wave at a
// time with the waves linked to it, removes the units that left play
// (wipe awards, gem drops) and declares the level won after the last wave.
// It is the combat world as the map's level flow and spawning see it.
class WaveManager : public CombatPort
{
public:
    WaveManager(WaveWorld& world, HudPort& hud, WaveHintPort& hint, TutorialSink& tutorial);
    ~WaveManager() override;
    WaveManager(const WaveManager&) = delete;
    WaveManager& operator=(const WaveManager&) = delete;

    // Replaces the waves with those of the level's "waves" element. False
    // when the waves cannot be played (no element, an entry's unit or a
    // spawner that does not exist): the level load fails.
    bool loadWaves(const tinyxml2::XMLElement* waves) override;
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
    // The controller's lists that a level's end clears with the units: the
    // map modifiers and the pick-ups (either may be null).
    void setLevelLists(std::vector<std::unique_ptr<OstrelModifier>>* mapModifiers,
                       SpecialList* pickUps);
    // The controller's towers, bullets and particles: towers are placed into
    // the list (over the world they talk to), units leaving play are let go
    // by all three, and a level's end clears them. Any may be null.
    void setTowerLists(TowerWorld* world, std::vector<std::unique_ptr<OstrelTower>>* towers,
                       BulletManager* bullets, ParticleList* particles);
    // The spells the casts look up (null: a cast does nothing) and the
    // bought upgrades the towers get each step (null: none).
    void setSpells(const SpellCatalog* spells) { mSpells = spells; }
    void setUpgrades(const UpgradeList* upgrades, UpgradeState state);
    void deleteUnits();

    // CombatPort
    // The waves as at the level start, with the clock, the next wave and
    // the units gone.
    void resetWaves() override { restart(); }
    // The map modifiers, the units and the pick-ups are deleted.
    void clearLevel() override;
    std::vector<WaveLanes> waveLanes() const override;
    UnitView* addUnit(WaveEntryView& entry, const OstrelPoint& spawn) override;
    void addInnateModifier(UnitView& unit, InnateModifier kind, float period) override;
    WaveEntryView* addRuntimeEntry(const UnitView& unit) override;
    std::vector<UnitView*> getUnits() const override;
    uint64_t getUnitListVersion() const override { return mUnitListVersion; }
    // The unit's wave is told it left.
    void forgetUnit(UnitView& unit) override;
    // Towers are not the waves' to make: without the tower side nothing is
    // placed (null, with a log line).
    TowerView* placeTower(const ObjectProto& prototype, SpotEntry& entry) override;
    int takeLyingPickUps() override;
    WaveScheduleView getWaveSchedule() const override;
    // The combat step over the waves, the units and the map modifiers.
    void step(float dt) override;
    // The game particles, spells and tower commands run on the tower lists;
    // without them there are none, a cast does nothing (with a log line)
    // and the commands find no tower.
    void updateParticles(float dt) override;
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
    void queueSprites(render::Graphics& graphics, FrameQueue& ground, FrameQueue& upper) override;
    void drawHealthBars(render::Graphics& graphics, const HealthBarView& look) override;
    void drawTowerOverlays(render::Graphics& graphics) override;
    void drawBullets(render::Graphics& graphics) override;
    void drawPickUps(render::Graphics& graphics) override;
    void drawParticles(render::Graphics& graphics) override;
    std::vector<RangeMark> getRangeMarks() const override;

    // The first unit whose hit box holds the point; null when none.
    UnitView* findUnitAt(float x, float y) const override;
    // Runs every unit's modifiers with that unit as the target.
    void updateUnitModifiers(float dt);
    // Every unit whose draw position lies within size * 0.5 of (x, y).
    void collectUnitsNear(float x, float y, float size, std::vector<UnitView*>& out) const;
    int countMainWaves() const override;
    // The clock of the manager and of every active wave.
    void setTime(float t) override;
    float firstSpawnTime() const;
    bool allActiveFinished() const;

    const std::vector<OstrelWaveProto*>& getActiveWaves() const { return mActiveWaves; }
    const std::vector<std::unique_ptr<OstrelWaveProto>>& getWaves() const { return mWaves; }
    const std::vector<std::unique_ptr<UnitView>>& getUnitList() const { return mUnits; }
    int getNextWaveIndex() const { return mNextWaveIndex; }
    int getFinishedWaves() const override { return mFinishedWaves; }
    float getClock() const override { return mClock; }

private:
    // The tower of the list behind the view; null when the list lacks it.
    OstrelTower* findTower(const TowerView& view) const;
    std::vector<OstrelUnit*> enemyUnits() const;
    void removeLeftUnits();
    // Gives the unit list a new version number.
    void unitListChanged();
    void removeUnit(UnitView& unit);
    void startNextWave();
    void startLinkedWaves();
    void runActiveWaves(float dt);
    bool checkPlayable() const;

    std::vector<OstrelWaveProto*> mActiveWaves;
    std::vector<std::unique_ptr<OstrelWaveProto>> mWaves;
    std::vector<std::unique_ptr<UnitView>> mUnits;
    uint64_t mUnitListVersion = 0; // set anew at each change of mUnits
    int mNextWaveIndex = 0;
    int mFinishedWaves = 0;
    float mWaveDelay = 0.0f;
    float mClock = 0.0f;

    WaveWorld& mWorld;
    HudPort& mHud;
    WaveHintPort& mHint;
    TutorialSink& mTutorial;
    UnitWorld* mUnitWorld = nullptr;
    std::vector<std::unique_ptr<OstrelModifier>>* mMapModifiers = nullptr;
    SpecialList* mPickUps = nullptr;
    TowerWorld* mTowerWorld = nullptr;
    std::vector<std::unique_ptr<OstrelTower>>* mTowers = nullptr;
    BulletManager* mBullets = nullptr;
    ParticleList* mParticles = nullptr;
    const SpellCatalog* mSpells = nullptr;
    const UpgradeList* mUpgrades = nullptr;
    UpgradeState mUpgradeState;
    bool mWon = false;
};
