// The controller as the fight's world: what the wave manager, the units and
// their modifiers ask of the map, and what the HUD and its screens read.

#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Base/StringUtils.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelTowerSpecial.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/SpecialList.h"
#include "Src/ostrel/Content/EffectHandle.h"
#include "Src/ostrel/Content/OstrelAnimatedSprite.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Controller/FloatingPopups.h"
#include "Src/ostrel/Map/LaneGeometry.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/CombatTower.h"
#include "Src/ostrel/Ports/TowerView.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"

namespace
{

// Copies the id and position, so the result holds no pointer into the map's points. For a null
// point it returns false and leaves out untouched, so callers must test the result before reading
// it.
bool toWavePoint(const OstrelPoint* point, WavePoint& out)
{
    if (point == nullptr)
    {
        return false;
    }
    out = WavePoint{point->mId, point->mX, point->mY};
    return true;
}

// Follows the same rule as toWavePoint: out is written only when there is a point. The height is
// set to 0.
bool toPosition(const OstrelPoint* point, math::Point3& out)
{
    if (point == nullptr)
    {
        return false;
    }
    out = {point->mX, point->mY, 0.0f};
    return true;
}

// The objects of the list that are of the fight's own classes (a recording
// combat's stand-ins are left out), in order.
template <typename To, typename From>
std::vector<To*> castEach(const std::vector<From*>& views)
{
    std::vector<To*> out;
    for (From* view : views)
    {
        if (auto* object = dynamic_cast<To*>(view))
        {
            out.push_back(object);
        }
    }
    return out;
}

} // namespace

int OstrelMap::getMoney() const
{
    return mWallet != nullptr ? mWallet->mMoney : 0;
}

int OstrelMap::getGems() const
{
    return mWallet != nullptr ? mWallet->mGems : 0;
}

int OstrelMap::getMainWaveCount() const
{
    return mServices.mCombat != nullptr ? mServices.mCombat->countMainWaves() : 0;
}

int OstrelMap::getFinishedMainWaves() const
{
    return mServices.mCombat != nullptr ? mServices.mCombat->getFinishedWaves() : 0;
}

// Counts every tower the combat lists, whatever its class, so the number can be larger than the
// size of getTowers(), which drops objects that are not a CombatTower.
int OstrelMap::getTowerCount() const
{
    return mServices.mCombat != nullptr ? int(mServices.mCombat->getTowers().size()) : 0;
}

int OstrelMap::getStoredGameMode()
{
    // Without saved progress the map's own current mode is the answer.
    return mServices.mProgress != nullptr ? mServices.mProgress->getGameMode() : mGameMode;
}

int OstrelMap::getLevelCount() const
{
    return mServices.mTables != nullptr
               ? mServices.mTables->getSetup().getLevelCount(mEpisodeIndex)
               : 0;
}

int OstrelMap::getHardcoreLevelCount() const
{
    return mServices.mTables != nullptr
               ? mServices.mTables->getSetup().getHardcoreLevelCount(mEpisodeIndex)
               : 0;
}

const DataSheets* OstrelMap::getSheets() const
{
    return mServices.mTables != nullptr ? mServices.mTables->getSheets() : nullptr;
}

void OstrelMap::finishSecondList()
{
    for (const auto& effect : mDecorationEffects)
    {
        finishEffect(mDecorationEffects, effect->mId);
    }
}

bool OstrelMap::findSpawnPoint(WavePoint& out) const
{
    return toWavePoint(mPoints->findSpawnPoint(), out);
}

bool OstrelMap::findPoint(int id, WavePoint& out) const
{
    return toWavePoint(mPoints->findPoint(id), out);
}

UnitView* OstrelMap::spawnUnit(WaveEntryView& entry, const WavePoint& point)
{
    // The WavePoint is a copy, so the map's own point is looked up again by id; the coordinates in
    // the copy play no part in where the unit appears.
    return spawnUnit(entry, mPoints->findPoint(point.mId));
}

void OstrelMap::addMoney(int amount)
{
    mWallet->addMoney(amount);
}

void OstrelMap::addCrystall(const math::Point3& at)
{
    const math::Point3 landing = randomPointInRing(at.x, at.y, 100.0f, 50.0f);
    mPickUps->add(std::make_unique<OstrelCrystallSpecial>(at, landing, mDropChanceOverride == 1.0f,
                                                          mServices.mTutorial));
}

const ObjectProto* OstrelMap::findUnitProto(int id) const
{
    return mServices.mTables != nullptr ? mServices.mTables->findProto(id) : nullptr;
}

uint64_t OstrelMap::getProtoGeneration() const
{
    return mServices.mTables != nullptr ? mServices.mTables->getGeneration() : 0;
}

void OstrelMap::addKillReward(int gold, const math::Point3& point)
{
    mWallet->addKillReward(gold, point);
}

void OstrelMap::addPopup(float x, float y, int kind, const std::wstring& text)
{
    mPopups->add(x, y, kind)->mText = text;
}

void OstrelMap::startWorldEffect(const std::wstring& name, float x, float y)
{
    startWorldEffect(base::ToNarrowString(name).c_str(), math::Point3{x, y, 0.0f});
}

// The returned handle belongs to mWorldEffects. finishWorldEffect and setWorldEffectSpeed search
// that same list, so a handle from another effect list must not be passed to them.
int OstrelMap::startLoopingWorldEffect(const std::wstring& name, float x, float y)
{
    return startLoopingEffect(mWorldEffects, base::ToNarrowString(name), x, y);
}

