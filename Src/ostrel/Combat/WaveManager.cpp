/*
 * Runs a level's waves and owns both them and the units on the map. Each update removes the units
 * out of play, then either starts the next main wave with the waves linked to it or advances the
 * active ones; once all of these are finished, the clock restarts and the index moves on. The
 * active list holds raw pointers into the owned waves and must be emptied before they are. Victory
 * needs every wave used up, no unit left and lives remaining. Each change of the unit list takes a
 * new version number.
 */
#include "Src/ostrel/Combat/WaveManager.h"

#include "Core/Base/Log.h"
#include "Core/Base/Random.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Ports/WaveHintPort.h"
#include "Src/ostrel/Ports/WaveWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string>

WaveManager::WaveManager(WaveWorld& world, HudPort& hud, WaveHintPort& hint, TutorialSink& tutorial)
    : mWorld(world), mHud(hud), mHint(hint), mTutorial(tutorial)
{
    unitListChanged();
}

void WaveManager::unitListChanged()
{
    // Counted over every wave manager, so that no two lists share a number.
    static uint64_t versions = 0;
    // Numbers start at 1, so 0 never names a list.
    mUnitListVersion = ++versions;
}

WaveManager::~WaveManager()
{
    // Units point at entries that belong to the waves, so they are destroyed first, whatever the
    // order of the members.
    mUnits.clear();
    mWaves.clear();
}

bool WaveManager::loadWaves(const tinyxml2::XMLElement* waves)
{
    mActiveWaves.clear();
    mWaves.clear();
    mClock = 0.0f;
    mNextWaveIndex = 0;
    mFinishedWaves = 0;
    mWon = false;
    if (waves == nullptr)
    {
        PV_LOG(L"The level has no waves element\n");
        return false;
    }
    mWaveDelay = waves->FloatAttribute("timeout", 0.0f);
    // A timeout of 12.7 stays 12.7 in mWaveDelay, but the waves receive the whole number 12.
    const int delay = int(std::floor(mWaveDelay));
    // The first "wave" child starts the waves; every later sibling is a wave
    // whatever its name.
    for (const tinyxml2::XMLElement* element = waves->FirstChildElement("wave"); element != nullptr;
         element = element->NextSiblingElement())
    {
        auto wave = std::make_unique<OstrelWaveProto>(mWorld, mTutorial);
        wave->loadFromXML(element, delay);
        // A wave without entries takes no place in the list. The mLinked values are compared with
        // positions in this list, so such waves are not counted there.
        if (!wave->mEntries.empty())
            mWaves.push_back(std::move(wave));
    }
    return checkPlayable();
}

bool WaveManager::checkPlayable() const
{
    // The check goes on after a failure, so one load logs each bad spawner and unit. The waves
    // stay loaded, and it is up to the caller to act on the false.
    bool playable = true;
    for (const auto& wave : mWaves)
    {
        WavePoint point;
        if (!wave->resolveSpawner(point))
        {
            PV_LOG(L"A wave's spawner %d names no spawn point of the level\n") % wave->mSpawner;
            playable = false;
        }
        for (const auto& entry : wave->mEntries)
        {
            if (mWorld.findProto(entry->mUnitId) == nullptr)
            {
                PV_LOG(L"A wave names unit %d, which the data sheets lack\n") % entry->mUnitId;
                playable = false;
            }
        }
    }
    return playable;
}

void WaveManager::reset()
{
    // The clock, the next wave index and the units are left as they are; restart resets those as
    // well.
    mActiveWaves.clear();
    mFinishedWaves = 0;
    mWon = false;
    for (auto& wave : mWaves)
        wave->reset();
}

void WaveManager::restart()
{
    reset();
    mClock = 0.0f;
    mNextWaveIndex = 0;
    deleteUnits();
}

void WaveManager::deleteUnits()
{
    mUnits.clear();
    unitListChanged();
}

UnitView* WaveManager::addUnit(std::unique_ptr<UnitView> unit)
{
    // The unit must not be null. The returned pointer stays valid while the list grows, because
    // the vector moves only the owning pointers and not the units.
    if (unit->mEntry != nullptr)
        unit->mEntry->mSpawned = 1;
    mUnits.push_back(std::move(unit));
    unitListChanged();
    return mUnits.back().get();
}

