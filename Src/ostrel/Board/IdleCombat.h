#pragma once

#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/TowerView.h"

#include <memory>
#include <vector>

// The combat the board starts with while the game has no combat classes of
// its own: a level's waves are accepted and never run, and a tower placed on
// a spot stands there as the first root frame of its sprite when the sprite
// has one. It is replaced when the combat's classes are bound.
class IdleCombat : public CombatPort
{
public:
    bool loadWaves(const tinyxml2::XMLElement*) override { return true; }
    void resetWaves() override {}
    void clearLevel() override { mTowers.clear(); }
    std::vector<WaveLanes> waveLanes() const override { return {}; }
    UnitView* addUnit(WaveEntryView&, const OstrelPoint&) override { return nullptr; }
    void addInnateModifier(UnitView&, InnateModifier, float) override {}
    WaveEntryView* addRuntimeEntry(const UnitView&) override { return nullptr; }
    std::vector<UnitView*> getUnits() const override { return {}; }
    void forgetUnit(UnitView&) override {}
    TowerView* placeTower(const ObjectProto& prototype, SpotEntry& entry) override;
    int takeLyingPickUps() override { return 0; }
    WaveScheduleView getWaveSchedule() const override { return {}; }
    float getClock() const override { return 0.0f; }
    void setTime(float) override {}
    int countMainWaves() const override { return 0; }
    int getFinishedWaves() const override { return 0; }
    void step(float) override {}
    void updateParticles(float) override {}
    UnitView* findUnitAt(float, float) const override { return nullptr; }
    void castSpell(int, float, float) override {}
    void updatePickUps(float) override {}
    std::vector<OstrelTowerSpecial*> getPickUps() const override { return {}; }
    OstrelTowerSpecial* findSpecialAt(int, int) const override { return nullptr; }
    void collectPickUp(OstrelTowerSpecial&) override {}
    std::vector<TowerView*> getTowers() const override;
    void upgradeTower(TowerView&, int, float) override {}
    bool applyTierUpdate(TowerView&) override { return false; }
    void removeTower(TowerView&) override {}
    void releaseHold(TowerView&) override {}
    void deleteTower(TowerView& tower) override;

    void queueSprites(render::Graphics& graphics, FrameQueue& ground, FrameQueue& upper) override;
    void drawHealthBars(render::Graphics&, const HealthBarView&) override {}
    void drawTowerOverlays(render::Graphics&) override {}
    void drawBullets(render::Graphics&) override {}
    void drawPickUps(render::Graphics&) override {}
    void drawParticles(render::Graphics&) override {}
    std::vector<RangeMark> getRangeMarks() const override { return {}; }

private:
    // A tower that stands: its prototype, its spot, and nothing it does.
    struct Tower : TowerView
    {
        const ObjectProto* getProto(int) const override { return mProto; }
        int getBaseId() const override;
        float getRange() const override { return 0.0f; }
        float getBoostRange() const override { return 0.0f; }
        int getLevelId() const override { return 0; }
        int getTierLevel() const override { return 0; }
        void setTierLevel(int) override {}
        SpotEntry* getSpotEntry() const override { return mSpot; }
        bool hasPickUpAt(int, int) const override { return false; }
        void clearTarget() override {}
        void drawSprite(render::Graphics*) override {}

        const ObjectProto* mProto = nullptr;
        SpotEntry* mSpot = nullptr;
    };
    std::vector<std::unique_ptr<Tower>> mTowers;
};
