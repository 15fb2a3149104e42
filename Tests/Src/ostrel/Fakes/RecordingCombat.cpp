/*
 * Plays the combat side for the controller without simulating a fight. Commands such as addUnit or
 * castSpell append a line to mCalls for tests to compare, while plain lookups leave no trace.
 * Waves read by loadWaves supply the entries that units point back to, and units and towers live
 * here until they are removed. Nothing moves or dies by itself: a test changes the units' fields,
 * and removeUnitsOutOfPlay then reports the outcome to the controller. Pointers handed out stay
 * valid while the lists grow, because the objects are held by unique pointers.
 */
#include "Tests/Src/ostrel/Fakes/RecordingCombat.h"

#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Ports/FrameQueue.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace test
{

namespace
{

// The prototype of a unit id and tier (base 0): the tier row whose level id
// is the tier, else the last tier row.
const ObjectProto* unitProto(const GameTables* tables, int id, int tier)
{
    // Without tables, or for an unknown id, the result is null and the unit simply has no
    // prototype.
    const ObjectProto* base = tables != nullptr ? tables->findProto(id) : nullptr;
    if (base == nullptr || tier == 0 || base->mTiers.empty())
    {
        return base;
    }
    for (const auto& row : base->mTiers)
    {
        if (row->mLevelId == tier)
        {
            return row.get();
        }
    }
    return base->mTiers.back().get();
}

} // namespace

bool RecordingCombat::loadWaves(const tinyxml2::XMLElement* waves)
{
    mCalls.push_back("loadWaves");
    mWaves.clear();
    // A missing waves element gives a zero delay and no waves; the previous level's waves are
    // already gone by then.
    mWaveDelay = waves != nullptr ? waves->FloatAttribute("timeout") : 0.0f;
    const tinyxml2::XMLElement* first = waves != nullptr ? waves->FirstChildElement("wave") : nullptr;
    for (const tinyxml2::XMLElement* wave = first; wave != nullptr;
         wave = wave->NextSiblingElement())
    {
        Wave read;
        read.mSpawner = wave->IntAttribute("spawn");
        // Only the whole part of the level's delay is added: a wave timeout of 10 with a delay of
        // 2.7 gives 12. The delay itself keeps its fraction for getWaveSchedule.
        read.mTimeout = wave->IntAttribute("timeout") + int(std::floor(mWaveDelay));
        for (const tinyxml2::XMLElement* child = wave->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
        {
            auto entry = std::make_unique<FakeEntry>();
            entry->mUnitId = child->IntAttribute("id");
            entry->mTier = child->IntAttribute("upgrade");
            entry->mX = child->FloatAttribute("x");
            entry->mY = child->FloatAttribute("y");
            // The index this wave will have once it is pushed below. addRuntimeEntry later uses it
            // to find the wave.
            entry->mWave = int(mWaves.size());
            read.mEntries.push_back(std::move(entry));
        }
        // A wave without entries is dropped, so indices have no gaps but may differ from the
        // position in the file: after an empty first wave, the second one gets index 0.
        if (!read.mEntries.empty())
        {
            mWaves.push_back(std::move(read));
        }
    }
    // The answer is the test's switch and does not depend on what was read.
    return mWavesPlayable;
}

void RecordingCombat::resetWaves()
{
    mCalls.push_back("resetWaves");
    for (Wave& wave : mWaves)
    {
        std::erase_if(wave.mEntries, [](const auto& entry) { return entry->mAddedAtRunTime; });
        // Loaded entries are reset in place, so units still pointing to them stay valid. Units
        // themselves are left alone; clearLevel removes those.
        for (const auto& entry : wave.mEntries)
        {
            entry->mState = WaveEntryView::kWaiting;
            entry->mSpawned = 0;
        }
    }
}

void RecordingCombat::clearLevel()
{
    mCalls.push_back("clearLevel");
    // The loaded waves and the mPickUps list survive; only the count of lying pick-ups is zeroed.
    mUnits.clear();
    mTowers.clear();
    mLyingPickUps = 0;
}

std::vector<WaveLanes> RecordingCombat::waveLanes() const
{
    std::vector<WaveLanes> lanes;
    for (const Wave& wave : mWaves)
    {
        WaveLanes wanted{wave.mSpawner, {}};
        for (const auto& entry : wave.mEntries)
        {
            // Lanes come from the y of each entry in file order, while getWaveSchedule below takes
            // the x.
            wanted.mEntryYs.push_back(entry->mY);
        }
        lanes.push_back(wanted);
    }
    return lanes;
}

UnitView* RecordingCombat::addUnit(WaveEntryView& entry, const OstrelPoint& spawn)
{
    mCalls.push_back("addUnit " + std::to_string(entry.mUnitId));
    auto unit = std::make_unique<FakeUnit>();
    // The unit keeps the addresses of the entry and the spawn point, so both must outlive it.
    unit->mEntry = &entry;
    // Entries count tiers from 1 and prototypes from 0: entry tier 1 gives the base row, and entry
    // tier 3 asks for level id 2.
    unit->mTier = entry.mTier - 1;
    unit->mProto = unitProto(mTables, entry.mUnitId, unit->mTier);
    unit->mSpawn = &spawn;
    entry.mSpawned = 1;
    mUnits.push_back(std::move(unit));
    return mUnits.back().get();
}

void RecordingCombat::addInnateModifier(UnitView& unit, InnateModifier kind, float period)
{
    mCalls.push_back("addInnateModifier " + std::to_string(int(kind)));
    // The cast is unchecked, so the unit must be one that addUnit made.
    static_cast<FakeUnit&>(unit).mInnate.emplace_back(kind, period);
}

WaveEntryView* RecordingCombat::addRuntimeEntry(const UnitView& unit)
{
    mCalls.push_back("addRuntimeEntry");
    const auto* owner = dynamic_cast<const FakeEntry*>(unit.mEntry);
    // Null when the unit has no entry, has an entry of another type, or its wave is no longer
    // loaded. The cast to size_t turns a negative index into a huge one, so that is refused as
    // well.
    if (owner == nullptr || size_t(owner->mWave) >= mWaves.size())
    {
        return nullptr;
    }
    auto entry = std::make_unique<FakeEntry>();
    entry->mWave = owner->mWave;
    // The new entry joins its owner's wave and otherwise has default values, which leaves the
    // caller to fill it in.
    mWaves[size_t(owner->mWave)].mEntries.push_back(std::move(entry));
    return mWaves[size_t(owner->mWave)].mEntries.back().get();
}

std::vector<UnitView*> RecordingCombat::getUnits() const
{
    std::vector<UnitView*> units;
    for (const auto& unit : mUnits)
    {
        units.push_back(unit.get());
    }
    return units;
}

void RecordingCombat::forgetUnit(UnitView& unit)
{
    // Only recorded, with -1 for a unit without an entry; the unit stays in the list.
    mCalls.push_back("forgetUnit " + std::to_string(unit.mEntry != nullptr ? unit.mEntry->mUnitId
                                                                           : -1));
}

const ObjectProto* FakeTower::getProto(int levelId) const
{
    // Level -1 asks for the current prototype and works without a base. Other levels need a
    // matching tier row, and unlike unitProto there is no falling back to the last one.
    if (levelId == -1 || mBase == nullptr)
    {
        return levelId == -1 ? mProto : nullptr;
    }
    for (const auto& tier : mBase->mTiers)
    {
        if (tier->mLevelId == levelId)
        {
            return tier.get();
        }
    }
    return nullptr;
}

TowerView* RecordingCombat::placeTower(const ObjectProto& prototype, SpotEntry& entry)
{
    mCalls.push_back("placeTower " + std::to_string(prototype.mId));
    auto tower = std::make_unique<FakeTower>();
    // A new tower starts with its base as the current prototype. Both are kept by address, so the
    // prototype must outlive the tower.
    tower->mProto = &prototype;
    tower->mBase = &prototype;
    tower->mBaseId = prototype.mId;
    tower->mSpotEntry = &entry;
    mTowers.push_back(std::move(tower));
    return mTowers.back().get();
}

int RecordingCombat::takeLyingPickUps()
{
    mCalls.push_back("takeLyingPickUps");
    // Reading also empties the count, so a second call returns 0.
    const int lying = mLyingPickUps;
    mLyingPickUps = 0;
    return lying;
}

WaveScheduleView RecordingCombat::getWaveSchedule() const
{
    WaveScheduleView schedule;
    schedule.mDelay = mWaveDelay;
    for (const Wave& wave : mWaves)
    {
        WaveScheduleView::Wave shown;
        shown.mTimeout = wave.mTimeout;
        for (const auto& entry : wave.mEntries)
        {
            shown.mEntries.emplace_back(entry->mUnitId, entry->mX);
        }
        schedule.mWaves.push_back(shown);
    }
    return schedule;
}

void RecordingCombat::removeUnitsOutOfPlay(OstrelMap& map)
{
    for (auto it = mUnits.begin(); it != mUnits.end();)
    {
        // A test takes a unit out by setting its mInPlay to 0.
        if ((*it)->mInPlay != 0)
        {
            ++it;
            continue;
        }
        // The outcome is stored before the controller is told, so it finds the entry already
        // marked as killed or as having reached the goal.
        if ((*it)->mEntry != nullptr)
        {
            (*it)->mEntry->mState =
                (*it)->mReachedGoal ? WaveEntryView::kReachedGoal : WaveEntryView::kKilled;
        }
        // Called while the unit still exists, because the erase below deletes it. The controller
        // must not add or remove units during this call, as that would invalidate the iterator.
        map.forgetUnit(**it);
        it = mUnits.erase(it);
    }
}

void RecordingCombat::queueSprites(render::Graphics&, FrameQueue& ground, FrameQueue& upper)
{
    mCalls.push_back("queueSprites");
    for (const OstrelFrameEntry& sprite : mGroundSprites)
    {
        // Each call queues fresh copies, so the test's sprite lists stay as they were and can be
        // drawn again in the next frame.
        ground.queueFrameEntry(new OstrelFrameEntry(sprite));
    }
    for (const OstrelFrameEntry& sprite : mUpperSprites)
    {
        upper.queueFrameEntry(new OstrelFrameEntry(sprite));
    }
}

} // namespace test

namespace test
{

void RecordingCombat::step(float dt)
{
    // Counts the step and advances the world time only; mClock is separate and changes through
    // setTime.
    ++mSteps;
    mWorldTime += dt;
}

UnitView* RecordingCombat::findUnitAt(float x, float y) const
{
    for (const auto& unit : mUnits)
    {
        // The first unit within 20 wins in the order of adding, not the nearest. The limit is
        // exclusive: an offset of 12 and 16 is exactly 20 away and misses.
        if (std::hypot(unit->mDrawPosition.x - x, unit->mDrawPosition.y - y) < 20.0f)
        {
            return unit.get();
        }
    }
    return nullptr;
}

void RecordingCombat::setTime(float t)
{
    // Recorded in rounded tenths to keep the text exact: 2.5 gives "setTime 25".
    mCalls.push_back("setTime " + std::to_string(int(std::lround(t * 10.0f))));
    mClock = t;
}

void RecordingCombat::castSpell(int spellId, float x, float y)
{
    // Coordinates lose their fraction towards zero: 10.9 is recorded as 10.
    mCalls.push_back("castSpell " + std::to_string(spellId) + " " + std::to_string(int(x)) + "," +
                     std::to_string(int(y)));
}

void RecordingCombat::updatePickUps(float dt)
{
    for (const auto& special : mPickUps)
    {
        // Pick-ups of any state grow older here, and none expires by age.
        special->mAge += dt;
    }
}

std::vector<OstrelTowerSpecial*> RecordingCombat::getPickUps() const
{
    std::vector<OstrelTowerSpecial*> specials;
    for (const auto& special : mPickUps)
    {
        specials.push_back(special.get());
    }
    return specials;
}

OstrelTowerSpecial* RecordingCombat::findSpecialAt(int x, int y) const
{
    for (const auto& special : mPickUps)
    {
        // The state check matters because collected pick-ups stay in the list and would otherwise
        // be found again.
        if (special->mState == OstrelTowerSpecial::kLying &&
            std::hypot(special->mCurrent.x - float(x), special->mCurrent.y - float(y)) < 20.0f)
        {
            return special.get();
        }
    }
    return nullptr;
}

void RecordingCombat::collectPickUp(OstrelTowerSpecial& special)
{
    mCalls.push_back("collectPickUp");
    // Only the state changes, so getPickUps still returns it.
    special.mState = OstrelTowerSpecial::kCollected;
}

std::vector<TowerView*> RecordingCombat::getTowers() const
{
    std::vector<TowerView*> towers;
    for (const auto& tower : mTowers)
    {
        towers.push_back(tower.get());
    }
    return towers;
}

void RecordingCombat::upgradeTower(TowerView& tower, int levelId, float price)
{
    (void)tower;
    // The price is rounded to a whole number, 69.6 to 70, and the tower itself is not changed.
    mCalls.push_back("upgradeTower " + std::to_string(levelId) + " " +
                     std::to_string(int(std::lround(price))));
}

bool RecordingCombat::applyTierUpdate(TowerView& tower)
{
    mCalls.push_back("applyTierUpdate");
    // The call is recorded either way, but a refused update leaves the tier level alone.
    if (mTierUpdateAccepted)
    {
        tower.setTierLevel(tower.getTierLevel() + 1);
    }
    return mTierUpdateAccepted;
}

void RecordingCombat::removeTower(TowerView&)
{
    // A record only; the tower lives on until deleteTower or clearLevel.
    mCalls.push_back("removeTower");
}

void RecordingCombat::releaseHold(TowerView&)
{
    mCalls.push_back("releaseHold");
}

void RecordingCombat::deleteTower(TowerView& tower)
{
    mCalls.push_back("deleteTower");
    // Matched by address, so a tower not held here removes nothing. After a match the caller's
    // reference is dead.
    std::erase_if(mTowers, [&](const auto& own) { return own.get() == &tower; });
}

} // namespace test
