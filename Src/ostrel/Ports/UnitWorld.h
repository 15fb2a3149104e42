#pragma once

#include "Core/Base/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CombatTower;
class FollowTarget;
class ObjectProto;
class OstrelModifier;
class OstrelUnit;
struct PathSample;
class UnitView;
class WaveEntryView;

// The game controller as an enemy unit talks to it: prototypes, the
// difficulty and reward factors, the wallet and the popups, effects and
// sounds, the other units and the towers, carried units.
class UnitWorld
{
public:
    virtual ~UnitWorld() = default;

    // The data sheets' prototype of that id; null when absent.
    virtual const ObjectProto* findUnitProto(int id) const = 0;
    // A number that stays while findUnitProto gives the same prototype for
    // every id; 0 when the prototypes are not numbered (then a unit looks its
    // prototype up each time).
    virtual uint64_t getProtoGeneration() const { return 0; }
    // -0.1, 0 or 0.1 by the game mode: enemy health is (1 + this) times.
    virtual float getDifficultyBonus() const = 0;
    // The bought upgrades' extra share of a kill's cost.
    virtual float getKillRewardFactor() const = 0;

    // The level wallet pays a kill (with its combo) at the point.
    virtual void addKillReward(int gold, const math::Point3& point) = 0;
    // A floating popup of the kind with the text at (x, y).
    virtual void addPopup(float x, float y, int kind, const std::wstring& text) = 0;
    // A particle effect of the library at (x, y) in the world effects.
    virtual void startWorldEffect(const std::wstring& name, float x, float y) = 0;
    // A looping effect in the world effects; the handle stays safe to use
    // after the list was cleared (finishing it then does nothing). 0 when
    // the effect library lacks the name.
    virtual int startLoopingWorldEffect(const std::wstring& name, float x, float y) = 0;
    // Tells the effect of the handle to finish.
    virtual void finishWorldEffect(int handle) = 0;
    // The playing speed of the effect of the handle.
    virtual void setWorldEffectSpeed(int handle, float speed) = 0;
    // The "speed" of the prototype after the bought upgrades; 0 when absent.
    virtual float getUpgradedSpeed(int id) const = 0;
    // Hands a modifier to the controller's map modifiers.
    virtual void addMapModifier(std::unique_ptr<OstrelModifier> modifier) = 0;
    virtual void playSound(const std::wstring& tag) = 0;
    // An animated sprite of the description at (x, y) in the controller's
    // sprite effects; with a target it follows that unit.
    virtual void addSpriteEffect(const std::wstring& description, float x, float y,
                                 const FollowTarget* follow) = 0;

    // The position of the map point with the id; false when there is none.
    virtual bool findPointPosition(int id, math::Point3& out) const = 0;
    // The length of the link between two map points (0 when none).
    virtual float getLinkLength(int from, int to) const = 0;
    // The lane at the offset of the link from one map point to the next,
    // computed when missing; empty when no link joins them.
    virtual std::vector<PathSample*> findLanePath(int from, int to, int offset) = 0;
    // The position of the level's goal; false when it has none.
    virtual bool findGoalPoint(math::Point3& out) const = 0;
    // The unit arrived: the lives pay for it, and it leaves play.
    virtual void onUnitReachedGoal(UnitView& unit) = 0;
    // The unit's upper-layer flag from the map point it is at.
    virtual void updateUpperLayer(UnitView& unit) const = 0;

    // Every unit in the world, in spawn order.
    virtual std::vector<OstrelUnit*> getUnits() const = 0;
    virtual std::vector<CombatTower*> getTowers() const = 0;
    // A carrier's passengers appear around it.
    virtual void spawnCarriedUnits(OstrelUnit& carrier, int count) = 0;
    // A new unit for the entry at the map point with that id, in the units
    // list; null when the point does not exist.
    virtual OstrelUnit* spawnUnit(WaveEntryView& entry, int pointId) = 0;
};