OstrelUnit* WaveManager::addUnit(WaveEntryView& entry, int spawnPoint)
{
    if (mUnitWorld == nullptr)
        return nullptr;
    auto unit = std::make_unique<OstrelUnit>(entry, *mUnitWorld);
    unit->mSpawnPoint = spawnPoint;
    // The pointer is taken before the move, since the other overload returns only the base type.
    OstrelUnit* raw = unit.get();
    addUnit(std::unique_ptr<UnitView>(std::move(unit)));
    return raw;
}

void WaveManager::update(float dt)
{
    mClock += dt;
    // The hint's time is the first spawn of the wave just started, so its markers vanish once
    // units begin to appear.
    if (mHint.hasMarkers() && mHint.getTime() <= mClock)
        mHint.clearMarkers();
    removeLeftUnits();
    // A wave started here is first advanced by the next update.
    if (mActiveWaves.empty())
        startNextWave();
    else
        runActiveWaves(dt);
}

void WaveManager::removeLeftUnits()
{
    for (size_t i = 0; i < mUnits.size();)
    {
        if (mUnits[i]->mInPlay != 0)
        {
            ++i;
            continue;
        }
        // The unit leaves the list, and the version changes, before removeUnit calls out to the
        // world, so the list no longer shows it. It lives on until the end of this pass, as
        // removeUnit still reads it. The index stays put because the next unit has slid into this
        // place.
        std::unique_ptr<UnitView> unit = std::move(mUnits[i]);
        mUnits.erase(mUnits.begin() + long(i));
        unitListChanged();
        removeUnit(*unit);
    }
}

void WaveManager::removeUnit(UnitView& unit)
{
    auto* entry = dynamic_cast<WaveEntry*>(unit.mEntry);
    // Written before isWiped is asked below, so that the wave's check can take this unit's end
    // into account. A unit without a wave entry skips this and earns no wipe award.
    if (entry != nullptr)
        entry->mState = unit.mReachedGoal ? WaveEntry::kReachedGoal : WaveEntry::kKilled;
    if (!unit.mReachedGoal)
    {
        OstrelWaveProto* wave = entry != nullptr ? entry->mOwner : nullptr;
        // The paid flag keeps the award from being paid twice for one wave.
        if (wave != nullptr && !wave->mWipeAwardPaid && wave->isWiped())
        {
            wave->mWipeAwardPaid = true;
            mWorld.addMoney(wave->mWipeAward);
        }
        const ObjectProto* proto = unit.getProto();
        // A drop chance of 5 becomes 0.05. An override of exactly 1 replaces the sheet's value
        // with 2, so any roll up to 2 drops a gem.
        float chance = proto != nullptr ? float(proto->mDropChance) / 100.0f : 0.0f;
        if (mWorld.getDropChanceOverride() == 1.0f)
            chance = 2.0f;
        if (math::Random(0) <= chance)
        {
            mWorld.addCrystall(unit.getDrawPosition());
            mTutorial.onEvent(L"gem_dropped");
        }
    }
    // Comes last, for units that reached the goal too, after the award and the drop have read what
    // they need from the unit.
    mWorld.forgetUnit(unit);
}

void WaveManager::startNextWave()
{
    const int count = int(mWaves.size());
    if (mNextWaveIndex >= count)
    {
        // Portal-summoned units of finished waves may still walk; and once
        // the lives are gone the level is lost, never won.
        if (!mWon && allActiveFinished() && mUnits.empty() && mWorld.getLives() > 0.0f)
        {
            // Later updates still come through here; the flag keeps the victory from being
            // reported again.
            mWon = true;
            mWorld.onVictory();
        }
        return;
    }
    // A linked wave does not start by its own turn, only beside the wave whose index it names. The
    // text is refreshed at each skip because the index has moved.
    while (mNextWaveIndex < count && mWaves[size_t(mNextWaveIndex)]->mLinked != -1)
    {
        ++mNextWaveIndex;
        mHud.refreshWaveText();
    }
    if (mNextWaveIndex >= count)
        return;
    OstrelWaveProto& wave = *mWaves[size_t(mNextWaveIndex)];
    wave.mState = 1;
    mActiveWaves.push_back(&wave);
    // Has to run after the index has settled on a main wave, and before the markers and the first
    // spawn time, which are both taken from the active list.
    startLinkedWaves();
    for (OstrelWaveProto* active : mActiveWaves)
    {
        WavePoint point;
        if (active->resolveSpawner(point))
            mHint.addMarker(point.mX, point.mY);
    }
    mHint.setTime(firstSpawnTime());
}

