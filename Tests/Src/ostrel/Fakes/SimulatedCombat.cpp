/*
 * Plays a level's waves in reduced form on an OstrelMap, driven by step. Each step with a map
 * advances the clock, marks the coming wave, spawns due entries, lets the towers shoot, walks the
 * remaining units and takes out those no longer in play. Victory is reported once all entries are
 * spawned and no unit is left. The lane each unit walks is kept in mWalkers under the unit's
 * pointer, so that entry has to go before the unit does.
 */
#include "Tests/Src/ostrel/Fakes/SimulatedCombat.h"

#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Controller/WaveHint.h"
#include "Src/ostrel/Map/LaneGeometry.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <cmath>

namespace test
{

// The link from the unit's current path point to the next. The caller must make sure there is a
// next point, as the indices are not checked; a point the map does not know gives null.
const OstrelLink* linkOfUnit(const OstrelMap& map, const UnitView& unit)
{
    const OstrelPoint* a = map.mPoints->findPoint(unit.mPath[size_t(unit.mPathIndex)]);
    const OstrelPoint* b = map.mPoints->findPoint(unit.mPath[size_t(unit.mPathIndex) + 1]);
    return a != nullptr && b != nullptr ? map.mLinks->findLink(*a, *b) : nullptr;
}

// Moves the unit along its current link and returns true only in the step in which it reaches the
// goal. The lane is both input and output: passing a point replaces it with the next link's lane.
bool walkLane(OstrelMap& map, UnitView& unit, std::vector<PathSample*>& lane, float dt)
{
    const ObjectProto* proto = unit.getProto();
    // A speed of 30 reduced by 10 covers 10 in half a second. Without a prototype the base speed
    // is 0.
    const float speed = (proto != nullptr ? proto->mSpeed : 0.0f) - unit.mSpeedReduction;
    unit.mLinkProgress = advancePathProgress(lane, unit.mLinkProgress, speed * dt);
    if (unit.mLinkProgress < 1.0f)
    {
        samplePathAt(lane, unit.mLinkProgress, unit.mPosition);
        unit.mDrawPosition = unit.mPosition;
        return false;
    }
    // Distance left over at the end of a link is dropped, so a call passes at most one point,
    // however large dt is.
    unit.mLinkProgress = 0.0f;
    ++unit.mPathIndex;
    // The last point has no link after it: on a path of three points, index 1 still walks and
    // index 2 is the goal.
    if (size_t(unit.mPathIndex) + 1 >= unit.mPath.size())
    {
        map.onUnitReachedGoal(unit);
        return true;
    }
    // Both lookups use the path index, so they must follow its increment.
    map.updateUpperLayer(unit);
    lane = map.lanePath(linkOfUnit(map, unit), laneOffsetForY(unit.mEntry->mY));
    return false;
}

void SimulatedCombat::resetWaves()
{
    RecordingCombat::resetWaves();
    mClock = 0.0f;
    // Matches no wave index, so the next markNextWave sets the hint afresh.
    mMarkedWave = size_t(-1);
}

void SimulatedCombat::clearLevel()
{
    RecordingCombat::clearLevel();
    // Both maps are keyed by address; a leftover key could match a new unit or tower at the same
    // place and pass on its old lane or clock.
    mWalkers.clear();
    mTowerClocks.clear();
}

float SimulatedCombat::waveStart(size_t wave) const
{
    return mWaveDelay + kWaveSpacing * float(wave);
}

void SimulatedCombat::step(float dt)
{
    RecordingCombat::step(dt);
    if (mMap == nullptr)
    {
        return; // not driving: a plain record
    }
    mClock += dt;
    markNextWave();
    spawnDueEntries();
    fireTowers(dt);
    // Towers have fired by now, and a unit they shot is out of play, so it cannot also count as a
    // leak.
    for (UnitView* unit : getUnits())
    {
        if (unit->mInPlay != 0 && unit->isLive())
        {
            mLeaks += walkLane(*mMap, *unit, mWalkers[unit].mLane, dt) ? 1 : 0;
        }
    }
    for (UnitView* unit : getUnits())
    {
        if (unit->mInPlay == 0)
        {
            // Done before removeUnitsOutOfPlay, while the unit is still listed and its key can be
            // found.
            mWalkers.erase(unit);
        }
    }
    removeUnitsOutOfPlay(*mMap);
    if (everythingSpawned() && mUnits.empty())
    {
        mMap->onVictory();
    }
}

void SimulatedCombat::markNextWave()
{
    WaveHint& hint = *mMap->mWaveHint;
    for (size_t wave = 0; wave < mWaves.size(); ++wave)
    {
        if (waveStart(wave) <= mClock)
        {
            continue;
        }
        // The hint is rewritten only when the coming wave changes, not in every step.
        if (mMarkedWave != wave)
        {
            hint.clearMarkers();
            // A spawner of -1 stands for the map's own spawn point; other values are point ids.
            const int spawner = mWaves[wave].mSpawner;
            const OstrelPoint* spawn = spawner == -1 ? mMap->mPoints->findSpawnPoint()
                                                     : mMap->mPoints->findPoint(spawner);
            if (spawn != nullptr)
            {
                hint.addMarker(spawn->mX, spawn->mY);
            }
            // A time on the simulation's clock, not the seconds remaining.
            hint.setTime(waveStart(wave));
            mMarkedWave = wave;
        }
        return;
    }
    hint.clearMarkers();
}

void SimulatedCombat::spawnDueEntries()
{
    for (size_t wave = 0; wave < mWaves.size(); ++wave)
    {
        const Wave& due = mWaves[wave];
        const OstrelPoint* spawn = due.mSpawner == -1 ? mMap->mPoints->findSpawnPoint()
                                                      : mMap->mPoints->findPoint(due.mSpawner);
        for (const auto& entry : due.mEntries)
        {
            // The entry's x acts as a delay within its wave: x = 90 spawns 2 seconds after the
            // wave's start plus its timeout.
            const float time = waveStart(wave) + float(due.mTimeout) + entry->mX / 45.0f;
            if (entry->mSpawned != 0 || time > mClock || spawn == nullptr)
            {
                continue;
            }
            spawnAt(*entry, *spawn, 0, 0.0f);
        }
    }
}

UnitView* SimulatedCombat::spawnAt(WaveEntryView& entry, const OstrelPoint& spawn, int pathIndex,
                                   float fraction)
{
    // Set before the map is asked, so an entry that yields no unit is neither retried nor holds up
    // everythingSpawned.
    entry.mSpawned = 1;
    UnitView* unit = mMap->spawnUnit(entry, &spawn);
    if (unit == nullptr)
    {
        return nullptr;
    }
    entry.mState = WaveEntryView::kSpawned;
    ++mSpawns;
    // Takes the given place only if a link starts there: on a path of three points, index 1 is
    // accepted and 2 is ignored.
    if (pathIndex + 1 < int(unit->mPath.size()))
    {
        unit->mPathIndex = pathIndex;
        unit->mLinkProgress = fraction;
    }
    mWalkers[unit].mLane = mMap->lanePath(linkOfUnit(*mMap, *unit), laneOffsetForY(entry.mY));
    return unit;
}

void SimulatedCombat::fireTowers(float dt)
{
    for (const auto& tower : mTowers)
    {
        float& clock = mTowerClocks[tower.get()];
        // Runs without a target too, so a tower that has waited a full period fires as soon as a
        // unit comes within reach.
        clock += dt;
        UnitView* nearest = nullptr;
        // Starting at the reach makes one comparison do both jobs; a unit exactly at the reach is
        // not hit, and of two equally near the earlier wins.
        float best = kTowerReach;
        for (const auto& unit : mUnits)
        {
            const float d = std::hypot(unit->mPosition.x - tower->mX, unit->mPosition.y - tower->mY);
            if (unit->isLive() && d < best)
            {
                nearest = unit.get();
                best = d;
            }
        }
        if (nearest == nullptr || clock < mTowerPeriod)
        {
            continue;
        }
        // Time beyond the period is not carried over: with a period of 1 and steps of 0.4, shots
        // come every 1.2.
        clock = 0.0f;
        const ObjectProto* proto = nearest->getProto();
        mMap->mWallet->addKillReward(proto != nullptr ? int(proto->mCost) : 0,
                                     nearest->mDrawPosition);
        nearest->mState = UnitView::kDying;
        nearest->mInPlay = 0;
        if (nearest->mEntry != nullptr)
        {
            nearest->mEntry->mState = WaveEntryView::kKilled;
        }
        ++mKills;
    }
}

// Counts entries tried rather than units made. With no entries it is true at once, while an entry
// whose spawn point is not found keeps it false.
bool SimulatedCombat::everythingSpawned() const
{
    for (const Wave& wave : mWaves)
    {
        for (const auto& entry : wave.mEntries)
        {
            if (entry->mSpawned == 0)
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace test
