/*
 * Plays the part of the map for the wave and combat code, with protos and a small map supplied by
 * the test. The world registers itself with mWaves, so calls go both ways: the world spawns units
 * through mWaves, and is asked in turn for points, paths and protos and told of kills and leaks,
 * which it counts for the test to read. Protos and a map with a goal point must be in place before
 * a unit can be spawned.
 */
#include "Tests/Src/ostrel/Fakes/FightWorld.h"

#include "Core/Base/Random.h"
#include "Src/ostrel/Map/LaneGeometry.h"

#include <tinyxml2.h>

#include <algorithm>

namespace test
{

FightWorld::FightWorld()
{
    mWaves.setUnitWorld(this);
    mWaves.setLevelLists(&mMapModifiers, &mPickUps);
}

FightWorld::~FightWorld()
{
    // Cleared here in the body, while the members that mWaves may call back into still exist.
    mWaves.clearLevel();
}

ObjectProto& FightWorld::addProto(int id, float health, float cost)
{
    // Adding an id again deletes its earlier proto, so references returned for that id before are
    // no longer valid.
    auto& proto = mProtos[id];
    proto = std::make_unique<ObjectProto>();
    proto->mId = id;
    proto->mHealth = health;
    proto->mCost = cost;
    // These are defaults that a test can change through the returned reference.
    proto->mSpeed = 30.0f;
    proto->mFps = 10.0f;
    proto->mCooldown = 1.0f;
    proto->mStrength = 1.0f;
    return *proto;
}

void FightWorld::loadMap(const char* points, const char* links)
{
    tinyxml2::XMLDocument pointDocument;
    tinyxml2::XMLDocument linkDocument;
    pointDocument.Parse(points);
    linkDocument.Parse(links);
    mPoints.loadFromXML(pointDocument.RootElement(), 1.0f);
    mLinks.loadFromXML(linkDocument.RootElement(), 1.0f);
    // Lanes are looked up by link, and the links have just been loaded anew.
    mLanes.clear();
}

bool FightWorld::findSpawnPoint(WavePoint& out) const
{
    const OstrelPoint* point = mPoints.findSpawnPoint();
    if (point == nullptr)
        return false;
    out = WavePoint{point->mId, point->mX, point->mY};
    return true;
}

bool FightWorld::findPoint(int id, WavePoint& out) const
{
    const OstrelPoint* point = mPoints.findPoint(id);
    if (point == nullptr)
        return false;
    out = WavePoint{point->mId, point->mX, point->mY};
    return true;
}

UnitView* FightWorld::spawnUnit(WaveEntryView& entry, const WavePoint& point)
{
    // Only the id is passed on, so the position comes from the loaded map and not from the given
    // point.
    return spawnUnit(entry, point.mId);
}

// As the map spawns: the route first, then the unit through the combat port
// with its innate abilities, standing at the start of its first link.
OstrelUnit* FightWorld::spawnUnit(WaveEntryView& entry, int pointId)
{
    const ObjectProto* base = findUnitProto(entry.mUnitId);
    const OstrelPoint* spawn = mPoints.findPoint(pointId);
    const OstrelPoint* goal = mPoints.findGoalPoint();
    // Checked before anything is counted or added, so a refused spawn leaves mSpawned and mWaves
    // as they were.
    if (base == nullptr || spawn == nullptr || goal == nullptr)
        return nullptr;
    ++mSpawned;
    CombatPort& combat = mWaves;
    auto* unit = static_cast<OstrelUnit*>(combat.addUnit(entry, *spawn));
    const ObjectProto* proto = unit->getProto();
    if (proto->mHealer)
        combat.addInnateModifier(*unit, InnateModifier::Healer, proto->mCooldown);
    if (proto->mInvisible)
        combat.addInnateModifier(*unit, InnateModifier::Invisible, proto->mCooldown);
    // The shaman's time gets a random extra in proportion to its cooldown, unlike the two
    // abilities above.
    if (proto->mSummon)
        combat.addInnateModifier(*unit, InnateModifier::Shaman,
                                 proto->mCooldown + math::Random(0) * proto->mCooldown);
    // A straight unit skips the path search and gets just two points, its spawn and the goal.
    unit->mPath = base->mStraight ? std::vector<int>{spawn->mId, goal->mId}
                                  : mGraph.findPath(spawn, goal);
    unit->mPosition = {spawn->mX, spawn->mY, 0.0f};
    unit->mDrawPosition = unit->mPosition;
    // A path of fewer than two points has no first link to measure.
    if (unit->mPath.size() >= 2)
        unit->mLinkLength = getLinkLength(unit->mPath[0], unit->mPath[1]);
    unit->updateUpperLayer();
    return unit;
}

void FightWorld::forgetUnit(UnitView& unit)
{
    ++mForgotten;
    mWaves.forgetUnit(unit);
}

void FightWorld::onVictory()
{
    ++mVictories;
}

const ObjectProto* FightWorld::findUnitProto(int id) const
{
    auto found = mProtos.find(id);
    return found == mProtos.end() ? nullptr : found->second.get();
}

void FightWorld::addKillReward(int gold, const math::Point3&)
{
    mKillRewards += gold;
    ++mKills;
}

bool FightWorld::findPointPosition(int id, math::Point3& out) const
{
    const OstrelPoint* point = mPoints.findPoint(id);
    if (point == nullptr)
        return false;
    out = {point->mX, point->mY, 0.0f};
    return true;
}

float FightWorld::getLinkLength(int from, int to) const
{
    const OstrelPoint* a = mPoints.findPoint(from);
    const OstrelPoint* b = mPoints.findPoint(to);
    // An unknown point at either end gives a length of 0.
    return a != nullptr && b != nullptr ? mGraph.getLinkLength(mLinks.findLink(*a, *b)) : 0.0f;
}

std::vector<PathSample*> FightWorld::findLanePath(int from, int to, int offset)
{
    const OstrelPoint* a = mPoints.findPoint(from);
    const OstrelPoint* b = mPoints.findPoint(to);
    if (a == nullptr || b == nullptr)
        return {};
    return mLanes.lanePath(mLinks.findLink(*a, *b), offset);
}

bool FightWorld::findGoalPoint(math::Point3& out) const
{
    const OstrelPoint* goal = mPoints.findGoalPoint();
    if (goal == nullptr)
        return false;
    out = {goal->mX, goal->mY, 0.0f};
    return true;
}

void FightWorld::onUnitReachedGoal(UnitView& unit)
{
    // The flag makes each unit cost lives only once, however often its arrival is reported.
    if (unit.mReachedGoal)
        return;
    unit.mReachedGoal = true;
    unit.mInPlay = 0;
    ++mLeaks;
    const ObjectProto* proto = unit.getProto();
    // A unit costs its strength in lives, or 1 without a proto, and the total stops at 0: with 2
    // lives left, a strength of 3 leaves 0.
    mLives = std::max(0.0f, mLives - (proto != nullptr ? proto->mStrength : 1.0f));
}

void FightWorld::updateUpperLayer(UnitView& unit) const
{
    // The cast turns a negative index into a huge one, so the bounds check below catches it as
    // well as an index past the end. Both give an upper value of 0.
    const size_t index = size_t(unit.mPathIndex);
    const OstrelPoint* point =
        index < unit.mPath.size() ? mPoints.findPoint(unit.mPath[index]) : nullptr;
    unit.mUpper = point != nullptr ? point->getAttribute("upper") : 0.0f;
}

std::vector<OstrelUnit*> FightWorld::getUnits() const
{
    std::vector<OstrelUnit*> out;
    // The pointers are borrowed from the list in mWaves and last only as long as the units stay in
    // it.
    for (const auto& unit : mWaves.getUnitList())
        out.push_back(static_cast<OstrelUnit*>(unit.get()));
    return out;
}

// As the map drops passengers: spread behind the carrier on its link.
void FightWorld::spawnCarriedUnits(OstrelUnit& carrier, int count)
{
    // A carrier whose index is past its path drops its passengers from its own spawn point.
    const int pointId = size_t(carrier.mPathIndex) < carrier.mPath.size()
                            ? carrier.mPath[size_t(carrier.mPathIndex)]
                            : carrier.mSpawnPoint;
    // The first child starts 0.1 behind the carrier, within limits: progress 0.5 gives 0.4, 0.05
    // gives 0 and 1.0 gives 0.85.
    const float start = std::clamp(carrier.mLinkProgress - 0.1f, 0.0f, 0.85f);
    for (int i = 0; i < count; ++i)
    {
        WaveEntryView* child = mWaves.addRuntimeEntry(carrier);
        if (child == nullptr)
            continue;
        // A proto with this id must have been added, otherwise spawnUnit returns null and no
        // passenger appears.
        child->mUnitId = 11;
        child->mTier = carrier.mTier + 1;
        child->mX = -1.0f;
        child->mY = carrier.mEntry->mY;
        child->mSpawned = 1;
        if (OstrelUnit* unit = spawnUnit(*child, pointId))
        {
            // Set after spawnUnit, which places the unit at the start of its path. From a start of
            // 0.4, three children stand at 0.4, 0.5 and 0.6.
            unit->setRoute(carrier.getRoute());
            unit->mLinkProgress = start + 0.1f * float(i);
        }
    }
}

} // namespace test
