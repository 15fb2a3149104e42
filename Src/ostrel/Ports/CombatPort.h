#pragma once

#include "Src/ostrel/Map/PathCache.h"

#include <cstdint>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

namespace render
{
class Graphics;
class Image;
} // namespace render

class FrameQueue;
class ObjectProto;
class OstrelPoint;
class OstrelTowerSpecial;
class SpotEntry;
class TowerView;
class UnitView;
class WaveEntryView;

// The modifiers a unit's prototype gives it at spawn, by ability flag.
enum class InnateModifier
{
    HasteArea,     // "haste_buff"
    InvisibleArea, // "invisibleArea"
    Invisible,     // "invisible"
    Regen,         // "regen"
    Healer,        // "healer"
    Shaman,        // "summon"
};

// The wave timing that the debug overlay lists.
struct WaveScheduleView
{
    struct Wave
    {
        int mTimeout = 0;
        float mClock = 0.0f;
        std::vector<std::pair<int, float>> mEntries; // unit id, time position x
    };

    float mDelay = 0.0f; // the "timeout" of the level's "waves"
    std::vector<Wave> mWaves;
};

// A range the second debug display shows: a circle of the diameter about
// (x, y) in the colour.
struct RangeMark
{
    float mX = 0.0f;
    float mY = 0.0f;
    float mDiameter = 0.0f;
    float mColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// How the units' health bars are drawn: the bar picture (null: none) and
// the map transform, and whether the debug display shows more.
struct HealthBarView
{
    const render::Image* mBar = nullptr;
    float mMapScale = 1.0f;
    math::Point3 mMapOffset;
    bool mDebug = false;
};

// The combat world (waves, units, towers, bullets, modifiers, pick-ups) as
// the map and the level flow talk to it.
class CombatPort
{
public:
    virtual ~CombatPort() = default;

    // Replaces the waves with those of the level's "waves" element; false
    // when the waves cannot be played (an entry's unit or spawner that does
    // not exist), which fails the level load.
    virtual bool loadWaves(const tinyxml2::XMLElement* waves) = 0;
    // The waves as at level start: clocks and counters 0, the entries added
    // at run time dropped.
    virtual void resetWaves() = 0;
    // Deletes the live units, towers, map modifiers, bullets, particles and
    // pick-ups.
    virtual void clearLevel() = 0;
    // The spawner and the entries' lane positions of every wave, in wave
    // order.
    virtual std::vector<WaveLanes> waveLanes() const = 0;

    // A new unit of the entry at the spawn point, in the units list; the
    // entry is marked spawned.
    virtual UnitView* addUnit(WaveEntryView& entry, const OstrelPoint& spawn) = 0;
    // A permanent modifier of the kind with the period, appended to the
    // unit's modifiers.
    virtual void addInnateModifier(UnitView& unit, InnateModifier kind, float period) = 0;
    // A new entry appended to the wave of the unit's entry; the caller fills
    // it in.
    virtual WaveEntryView* addRuntimeEntry(const UnitView& unit) = 0;
    // Every unit in the world, in spawn order.
    virtual std::vector<UnitView*> getUnits() const = 0;
    // A number that changes whenever a unit joins or leaves that list, and
    // differs between combat worlds; 0 when the list is not counted (then a
    // caller reads the list afresh each time it needs it).
    virtual uint64_t getUnitListVersion() const { return 0; }
    // Everything that points at the unit lets it go: bullets, tower targets,
    // other units' modifiers, beams, lingering spells' hit lists, and its
    // wave is told it left.
    virtual void forgetUnit(UnitView& unit) = 0;

    // A new tower of the prototype on the spot entry, in the tower list.
    virtual TowerView* placeTower(const ObjectProto& prototype, SpotEntry& entry) = 0;
    // Deletes the pick-ups still lying on the map, not yet collected, and
    // returns their number.
    virtual int takeLyingPickUps() = 0;

    virtual WaveScheduleView getWaveSchedule() const = 0;

    // The world's share of an update, with the game time: the towers with
    // their bought upgrades, the map modifiers, the units, the bullets and
    // the waves.
    virtual void step(float dt) = 0;
    // The game particles: the ended ones go, the others advance.
    virtual void updateParticles(float dt) = 0;
    // The first unit whose hit box holds the point; null when none.
    virtual UnitView* findUnitAt(float x, float y) const = 0;
    // The wave clock; setting it starts what is due at that time.
    virtual float getClock() const = 0;
    virtual void setTime(float t) = 0;
    // The waves not linked to start with another one, and how many waves
    // have finished.
    virtual int countMainWaves() const = 0;
    virtual int getFinishedWaves() const = 0;
    // The spell of the id cast at the map point.
    virtual void castSpell(int spellId, float x, float y) = 0;

    // The pick-ups lying on the map, in creation order.
    virtual void updatePickUps(float dt) = 0;
    virtual std::vector<OstrelTowerSpecial*> getPickUps() const = 0;
    // The first lying pick-up at the point; null when none.
    virtual OstrelTowerSpecial* findSpecialAt(int x, int y) const = 0;
    // The pick-up flies off to the counter (collected by the player).
    virtual void collectPickUp(OstrelTowerSpecial& special) = 0;

    // The towers, in building order.
    virtual std::vector<TowerView*> getTowers() const = 0;
    // To the tier of the level id at the price, or the gems offer when the
    // money is short.
    virtual void upgradeTower(TowerView& tower, int levelId, float price) = 0;
    // One in-tier improvement; false, with nothing charged, when refused.
    virtual bool applyTierUpdate(TowerView& tower) = 0;
    // The bullets let the tower go.
    virtual void removeTower(TowerView& tower) = 0;
    // A unit the tower holds walks again, without the tower's modifiers.
    virtual void releaseHold(TowerView& tower) = 0;
    // The tower's sprite effects go, then the tower.
    virtual void deleteTower(TowerView& tower) = 0;

    // Drawing. Every unit, then every tower, queues its sprite items: into
    // the upper queue the units of the upper layer, else into the ground.
    virtual void queueSprites(render::Graphics& graphics, FrameQueue& ground,
                              FrameQueue& upper) = 0;
    // Every unit's health bar, then every tower's overlay.
    virtual void drawHealthBars(render::Graphics& graphics, const HealthBarView& look) = 0;
    virtual void drawTowerOverlays(render::Graphics& graphics) = 0;
    virtual void drawBullets(render::Graphics& graphics) = 0;
    virtual void drawPickUps(render::Graphics& graphics) = 0;
    virtual void drawParticles(render::Graphics& graphics) = 0;
    // The map modifiers' areas, then the towers' ranges.
    virtual std::vector<RangeMark> getRangeMarks() const = 0;
};