void WaveManager::startLinkedWaves()
{
    // With waves 0, 1 (linked to 0) and 2, starting 0 starts 1 as well. When both are finished the
    // index moves to 1, which is skipped, and 2 starts.
    for (auto& wave : mWaves)
    {
        if (wave->mLinked == mNextWaveIndex)
        {
            wave->mState = 1;
            mActiveWaves.push_back(wave.get());
        }
    }
}

void WaveManager::runActiveWaves(float dt)
{
    for (OstrelWaveProto* wave : mActiveWaves)
        wave->update(dt);
    // The active waves end as a group: one that finishes early waits in the list for the others.
    if (!allActiveFinished())
        return;
    mClock = 0.0f;
    mActiveWaves.clear();
    // The event counts from one and is named before the index moves, so index 0 reports
    // "wave_vanish_1".
    mTutorial.onEvent(L"wave_vanish_" + std::to_wstring(mNextWaveIndex + 1));
    ++mNextWaveIndex;
    // The whole group adds one, which matches countMainWaves, where linked waves are left out.
    ++mFinishedWaves;
    mHud.refreshWaveText();
}

UnitView* WaveManager::findUnitAt(float x, float y) const
{
    for (const auto& view : mUnits)
    {
        // Views of another type cannot be hit. Where units overlap, the one added first is
        // returned.
        const auto* unit = dynamic_cast<const OstrelUnit*>(view.get());
        if (unit != nullptr && unit->hitTest(x, y))
            return view.get();
    }
    return nullptr;
}

void WaveManager::updateUnitModifiers(float dt)
{
    for (const auto& view : mUnits)
    {
        auto* unit = dynamic_cast<OstrelUnit*>(view.get());
        if (unit == nullptr)
            continue;
        // A modifier may add another to the same unit (a poison area's dot);
        // walking by index keeps that safe.
        for (size_t i = 0; i < unit->mModifiers.size(); ++i)
            unit->mModifiers[i]->update(unit, dt);
    }
}

void WaveManager::collectUnitsNear(float x, float y, float size, std::vector<UnitView*>& out) const
{
    // A size of 100 takes in units up to and including 50 away. They are appended, so whatever the
    // caller had in the vector stays.
    const float reach = size * 0.5f;
    for (const auto& unit : mUnits)
    {
        if (distanceBetween(unit->getDrawPosition(), {x, y, 0.0f}) <= reach)
            out.push_back(unit.get());
    }
}

int WaveManager::countMainWaves() const
{
    return int(std::count_if(mWaves.begin(), mWaves.end(),
                             [](const auto& wave) { return wave->mLinked == -1; }));
}

void WaveManager::setTime(float t)
{
    mClock = t;
    // The active waves keep clocks of their own, which have to move along with the manager's.
    for (OstrelWaveProto* wave : mActiveWaves)
        wave->mClock = t;
}

float WaveManager::firstSpawnTime() const
{
    float first = 10000000.0f;
    for (const OstrelWaveProto* wave : mActiveWaves)
    {
        // Starting from 0 means that only a negative mX brings the time forward: a timeout of 10
        // and a smallest mX of -90 give 10 - 2 = 8. With no active wave the large start value is
        // returned.
        float smallest = 0.0f;
        for (const auto& entry : wave->mEntries)
            smallest = std::min(smallest, entry->mX);
        first = std::min(first, float(wave->mTimeout) + smallest / 45.0f);
    }
    return first;
}

bool WaveManager::allActiveFinished() const
{
    // An empty list counts as finished, which the victory check relies on, since it runs when no
    // wave is active.
    return std::all_of(mActiveWaves.begin(), mActiveWaves.end(),
                       [](const OstrelWaveProto* wave) { return wave->isFinished(); });
}
