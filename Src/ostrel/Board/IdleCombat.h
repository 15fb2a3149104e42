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
    float getWaveClock() const override { return 0.0f; }

    void queueSprites(render::Graphics& graphics, FrameQueue& ground, FrameQueue& upper) override;
    void drawHealthBars(render::Graphics&, const HealthBarView&) override {}
    void drawTowerOverlays(render::Graphics&) override {}
    void drawBullets(render::Graphics&) override {}
    void drawPickUps(render::Graphics&) override {}
    void drawParticles(render::Graphics&) override {}
    std::vector<RangeMark> getRangeMarks() const override { return {}; }

private:
    struct Tower : TowerView
    {
        const ObjectProto* mProto = nullptr;
    };
    std::vector<std::unique_ptr<Tower>> mTowers;
};