void OstrelMap::finishWorldEffect(int handle)
{
    finishEffect(mWorldEffects, handle);
}

void OstrelMap::setWorldEffectSpeed(int handle, float speed)
{
    setEffectSpeed(mWorldEffects, handle, speed);
}

// Upgrades are applied to a local copy that is dropped on return, so the table's line keeps its
// base speed. An unknown id, or a map without tables, gives 0.
float OstrelMap::getUpgradedSpeed(int id) const
{
    const ObjectProto* proto = findUnitProto(id);
    if (proto == nullptr)
    {
        return 0.0f;
    }
    ObjectProto working;
    working.copyFrom(*proto);
    mServices.mUpgrades->applyToProto(working, getUpgradeState());
    return working.mSpeed;
}

// Takes ownership. A null modifier is dropped here, so this method never puts an empty entry into
// mMapModifiers.
void OstrelMap::addMapModifier(std::unique_ptr<OstrelModifier> modifier)
{
    if (modifier != nullptr)
    {
        mMapModifiers.push_back(std::move(modifier));
    }
}

void OstrelMap::playSound(const std::wstring& tag)
{
    w7::SoundTags::Instance()->play(tag);
}

void OstrelMap::addSpriteEffect(const std::wstring& description, float x, float y,
                                const FollowTarget* follow)
{
    // The position and the follow target are set before the sprite joins mSpriteEffects. Nothing
    // in this method deletes it after that.
    auto* sprite = new OstrelAnimatedSprite(description);
    sprite->mX = x;
    sprite->mY = y;
    // The sprite only reads the followed unit's position.
    sprite->follow(const_cast<FollowTarget*>(follow));
    mSpriteEffects->add(sprite);
}

bool OstrelMap::findPointPosition(int id, math::Point3& out) const
{
    return toPosition(mPoints->findPoint(id), out);
}

// Null means that either point is unknown or that findLink has no link for the pair. getLinkLength
// and findLanePath both build on this and turn null into a length of 0 and an empty path.
const OstrelLink* OstrelMap::findLinkBetween(int from, int to) const
{
    const OstrelPoint* a = mPoints->findPoint(from);
    const OstrelPoint* b = mPoints->findPoint(to);
    return a != nullptr && b != nullptr ? mLinks->findLink(*a, *b) : nullptr;
}

float OstrelMap::getLinkLength(int from, int to) const
{
    const OstrelLink* link = findLinkBetween(from, to);
    return link != nullptr ? getLinkLength(link) : 0.0f;
}

std::vector<PathSample*> OstrelMap::findLanePath(int from, int to, int offset)
{
    const OstrelLink* link = findLinkBetween(from, to);
    return link != nullptr ? lanePath(link, offset) : std::vector<PathSample*>{};
}

bool OstrelMap::findGoalPoint(math::Point3& out) const
{
    return toPosition(mPoints->findGoalPoint(), out);
}

// Refreshes the cached unit lists when the combat's list version has changed, then returns the
// full one. The views are sorted by class into mFightUnits and mOtherUnitViews, so the casts run
// once per version and not once per call. With version 7 stored, a combat still at 7 costs one
// comparison, while 8 rebuilds all three lists. The result refers to the member itself, so a later
// rebuild changes what the caller holds.
const std::vector<UnitView*>& OstrelMap::combatUnits() const
{
    const uint64_t version = mServices.mCombat->getUnitListVersion();
    // Version 0 never counts as up to date, so a combat that reports 0 has its lists rebuilt on
    // each call.
    if (version == 0 || version != mUnitViewsVersion)
    {
        mUnitViews = mServices.mCombat->getUnits();
        // The two class lists are refilled by push_back and must be emptied first, or units of the
        // previous version would stay in them. mUnitViews is replaced whole by the assignment
        // above.
        mFightUnits.clear();
        mOtherUnitViews.clear();
        for (UnitView* view : mUnitViews)
        {
            if (auto* unit = dynamic_cast<OstrelUnit*>(view))
            {
                mFightUnits.push_back(unit);
            }
            else
            {
                mOtherUnitViews.push_back(view);
            }
        }
        mUnitViewsVersion = version;
    }
    return mUnitViews;
}

// combatUnits() is called for its side effect of bringing mFightUnits up to date. The list is
// returned by value, so a later refresh does not alter the caller's copy, though the units it
// points to are still the combat's.
std::vector<OstrelUnit*> OstrelMap::getUnits() const
{
    combatUnits();
    return mFightUnits;
}

// Built anew on each call, unlike the units, which are cached by version.
std::vector<CombatTower*> OstrelMap::getTowers() const
{
    return castEach<CombatTower>(mServices.mCombat->getTowers());
}

void OstrelMap::spawnCarriedUnits(OstrelUnit& carrier, int count)
{
    // The cast selects the overload for UnitView; a plain call with the carrier would come back to
    // this method without end.
    spawnCarriedUnits(static_cast<UnitView&>(carrier), count);
}

// Null has two meanings here: nothing was spawned, or the spawned object is not an OstrelUnit. In
// the second case the unit has been spawned all the same.
OstrelUnit* OstrelMap::spawnUnit(WaveEntryView& entry, int pointId)
{
    return dynamic_cast<OstrelUnit*>(spawnUnit(entry, mPoints->findPoint(pointId)));
}
